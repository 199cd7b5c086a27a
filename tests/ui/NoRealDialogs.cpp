// SPDX-License-Identifier: GPL-3.0-or-later
// No ui test ever waits on a real dialog: a message box, file dialog or modal dialog that no script
// of the test answers fails the test at once, naming the dialog, and is cancelled.

#include "ui/shell/Dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace dotwerk {
namespace {

class NoRealDialogs : public ::testing::Environment {
  public:
    void SetUp() override {
        setFileChooser([](const FileRequest& request) {
            ADD_FAILURE() << "file dialog \"" << request.caption.toStdString() << "\" (folder "
                          << request.folder.toStdString() << ") opened; answer it with test::FileDialogScript";
            return QString();
        });
        setQuestionAsker([](MessageForm, const QString& caption, const QString& text) {
            ADD_FAILURE() << "message box \"" << caption.toStdString() << "\": \"" << text.toStdString()
                          << "\"; answer it with test::MessageRecorder";
            return QMessageBox::Cancel;
        });
        setModalRunner([](QDialog& dialog) {
            ADD_FAILURE() << "modal dialog \"" << dialog.objectName().toStdString()
                          << "\" opened; run it with test::ModalDialogScript";
            return int(QDialog::Rejected);
        });
    }
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new NoRealDialogs);

} // namespace
} // namespace dotwerk
