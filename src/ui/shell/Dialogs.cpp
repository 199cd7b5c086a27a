// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/Dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include <utility>

namespace dotwerk {

namespace {
// Function-local, so that an answerer installed while static objects are built finds them ready.
FileChooser& fileChooser() {
    // Each answerer is empty until a setter installs one, and an empty answerer means the real
    // dialog is shown.
    static FileChooser chooser;
    return chooser;
}
QuestionAsker& asker() {
    static QuestionAsker current;
    return current;
}
ModalRunner& modalRunner() {
    static ModalRunner runner;
    return runner;
}
} // namespace

// Only a Save request gets an ending; Open always gives an empty suffix.
QString FileRequest::defaultSuffix() const {
    return mode == Mode::Save ? filterSuffix(chosenFilter()) : QString();
}

// Only the first "*.ext" counts, lower-cased: "Images (*.PNG *.bmp)" gives "png". "All (*)" has no
// dotted pattern and gives empty.
QString filterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Save uses AnyFile so a new name can be typed, and Open uses ExistingFile. Overwrite confirmation
// is turned off only when the request asks. The filters are installed before the chosen one is
// selected, since it must be among them.
void setUpFileDialog(QFileDialog& dialog, const FileRequest& request) {
    dialog.setWindowTitle(request.caption);
    const bool save = request.mode == FileRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.chosenFilter());
    }
    if (save) {
        dialog.setDefaultSuffix(request.defaultSuffix());
        // The ending follows the filter the user picks while the dialog is open.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
    }
    // The proposed name is selected last, after the folder and filters are in place.
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
}

// An installed chooser answers without any dialog. Otherwise a cancel, or an accept with no
// selection, gives empty, and the first selected path is returned.
QString chooseFile(QWidget* parent, const FileRequest& request) {
    if (fileChooser()) return fileChooser()(request);
    QFileDialog dialog(parent);
    setUpFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// An installed runner takes the dialog in place of exec() and supplies the result code itself.
int runModal(QDialog& dialog) { return modalRunner() ? modalRunner()(dialog) : dialog.exec(); }

// std::exchange installs the new answerer and returns the old one, so the caller can put it back.
// Passing an empty function restores the real dialogs.
FileChooser setFileChooser(FileChooser chooser) { return std::exchange(fileChooser(), std::move(chooser)); }
QuestionAsker setQuestionAsker(QuestionAsker next) { return std::exchange(asker(), std::move(next)); }
ModalRunner setModalRunner(ModalRunner runner) { return std::exchange(modalRunner(), std::move(runner)); }
const QuestionAsker& questionAsker() { return asker(); }

} // namespace dotwerk
