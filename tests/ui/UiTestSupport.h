#pragma once

#include "platform/Paths.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Utilities.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace dotwerk::test {

// Records the message boxes the program asks for instead of showing them, while it lives.
// Questions are answered with `questionAnswer`, the rest with OK.
class MessageRecorder {
public:
    struct Message {
        MessageForm form;
        QString caption;
        QString text;
    };

    MessageRecorder() {
        active() = this;
        setMessageHandler(&MessageRecorder::handle);
    }
    ~MessageRecorder() {
        setMessageHandler(nullptr);
        active() = nullptr;
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;

private:
    static MessageRecorder*& active() {
        static MessageRecorder* recorder = nullptr;
        return recorder;
    }
    static QMessageBox::StandardButton handle(MessageForm form, const QString& caption, const QString& text) {
        MessageRecorder* self = active();
        self->messages.push_back({form, caption, text});
        return form == MessageForm::Question ? self->questionAnswer : QMessageBox::Ok;
    }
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

// What a save dialog showed before the test answered it.
struct FileDialogAnswer {
    bool seen = false;
    QString proposedName;
    QString defaultSuffix;
    QString selectedFilter;
    QString folder;
};

// Answers the next modal file dialog like a user: notes what it proposes, types `name` into the
// name field and accepts; an empty name cancels.
inline std::shared_ptr<FileDialogAnswer> answerNextFileDialog(const QString& name) {
    auto answer = std::make_shared<FileDialogAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto ticks = std::make_shared<int>(0);
    auto mine = std::make_shared<QPointer<QFileDialog>>();
    // Polls until its dialog has gone, so that a key pressed before the dialog was ready is pressed
    // again instead of leaving a modal dialog open for ever; gives up after some seconds.
    // The ticks count from the moment the dialog is there: on a loaded machine it can take seconds
    // to appear, and a dialog that appears after the timer gave up would stay open for ever.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, name, ticks, waited, mine] {
        // The dialog's own question ("already exists, replace?") means the Return landed before the
        // typed name did, on a name the dialog put there itself: say no and type the name again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && !mine->isNull() && box->parent() == mine->data()) {
            box->done(QMessageBox::No);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!answer->seen && dialog) *mine = dialog;
        if (mine->isNull() && !answer->seen && ++*waited < 1500) return;
        if (++*ticks > 400 || (answer->seen && (mine->isNull() || !(*mine)->isVisible()))) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!dialog || dialog != mine->data()) return;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!answer->seen) {
            answer->seen = true;
            answer->proposedName = edit ? edit->text() : QString();
            answer->defaultSuffix = dialog->defaultSuffix();
            answer->selectedFilter = dialog->selectedNameFilter();
            answer->folder = dialog->directory().absolutePath();
        }
        if (name.isEmpty() || !edit || *ticks > 200) {
            dialog->reject();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    timer->start();
    return answer;
}

// Handles events until the condition holds (true) or the time is up (false).
template <typename Condition>
bool waitFor(Condition condition, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace dotwerk::test
