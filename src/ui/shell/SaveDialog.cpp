/*
 * Builds and runs a modal save dialog from a SaveDialogRequest. filterSuffix takes the default
 * ending from a filter's first "*.ext" pattern, setUpSaveDialog applies the request and keeps the
 * default ending tied to whichever filter is current, and askSaveFileName runs the dialog it set
 * up and gives the first selected path.
 */
#include "ui/shell/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace dotwerk {

QString filterSuffix(const QString& filter) {
    // Only the first match counts and it is lower-cased: "All (*.PNG *.png)" gives "png"; a bare
    // "*" or "*.*" does not match and gives an empty ending.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

void setUpSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request) {
    dialog.setWindowTitle(request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // QList::value falls back to the first filter when filterIndex is negative or past the
        // end, so any index is accepted.
        const QString chosen = request.filters.value(request.filterIndex, request.filters.constFirst());
        dialog.selectNameFilter(chosen);
        // The starting ending follows the filter chosen at the start; the connection below
        // replaces it whenever the user picks another filter.
        dialog.setDefaultSuffix(filterSuffix(chosen));
    }
    // The ending follows the filter the user picks while the dialog is open.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
}

QString askSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    QFileDialog dialog(parent);
    setUpSaveDialog(dialog, request);
    // A cancelled dialog and an accepted one with no selected file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace dotwerk
