// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rgb/RgbPictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace dotwerk {

RgbPictureView::RgbPictureView(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (mode_ == Mode::OwnSize) setCursor(Qt::PointingHandCursor);
}

void RgbPictureView::setImage(const QImage& image) {
    image_ = image;
    if (mode_ == Mode::OwnSize) setFixedSize(image_.size());
    update();
}

void RgbPictureView::setSelectionRect(std::optional<QRect> rect) {
    selection_ = rect;
    update();
}

void RgbPictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!image_.isNull()) {
        if (mode_ == Mode::OwnSize)
            painter.drawImage(event->rect().topLeft(), image_, event->rect());
        else
            painter.drawImage(rect(), image_); // no smooth transform: nearest neighbour
    }
    if (selection_ && !selection_->isEmpty()) {
        // XOR with white inverts what lies under the dots, so the frame shows on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection_->adjusted(0, 0, -1, -1));
    }
}

void RgbPictureView::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    emit pressed(event->position().toPoint());
}

void RgbPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) emit dragged(event->position().toPoint());
}

void RgbPictureView::mouseReleaseEvent(QMouseEvent* /*event*/) {
    if (!dragging_) return;
    // Any button ends the drag, the way any button starts it.
    dragging_ = false;
    emit released();
}

} // namespace dotwerk
