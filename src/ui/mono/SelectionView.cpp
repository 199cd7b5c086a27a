// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/SelectionView.h"

#include <QMouseEvent>
#include <QPainter>

namespace dotwerk {

SelectionView::SelectionView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SelectionView::setImage(const QImage& image) {
    // RGB32 lets paintEvent read plain colours to invert. The widget is at least 1 x 1, so an
    // empty image still has a size.
    image_ = image.convertToFormat(QImage::Format_RGB32);
    resize(image_.size().expandedTo(QSize(1, 1)));
    update();
}

void SelectionView::setSelectionSize(int width, int height) {
    selectionWidth_ = width;
    selectionHeight_ = height;
    update();
}

QRect SelectionView::rectangle() const {
    // Example: a 128 x 64 selection with its corner at (10, 20) gives a 130 x 66 rectangle
    // covering x 10..139 and y 20..85.
    return QRect(corner_, QSize(selectionWidth_ + 2, selectionHeight_ + 2));
}

void SelectionView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    painter.drawImage(0, 0, image_);
    if (!selecting_) return;
    // A dotted outline that inverts what lies under it stays visible on any picture.
    const QRect r = rectangle();
    const QRgb outside = palette().window().color().rgb();
    auto dot = [&](int x, int y, int step) {
        // Only even steps along each edge are drawn, which gives the dotted line.
        if (step % 2) return;
        const QRgb under = image_.valid(x, y) ? image_.pixel(x, y) : outside;
        // The colour bits are inverted and alpha is forced opaque. Points off the image invert the
        // window colour instead.
        painter.setPen(QColor(QRgb(~under | 0xFF000000u)));
        painter.drawPoint(x, y);
    };
    for (int i = 0; i < r.width(); ++i) {
        dot(r.left() + i, r.top(), i);
        dot(r.left() + i, r.bottom(), i);
    }
    // The sides run from 1 to height - 2 because the corners were already drawn with the top and
    // bottom edges.
    for (int i = 1; i + 1 < r.height(); ++i) {
        dot(r.left(), r.top() + i, i);
        dot(r.right(), r.top() + i, i);
    }
}

void SelectionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selecting_ = true;
    corner_ = event->position().toPoint();
    update();
    if (onSelect) onSelect(corner_);
}

void SelectionView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const QPoint at = event->position().toPoint();
    // A move inside the same point neither repaints nor reports.
    if (at == corner_) return;
    corner_ = at;
    update();
    if (onSelect) onSelect(corner_);
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) return;
    selecting_ = false;
    update();
}

} // namespace dotwerk
