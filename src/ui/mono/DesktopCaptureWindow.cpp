// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/DesktopCaptureWindow.h"

#include "platform/QtPicture.h"
#include "ui/shell/Utilities.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <QApplication>

#include <QKeyEvent>

namespace dotwerk {

namespace {

// kGreen paints the frame and the grip. kKey is the window's own background and the colour the
// capture area goes back to once the blink ends.
const QColor kGreen(128, 255, 0);
const QColor kKey(255, 128, 255);

// Sets the object name and returns the same widget, so a part can be created, named and stored in
// one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Sets both palette roles and turns on autofill. Without autofill a child QLabel would not fill
// its background with the Window colour.
void paint(QWidget* widget, const QColor& background, const QColor& text = Qt::black) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Every part of the capture window is one of these framed, centred labels. Only the name and the
// optional caption differ.
QLabel* panel(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* label = named(new QLabel(text, parent), name);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Some window systems (Wayland without a screen-copy portal) give no screen copy at all.
bool screenCopyRefused() {
    // Decides by the Qt platform plugin's name alone. A Wayland session running Qt through xcb
    // passes this check and is caught later by refusedAsBlack.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Through XWayland the copy of anything but X11 windows comes back black: in a Wayland session an
// all-black copy is a refusal, not a picture.
bool refusedAsBlack(const Picture& picture) {
    // Either variable marks a Wayland session, even when Qt itself runs on xcb.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (!wayland) return false;
    // Returns at the first pixel that is not black, so an ordinary copy is rejected quickly. A
    // picture with no pixels counts as all black here.
    for (Rgb c : picture.pixels())
        if (c != kBlack) return false;
    return true;
}

} // namespace

// layout_ is built from the wanted hole size before any part exists. The parts are placed from it
// at the end of the constructor.
DesktopCaptureWindow::DesktopCaptureWindow(int width, int height, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      layout_(CaptureLayout::forHole(width, height)) {
    setObjectName(QStringLiteral("frmGetDesktop"));
    // Closing deletes the window, which is why start guards its blink with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    paint(this, kKey);

    // The area sits inside the frame. The grip, the close box and the shot button are siblings of
    // the frame and are placed around it by layoutParts.
    frame_ = panel(this, "Panel3");
    paint(frame_, kGreen);
    frame_->setCursor(Qt::SizeAllCursor);
    area_ = panel(frame_, "Panel1");
    paint(area_, kKey);
    grip_ = panel(this, "Panel2");
    paint(grip_, kGreen);
    grip_->setCursor(Qt::OpenHandCursor);
    grip_->setToolTip(QStringLiteral("LMB = Move / SHIFT+LMB or CTRL+LMB = Resize"));
    close_ = panel(this, "Panel5", QStringLiteral("X"));
    paint(close_, Qt::white, Qt::red);
    QFont bold = close_->font();
    bold.setBold(true);
    close_->setFont(bold);
    close_->setToolTip(QStringLiteral("Close"));
    shot_ = panel(this, "Panel4", QStringLiteral("Take SHOT"));
    paint(shot_, Qt::black, Qt::white);
    QFont small = shot_->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    shot_->setFont(small);
    shot_->setCursor(Qt::PointingHandCursor);
    // The aim label lives inside the area and shows only during start's blink.
    aim_ = panel(area_, "Panel4a", QStringLiteral("CELOWNIK"));
    paint(aim_, QColor(255, 255, 192));
    aim_->hide();

    // Presses, moves and releases on these four parts are handled in eventFilter. Mouse tracking
    // makes MouseMove arrive with no button held, which the cursor change and the Shift/Ctrl
    // resize need.
    for (QWidget* w : std::initializer_list<QWidget*>{frame_, grip_, close_, shot_}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    setMouseTracking(true);

    // The capture runs once the window system has finished moving or sizing the window, and once
    // for a burst of moves; what lay under the window also gets a moment to repaint.
    captureTimer_ = new QTimer(this);
    // Starting a running single-shot timer pushes its timeout back. A burst of moves therefore
    // ends in one capture, 30 ms after the last move.
    captureTimer_->setSingleShot(true);
    captureTimer_->setInterval(30);
    connect(captureTimer_, &QTimer::timeout, this, &DesktopCaptureWindow::captureScreen);

    // layoutParts is called directly so the parts and the mask are in place before the first show.
    resize(layout_.windowWidth, layout_.windowHeight);
    layoutParts();
}

void DesktopCaptureWindow::layoutParts() {
    // The area is inset 2 px inside the frame, and the grip overlaps the frame's bottom-right
    // corner by 3 px. Close and shot are stacked under the frame at y = fh and fh + 18. For
    // example, a 132 x 68 frame puts the grip at (129, 65) and the shot button at y 86.
    const int fw = layout_.frameWidth(), fh = layout_.frameHeight();
    frame_->setGeometry(0, 0, fw, fh);
    area_->setGeometry(2, 2, fw - 4, fh - 4);
    grip_->setGeometry(fw - 3, fh - 3, 22, 19);
    close_->setGeometry(0, fh, 22, 18);
    shot_->setGeometry(0, fh + 18, std::min(layout_.windowWidth, 140), 16);
    // Centres the 80 x 18 aim label in the area. For a 128 x 64 area the offset is ((128-80)/2,
    // (64-18)/2) = (24, 23). std::max keeps the offset at 0 when the area is smaller than the
    // label.
    aim_->setGeometry(QRect(QPoint(0, 0), QSize(80, 18)).translated(std::max(0, (fw - 4 - 80) / 2), std::max(0, (fh - 4 - 18) / 2)));
    // The mask is built from the parts' geometry, so it is rebuilt after every layout, keeping the
    // current hole state.
    setHoleOpen(holeOpen_);
}

void DesktopCaptureWindow::setHoleOpen(bool open) {
    holeOpen_ = open;
    // The window's shape is the union of its parts. Everything outside them, such as the strip
    // beside the buttons, is not part of the window at all.
    QRegion shape(frame_->geometry());
    shape += grip_->geometry();
    shape += close_->geometry();
    shape += shot_->geometry();
    // The hole is cut kHoleOffset pixels in from the window's corner in both directions.
    // holePosition adds the same offset, so the two must stay in step.
    if (open)
        shape -= QRegion(CaptureLayout::kHoleOffset, CaptureLayout::kHoleOffset, layout_.holeWidth(),
                         layout_.holeHeight());
    setMask(shape);
}

QPoint DesktopCaptureWindow::holePosition() const {
    // For a top-level widget geometry() is in screen coordinates, so this is the hole's corner on
    // the desktop.
    return geometry().topLeft() + QPoint(CaptureLayout::kHoleOffset, CaptureLayout::kHoleOffset);
}

QString DesktopCaptureWindow::shotCaption() const {
    return shot_->text();
}

// repaint paints at once rather than waiting for the event loop, so each blink colour is on screen
// for its whole wait.
void DesktopCaptureWindow::paintArea(const QColor& colour) {
    paint(area_, colour);
    area_->repaint();
}

void DesktopCaptureWindow::start() {
    // (10, 10) when it is on a screen, otherwise the same corner of the primary screen.
    QPoint at(10, 10);
    // screenAt returns null for a point on no screen, for example when no screen covers the
    // desktop's origin.
    if (!QGuiApplication::screenAt(at) && QGuiApplication::primaryScreen())
        at = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(10, 10);
    move(at);
    // The hole stays shut during the blink, so the area's colours show where the hole will be.
    setHoleOpen(false);
    aim_->show();
    show();
    raise();
    // Escape reaches the window without a click on it first.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    // The window may be closed (and deleted) while the blink lets events run.
    const QPointer<DesktopCaptureWindow> alive(this);
    // Eleven rounds of yellow then red, each colour blinkMs long. With the default 45 ms that is
    // 22 × 45 = 990 ms before the first capture.
    for (int i = 0; i < 11; ++i) {
        paintArea(Qt::yellow);
        waitPumping(blinkMs);
        // Checked after every wait, because Escape or the X can close and delete the window while
        // events run.
        if (!alive || !isVisible()) return;
        paintArea(Qt::red);
        waitPumping(blinkMs);
        if (!alive || !isVisible()) return;
    }
    paintArea(kKey);
    aim_->hide();
    setHoleOpen(true);
    // What lies under the hole repaints once it is uncovered.
    waitPumping(50);
    if (!alive || !isVisible()) return;
    captureScreen();
}

void DesktopCaptureWindow::captureScreen() {
    // A direct call, from start or from the timer, cancels any capture still scheduled, so one
    // move is not copied twice.
    captureTimer_->stop();
    // The main window is hidden before the copy so that it cannot show up under the hole.
    if (onHideMainWindow) onHideMainWindow();
    const QSize size = holeSize();
    if (screenCopyRefused()) {
        showRefusal();
        return;
    }
    const QPoint at = holePosition();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // grabWindow takes coordinates relative to the screen, so the hole's global position is
    // shifted by the screen's origin. With no screen at all the copy is null and is treated as a
    // refusal.
    const QPixmap copy =
        screen ? screen->grabWindow(0, at.x() - screen->geometry().x(), at.y() - screen->geometry().y(), size.width(),
                                    size.height())
               : QPixmap();
    if (copy.isNull()) {
        showRefusal();
        return;
    }
    Picture picture = fromQImage(copy.toImage());
    if (refusedAsBlack(picture)) {
        showRefusal();
        return;
    }
    // A copy cut at the screen's edge is filled up with white to the hole's size.
    if (picture.width() != size.width() || picture.height() != size.height()) {
        // For example, a 128 x 64 hole whose copy comes back 100 x 64 at the screen's right edge
        // gets columns 100 to 127 in white. The min bounds also keep a larger copy from being read
        // past the hole's size.
        Picture full(size.width(), size.height(), kWhite);
        for (int y = 0; y < std::min(picture.height(), full.height()); ++y)
            for (int x = 0; x < std::min(picture.width(), full.width()); ++x) full.setPixel(x, y, picture.pixel(x, y));
        picture = std::move(full);
    }
    // The caption is set only after a successful copy. Each refusal path returns earlier and
    // leaves showRefusal's text in place.
    shot_->setText(QString::fromStdString(captureCaption(size.width(), size.height(), true)));
    if (onCapture) onCapture(picture);
}

void DesktopCaptureWindow::showRefusal() {
    shot_->setText(QStringLiteral("no screen copy here"));
    shot_->setToolTip(QStringLiteral("This window system does not let programs copy the screen; open the picture "
                                     "from a file instead."));
}

void DesktopCaptureWindow::scheduleCapture() {
    // Moves and resizes schedule nothing while the hole is shut, that is, before the blink ends.
    if (holeOpen_) captureTimer_->start();
}

void DesktopCaptureWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The title follows the window's corner, e.g. "x: 10, y:10" right after start.
    setWindowTitle(QStringLiteral("x: %1, y:%2").arg(x()).arg(y()));
    scheduleCapture();
}

void DesktopCaptureWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // layout_ is rebuilt from the new window size, so a resize made by the window system also
    // reshapes the hole.
    layout_ = {width(), height()};
    layoutParts();
    scheduleCapture();
}

void DesktopCaptureWindow::takeShot() {
    // takeShot only brings the other windows back through onShowWindows. The picture itself was
    // already handed over by the last capture.
    if (onShowWindows) onShowWindows();
}

void DesktopCaptureWindow::closeCapture() {
    if (onShowWindows) onShowWindows();
    // close deletes the window, because of WA_DeleteOnClose.
    close();
}

void DesktopCaptureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeCapture();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DesktopCaptureWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the frame and the grip start moves and resizes. The close box and the shot button react
    // only to presses.
    const bool movable = watched == frame_ || watched == grip_;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning false lets other buttons reach the label as usual.
        if (mouse->button() != Qt::LeftButton) return false;
        if (watched == shot_) {
            takeShot();
            return true;
        }
        if (watched == close_) {
            closeCapture();
            return true;
        }
        if (!movable) return false;
        movePending_ = true;
        pressedAt_ = mouse->globalPosition().toPoint();
        // dragOffset_ is the press point relative to the window's corner, so move(global -
        // dragOffset_) keeps the same spot under the cursor.
        dragOffset_ = pressedAt_ - pos();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release ends both a running drag and a pending one, and is not consumed.
        dragging_ = false;
        movePending_ = false;
        return false;
    case QEvent::MouseButtonDblClick:
        // A double-click on the grip closes the window. Because the first press only sets
        // movePending_, no system move starts that would swallow the second click.
        if (watched == grip_) {
            closeCapture();
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        if (!movable) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const auto mods = mouse->modifiers();
        // Shift or Ctrl during any mouse movement over the frame or grip resizes, from the
        // window's corner to the cursor. Whether Shift is held is passed on to resizedTo.
        if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
            layout_ = CaptureLayout::resizedTo(global.x(), global.y(), x(), y(), bool(mods & Qt::ShiftModifier));
            resize(layout_.windowWidth, layout_.windowHeight);
            grip_->setCursor(Qt::SizeAllCursor);
            // The caption is written with false while resizing and with true after a capture.
            // captureCaption decides what that flag changes.
            shot_->setText(QString::fromStdString(captureCaption(layout_.holeWidth(), layout_.holeHeight(), false)));
            scheduleCapture();
            return true;
        }
        grip_->setCursor(Qt::OpenHandCursor);
        if (movePending_ && (mouse->buttons() & Qt::LeftButton) &&
            (global - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            movePending_ = false;
            // The window system's own drag; where there is none (no window manager), our own.
            if (!(windowHandle() && windowHandle()->startSystemMove())) dragging_ = true;
        }
        if (dragging_ && (mouse->buttons() & Qt::LeftButton)) move(global - dragOffset_);
        // These moves are consumed while a drag is pending or running, so the labels do not see
        // them.
        return dragging_ || movePending_;
    }
    default:
        return false;
    }
}

} // namespace dotwerk
