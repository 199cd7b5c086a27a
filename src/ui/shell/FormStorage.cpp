#include "ui/shell/FormStorage.h"

#include "platform/Paths.h"
#include "ui/shell/Utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace dotwerk {

namespace {

WindowRect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

std::filesystem::path programFile() {
    const QString path = QCoreApplication::applicationFilePath();
    return toPath(path.isEmpty() ? QStringLiteral("dotwerk") : path);
}

void showStandardError(const std::exception& e) {
    messageBox(QString::fromStdString(e.what()), QCoreApplication::applicationName(), QMessageBox::Critical,
               QMessageBox::Ok);
}

} // namespace

std::filesystem::path FormStorage::userStoreFile() {
    // Beside the settings, named after the program file.
    return appSettings().file().parent_path() / (programFile().stem().string() + "-windows.conf");
}

FormStorage* FormStorage::attach(QWidget* window, const QString& name) {
    auto* storage = new FormStorage(window, name);
    storage->setUseRegistry(true);
    return storage;
}

FormStorage::FormStorage(QWidget* window, const QString& name)
    : QObject(window), window_(window), placement_(name.toStdString(), programFile(), userStoreFile()) {
    setObjectName(QStringLiteral("FormStorage"));
    // Where the program's own folder may not be written, its INI file could not be either.
    placement_.setUseRegistry(!QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    window->installEventFilter(this);
}

FormStorage::~FormStorage() {
    // The window is going away with us: its last placement is worth keeping, but only when it was
    // shown during this run; a window never opened would overwrite a good stored placement.
    if (window_ && shown_ && active()) {
        try {
            save();
        } catch (...) {
        }
    }
    if (window_) window_->removeEventFilter(this);
}

QString FormStorage::iniFileName() const { return fromPath(placement_.iniFileName()); }
void FormStorage::setIniFileName(const QString& name) { placement_.setIniFileName(toPath(name).string()); }

// The four values are the window's own rectangle, without the frame the window manager adds: the
// frame is not known before the window has been shown, and counting it made the window creep by
// the frame's size at every start.
void FormStorage::restore() {
    if (!window_) return;
    std::vector<WindowRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(toRect(screen->geometry()));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const WindowRect screen = primary ? toRect(primary->geometry()) : WindowRect{0, 0, 1024, 768};
    const StoredPlacement stored = placement_.read();
    const WindowRect rect = restoredPlacement(stored, window_->width(), window_->height(), screen, screens);
    // A window its owner placed before showing it (the "Char import TOOL" over the editing area)
    // keeps that place until it has one stored.
    if (!stored.left && !stored.top && window_->testAttribute(Qt::WA_Moved)) window_->resize(rect.width, rect.height);
    else window_->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

void FormStorage::save() {
    if (!window_) return;
    placement_.save(toRect(window_->geometry()));
}

bool FormStorage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // A window coming back from the task bar is not shown anew.
        if (!event->spontaneous() && active()) {
            shown_ = true;
            try {
                restore();
            } catch (const std::exception& e) {
                showStandardError(e);
            }
        }
        break;
    case QEvent::Close: {
        // The window decides first; only a close it allows is saved.
        static_cast<QObject*>(window_.data())->event(event);
        if (event->isAccepted() && active()) {
            try {
                save();
            } catch (const std::exception& e) {
                showStandardError(e);
            }
        }
        return true;
    }
    case QEvent::Hide:
        if (saveWhenHidden_ && !event->spontaneous() && active()) {
            try {
                save();
            } catch (const std::exception& e) {
                showStandardError(e);
            }
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dotwerk
