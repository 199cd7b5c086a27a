// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Paths.h"
#include "support/TestSupport.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Utilities.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace dotwerk::test {

// The dialog seam (ui/shell/Dialogs.h) answered by a test: while one of these lives, the program's
// message boxes, file dialogs and modal dialogs are answered at once, in the caller's stack, and no
// dialog is shown. Outside them every ui test fails on a dialog instead of waiting for it
// (NoRealDialogs.cpp).

// Records the message boxes the program asks for instead of showing them, while it lives.
// Questions are answered with `questionAnswer`, the rest with OK.
class MessageRecorder {
public:
    struct Message {
        MessageForm form;
        QString caption;
        QString text;
    };

    MessageRecorder()
        : previous_(setQuestionAsker([this](MessageForm form, const QString& caption, const QString& text) {
              messages.push_back({form, caption, text});
              return form == MessageForm::Question ? questionAnswer : QMessageBox::Ok;
          })) {}
    ~MessageRecorder() { setQuestionAsker(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;

private:
    QuestionAsker previous_;
};

// Answers the program's file dialogs in the order they come, one scripted answer each, and records
// what each dialog offered (folder, proposed name, filters, chosen filter, default suffix).
class FileDialogScript {
public:
    FileDialogScript() : previous_(setFileChooser([this](const FileRequest& request) { return answer(request); })) {}
    ~FileDialogScript() {
        setFileChooser(std::move(previous_));
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted file dialog answer(s) left unused";
    }
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    // The next dialog gives this path as it stands; an empty text cancels.
    FileDialogScript& choose(const QString& path) {
        answers_.push_back({path, false});
        return *this;
    }
    // The next dialog gets this name typed into its name field and accepted: the path is what the
    // real dialog, set up by the window's request, makes of it (its folder, the ending of its
    // chosen filter when the name has none). The dialog is built but never shown.
    FileDialogScript& type(const QString& name) {
        answers_.push_back({name, true});
        return *this;
    }
    FileDialogScript& cancel() { return choose(QString()); }

    std::vector<FileRequest> asked;
    const FileRequest& last() const { return asked.back(); }

private:
    struct Answer {
        QString text;
        bool typed;
    };
    QString answer(const FileRequest& request) {
        asked.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "file dialog \"" << request.caption.toStdString() << "\" (folder "
                          << request.folder.toStdString() << ") opened with no answer scripted";
            return {};
        }
        const Answer next = answers_.front();
        answers_.erase(answers_.begin());
        if (!next.typed || next.text.isEmpty()) return next.text;
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        setUpFileDialog(dialog, request);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            ADD_FAILURE() << "the file dialog has no name field";
            return {};
        }
        // A user typing into the field replaces what the dialog had picked in its list (the proposed
        // file, when it exists); the field of a dialog that is not shown has no focus to do that.
        for (auto* view : dialog.findChildren<QAbstractItemView*>())
            if (view->selectionModel()) view->selectionModel()->clearSelection();
        edit->setText(next.text);
        return dialog.selectedFiles().value(0);
    }

    FileChooser previous_;
    std::vector<Answer> answers_;
};

// Runs a command line that "Copy command line" gave, as a user pastes it into a shell in `folder`:
// the program built beside the tests stands for "dotwerk-cli".
inline ProcessResult runCopiedCommand(const QString& command, const std::filesystem::path& folder) {
    const QString program = QStringLiteral("dotwerk-cli");
    EXPECT_TRUE(command.startsWith(program + QLatin1Char(' '))) << command.toStdString();
    return runProgram("sh", {"-c", std::string(DOTWERK_CLI_PATH) + command.mid(program.size()).toStdString()},
                      folder.string());
}

// The bytes a tab wrote once more, from the command line its "Copy command line" gives and then
// from the manifest its "Add to dotwerk.ini" fills: `check` runs the copied command (with the
// window's file removed first) and adds the tab's section; `expectBuildWritesAll` removes every
// file and runs one build. `Tab` is any output tab with copyCommandLine() and addToManifest().
class CommandLineCheck {
public:
    explicit CommandLineCheck(std::filesystem::path folder) : folder_(std::move(folder)) {}

