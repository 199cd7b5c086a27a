#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace dotwerk {

// What a save dialog offers: its folder, its filters ("Name (*.ext)"), the filter chosen at the
// start and the file name it proposes.
struct SaveDialogRequest {
    QString caption;
    QString folder;
    QStringList filters;
    int filterIndex = 0;
    QString proposedName;
    bool confirmOverwrite = true;
};

// The ending of the first pattern of a filter ("Pliki nagłówkowe (*.h)" gives "h"); empty for "*".
QString filterSuffix(const QString& filter);

// Builds the save dialog: a name typed without an ending gets the ending of the filter chosen when
// the dialog is accepted, not that of the first filter.
void setUpSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request);

// Shows the dialog modally; the chosen path, or an empty text when cancelled.
QString askSaveFileName(QWidget* parent, const SaveDialogRequest& request);

} // namespace dotwerk
