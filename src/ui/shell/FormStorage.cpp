// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/FormStorage.h"

#include "platform/Paths.h"
#include "ui/shell/Utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace dotwerk {

namespace {

WindowRect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

// The frame of the last window the window manager framed: a window about to be shown for the first
// time has no frame yet, and the frames of one program's windows are alike.
FrameMargins& lastFrame() {
    static FrameMargins frame = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return FrameMargins{};
        return FrameMargins{1, 24, 1, 1}; // a plain title bar and a thin border
    }();
    return frame;
}

FrameMargins frameOf(const QWidget* window) {
    // The platform knows the frame once the window manager has drawn it (some platforms at once).
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) lastFrame() = {m.left(), m.top(), m.right(), m.bottom()};
    }
    return lastFrame();
}

// The screens' usable areas, and that of the screen holding the point (the primary one when none does).
PlacementRequest screensAround(QPoint at) {
    PlacementRequest request;
    for (const QScreen* screen : QGuiApplication::screens())
        request.screens.push_back(toRect(screen->availableGeometry()));
    const QScreen* home = QGuiApplication::screenAt(at);
    if (!home) home = QGuiApplication::primaryScreen();
    request.home = home ? toRect(home->availableGeometry()) : WindowRect{0, 0, 1024, 768};
    return request;
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The point whose screen is the owner's: the field's middle, else the owner's, else the window's.
QPoint homePoint(const QWidget* window, const QWidget* field) {
    if (field && field->isVisible()) return globalRect(field).center();
    if (const QWidget* owner = window->parentWidget(); owner && owner->window()->isVisible())
        return owner->window()->frameGeometry().center();
    return window->frameGeometry().center();
}

void applyPlacement(QWidget* window, PlacementRequest request, const QWidget* field) {
    request.currentWidth = window->width();
    request.currentHeight = window->height();
    request.minWidth = window->minimumWidth();
    request.minHeight = window->minimumHeight();
    request.frame = frameOf(window);
    if (field && field->isVisible()) request.field = toRect(globalRect(field));
    const WindowRect rect = placeWindow(request);
    window->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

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
    PlacementRequest request = screensAround(homePoint(window_, field_));
    request.stored = placement_.read();
    // A window its owner placed before showing it keeps that place until it has one stored; like a
    // stored place, it is moved wholly onto a screen. The place this storage gave it last time is
    // no owner's choice.
    if (!request.stored.left && !request.stored.top && window_->testAttribute(Qt::WA_Moved) &&
        window_->geometry() != placedByUs_) {
        const QRect placed = window_->geometry();
        request.stored.left = placed.left();
        request.stored.top = placed.top();
        request.currentWidth = window_->width();
        request.currentHeight = window_->height();
        request.minWidth = window_->minimumWidth();
        request.minHeight = window_->minimumHeight();
        request.frame = frameOf(window_);
        const WindowRect rect = placeWindow(request);
        // Where it fits, the owner's move() stands as Qt keeps it (frame and all).
        if (rect.left == placed.left() && rect.top == placed.top()) {
            window_->resize(rect.width, rect.height);
            refitPending_ = true;
            return;
        }
    }
    applyPlacement(window_, std::move(request), field_);
    placedByUs_ = window_->geometry();
    refitPending_ = true;
}

void FormStorage::refitToRealFrame() {
    const QWindow* handle = window_->windowHandle();
    if (!handle || handle->frameMargins().isNull()) return; // no frame known yet (or none at all)
    refitPending_ = false;
    const QMargins m = handle->frameMargins();
    const QRect outer = window_->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (area.contains(outer)) return;
    // Smaller where the screen asks for it (never below the window's minimum), then moved in; a
    // window that cannot fit keeps its title bar on the screen.
    const int width = std::max(window_->minimumWidth(), std::min(window_->width(), area.width() - m.left() - m.right()));
    const int height = std::max(window_->minimumHeight(), std::min(window_->height(), area.height() - m.top() - m.bottom()));
    const int outerWidth = width + m.left() + m.right(), outerHeight = height + m.top() + m.bottom();
    const int left = std::max(area.left(), std::min(outer.left(), area.left() + area.width() - outerWidth));
    const int top = std::max(area.top(), std::min(outer.top(), area.top() + area.height() - outerHeight));
    window_->setGeometry(left + m.left(), top + m.top(), width, height);
    placedByUs_ = window_->geometry();
}

void FormStorage::placeBeside(QWidget* window, QWidget* field) {
    if (!window) return;
    applyPlacement(window, screensAround(homePoint(window, field)), field);
}

FormStorage* FormStorage::of(QWidget* window) {
    return window ? window->findChild<FormStorage*>(QStringLiteral("FormStorage"), Qt::FindDirectChildrenOnly)
                  : nullptr;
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
    case QEvent::Move:
        frameOf(window_); // learns the window manager's frame once there is one
        break;
    case QEvent::Paint:
        // Painted means mapped, and a window manager frames a window before it maps it.
        if (refitPending_) refitToRealFrame();
        break;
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