    template <typename Tab>
    void check(Tab& tab, const char* commandStart, int state, const std::string& windowFile) {
        const std::string bytes = readBytes(windowFile);
        ASSERT_FALSE(bytes.empty()) << windowFile;
        const QString command = tab.copyCommandLine();
        ASSERT_TRUE(command.startsWith(QLatin1String(commandStart))) << command.toStdString();
        ASSERT_TRUE(command.contains(QString::fromStdString(std::filesystem::path(windowFile).filename().string())))
            << command.toStdString();
        std::filesystem::remove(windowFile);
        const auto run = runCopiedCommand(command, folder_);
        ASSERT_EQ(run.exitCode, 0) << command.toStdString() << "\n" << run.err;
        ASSERT_EQ(readBytes(windowFile), bytes) << command.toStdString();
        ASSERT_FALSE(tab.addToManifest().isEmpty());
        written_.push_back({state, windowFile, bytes});
    }

    void expectBuildWritesAll(const std::string& manifest) const {
        for (const auto& w : written_) std::filesystem::remove(w.path);
        const auto build = runCli({"build", manifest, "--jobs", "2"});
        ASSERT_EQ(build.exitCode, 0) << build.err << build.out;
        for (const auto& w : written_) EXPECT_EQ(readBytes(w.path), w.bytes) << "state " << w.state;
        EXPECT_EQ(std::count(build.out.begin(), build.out.end(), '\n'), std::ptrdiff_t(written_.size()) + 1)
            << build.out;
    }

private:
    struct Written {
        int state;
        std::string path;
        std::string bytes;
    };
    std::filesystem::path folder_;
    std::vector<Written> written_;
};

// Answers every file dialog, while it lives, with a function of what the dialog offers: for a
// window whose dialogs depend on its state (a source asked only when the window holds its own).
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(FileChooser answer) : previous_(setFileChooser(std::move(answer))) {}
    ~FileDialogAnswer() { setFileChooser(std::move(previous_)); }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

private:
    FileChooser previous_;
};

// Runs the program's own modal dialogs (settings, about) in order: each is shown without modality,
// handed to its scripted step, and cancelled if the step left it open; the window gets the
// dialog's result as from exec().
class ModalDialogScript {
public:
    using Step = std::function<void(QDialog& dialog)>;
    ModalDialogScript() : previous_(setModalRunner([this](QDialog& dialog) { return run(dialog); })) {}
    ~ModalDialogScript() {
        setModalRunner(std::move(previous_));
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted modal dialog step(s) left unused";
    }
    ModalDialogScript(const ModalDialogScript&) = delete;
    ModalDialogScript& operator=(const ModalDialogScript&) = delete;

    ModalDialogScript& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    std::vector<QString> shown; // the object names of the dialogs run

private:
    int run(QDialog& dialog) {
        shown.push_back(dialog.objectName());
        if (steps_.empty()) {
            ADD_FAILURE() << "modal dialog \"" << dialog.objectName().toStdString() << "\" opened with no step scripted";
            return QDialog::Rejected;
        }
        const Step step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        step(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }

    ModalRunner previous_;
    std::vector<Step> steps_;
};

// Like a first start: no settings file, nothing in the program's documents folder.
inline void startAfresh() {
    QDir(appFolder()).removeRecursively();
    std::filesystem::remove(appSettings().file());
    std::filesystem::remove(FormStorage::userStoreFile());
}

template <typename T>
T* child(const QWidget& window, const char* objectName) {
    return window.findChild<T*>(QString::fromLatin1(objectName));
}

// Handles events until the condition holds. Fails, naming what it waited for, after `ms`
// milliseconds: long before any ctest timeout, long enough for a busy machine.
template <typename Condition>
::testing::AssertionResult waitFor(const char* what, Condition condition, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return ::testing::AssertionFailure() << "gave up after " << ms << " ms waiting for " << what;
        QTest::qWait(10);
    }
    return ::testing::AssertionSuccess();
}

} // namespace dotwerk::test
