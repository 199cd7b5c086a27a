// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace dotwerk {

// Shows a picture on the RGB tab. The view on the left paints it at its own size and reports mouse
// drags; the LCD preview stretches it to the control's size without smoothing.
class RgbPictureView : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { OwnSize, Stretched };
    explicit RgbPictureView(Mode mode, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // A dotted rectangle drawn by inverting the pixels under it; nothing to remove it.
    void setSelectionRect(std::optional<QRect> rect);

  signals:
    void pressed(QPoint at);
    void dragged(QPoint at);
    void released();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Mode mode_;
    QImage image_;
    std::optional<QRect> selection_;
    bool dragging_ = false;
};

} // namespace dotwerk
