// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/WorkingPicture.h"

#include <QWidget>

namespace dotwerk {

// The magnified picture: one s x s cell per pixel with a one-pixel grid line when s is above 3.
// Only the cells of the exposed area are painted, so a brush stroke repaints just what it touched.
class PixelGridView : public QWidget {
    Q_OBJECT
  public:
    explicit PixelGridView(QWidget* parent = nullptr);

    // The picture shown (not owned; it must outlive the view or be replaced) and its colours.
    void setSource(const Picture* picture, const DisplayColours& colours);
    void setScale(int scale);
    int scale() const { return scale_; }
    int gap() const { return scale_ > 3 ? 1 : 0; }
    int pitch() const { return scale_ + gap(); }
    bool hasGrid() const { return picture_ != nullptr && !picture_->isEmpty(); }

    // Fits the widget to the picture and repaints everything.
    void rebuild();
    // Repaints only the cells of these pixels.
    void updatePixels(const PixelRect& pixels);
    // The pixel under a point of the widget: (trunc(X / pitch), trunc(Y / pitch)).
    QPoint pixelAt(QPoint position) const;

  signals:
    void pressed(QPoint pixel, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Each pixel a held button passes over, in order: those between two reported mouse positions
    // too, so that a fast stroke is unbroken.
    void dragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    // A button was let go: the stroke is complete.
    void released(Qt::MouseButton button);
    // Every move to a new pixel, with or without a button.
    void hovered(QPoint pixel);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const Picture* picture_ = nullptr;
    DisplayColours colours_;
    int scale_ = 5;
    QPoint lastPixel_{-1, -1};
};

} // namespace dotwerk
