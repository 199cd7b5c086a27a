// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/CaptureLayout.h"
#include "core/shell/Picture.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace dotwerk {

// The desktop capture: a frameless, always-on-top window with a see-through hole of the target
// size. Whatever lies under the hole is copied after every move and resize. The hole is a gap in
// the window's mask, so the screen copy sees what is beneath it and never the window itself.
class DesktopCaptureWindow : public QWidget {
    Q_OBJECT
  public:
    DesktopCaptureWindow(int width, int height, QWidget* parent = nullptr);

    // Shows the window at (10, 10), blinks the capture area and takes the first capture.
    void start();
    // Copies the screen under the hole and hands it to onCapture.
    void captureScreen();
    // The hole's top-left corner on the screen.
    QPoint holePosition() const;
    QSize holeSize() const { return {layout_.holeWidth(), layout_.holeHeight()}; }
    QString shotCaption() const;

    // The hole's blink takes this long per colour; tests may shorten it.
    int blinkMs = 45;

    std::function<void(const Picture&)> onCapture;
    std::function<void()> onHideMainWindow;
    std::function<void()> onShowWindows;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Escape closes, as "X" does
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();
    void paintArea(const QColor& colour);
    void setHoleOpen(bool open);
    void scheduleCapture();
    // Where the window system gives no screen copy the shot button says so.
    void showRefusal();
    void takeShot();
    void closeCapture();

    CaptureLayout layout_;
    bool holeOpen_ = false;
    bool dragging_ = false;
    // A press on the frame or the grip becomes a move only once the mouse has moved a little, so
    // that a double-click on the grip reaches the window instead of the window manager's move.
    bool movePending_ = false;
    QPoint pressedAt_;
    QPoint dragOffset_;
    QWidget* frame_ = nullptr;
    QLabel* area_ = nullptr;
    QWidget* grip_ = nullptr;
    QLabel* close_ = nullptr;
    QLabel* shot_ = nullptr;
    QLabel* aim_ = nullptr;
    QTimer* captureTimer_ = nullptr;
};

} // namespace dotwerk
