// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace dotwerk {

// The large picture of the "Picture preview" window: shows the view at its own size and lets the
// mouse place a dotted selection rectangle, drawn by inverting the pixels under it.
class SelectionView : public QWidget {
  public:
    explicit SelectionView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // The size inside the rectangle; the rectangle itself is one pixel larger on every side.
    void setSelectionSize(int width, int height);
    bool selecting() const { return selecting_; }

    // The rectangle's top-left corner, on press and on every move while the left button is held.
    std::function<void(QPoint corner)> onSelect;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRect rectangle() const;

    QImage image_;
    int selectionWidth_ = 0;
    int selectionHeight_ = 0;
    bool selecting_ = false;
    QPoint corner_;
};

} // namespace dotwerk
