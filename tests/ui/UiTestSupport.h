#pragma once

#include "platform/Paths.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Utilities.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <filesystem>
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

} // namespace dotwerk::test
