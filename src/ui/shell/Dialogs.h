// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

namespace dotwerk {

// The dialog seam. Every window asks for a file with chooseFile(), asks a question or shows a
// message with messageBox() (Utilities.h) and runs its own modal dialogs with runModal(), never
// with QFileDialog::get...() or exec() directly. Without an answerer these show the real dialogs.
// A test installs answerers (setFileChooser, setQuestionAsker, setModalRunner; the RAII scripts in
// tests/ui/UiTestSupport.h) that answer at once, in the caller's stack: no modal dialog opens, so
// nothing waits for a timer. Each setter returns the answerer it replaces, to be put back.

// What a file dialog offers: its folder, its filters ("Name (*.ext)"), the filter chosen at the
// start and the file name it proposes.
struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Save;
    QString caption;
    QString folder;
    QStringList filters;
    int filterIndex = 0;
    QString proposedName;
    bool confirmOverwrite = true;

    QString chosenFilter() const { return filters.value(filterIndex, filters.value(0)); }
    // The ending a saved name typed without one gets at the start: that of the chosen filter.
    QString defaultSuffix() const;
};

// The chosen path, or an empty text when cancelled.
QString chooseFile(QWidget* parent, const FileRequest& request);

// The ending of the first pattern of a filter ("Pliki nagłówkowe (*.h)" gives "h"); empty for "*".
QString filterSuffix(const QString& filter);

// Builds the real file dialog for a request: a name typed without an ending gets the ending of the
// filter chosen when the dialog is accepted, not that of the first filter.
void setUpFileDialog(QFileDialog& dialog, const FileRequest& request);

// The three fixed forms of message box used throughout the program.
enum class MessageForm { Error, Warning, Question };

// Runs a modal dialog of the program (settings, about) and gives its result code.
int runModal(QDialog& dialog);

using FileChooser = std::function<QString(const FileRequest& request)>;
using QuestionAsker =
    std::function<QMessageBox::StandardButton(MessageForm form, const QString& caption, const QString& text)>;
using ModalRunner = std::function<int(QDialog& dialog)>;

// An empty answerer puts the real dialogs back.
FileChooser setFileChooser(FileChooser chooser);
QuestionAsker setQuestionAsker(QuestionAsker asker);
ModalRunner setModalRunner(ModalRunner runner);
// The installed question asker (empty when the real box is shown).
const QuestionAsker& questionAsker();

} // namespace dotwerk
