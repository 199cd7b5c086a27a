// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/PixelGridView.h"

#include "core/shell/LinePoints.h"

#include <utility>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace dotwerk {

namespace {
QColor toColor(Rgb c) {
    return QColor(red(c), green(c), blue(c));
}
} // namespace

PixelGridView::PixelGridView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // The exposed area is always painted in full (backdrop, grid colour or cells), so Qt is told
    // not to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PixelGridView::setSource(const Picture* picture, const DisplayColours& colours) {
    picture_ = picture;
    colours_ = colours;
}

void PixelGridView::setScale(int scale) {
    // Scales outside 1..20 are clamped. The widget keeps its old size until rebuild() is called.
    scale_ = std::clamp(scale, 1, 20);
}

void PixelGridView::rebuild() {
    if (!picture_) return;
    const int p = pitch(), g = gap();
    // Each cell has a grid line on its left and top, and the extra g adds the closing line on the
    // right and bottom. Example: a 10 x 8 picture at scale 5 has gap 1 and pitch 6, so the widget
    // is 61 x 49.
    setFixedSize(picture_->width() * p + g, picture_->height() * p + g);
    update();
}

void PixelGridView::updatePixels(const PixelRect& pixels) {
    if (pixels.isEmpty()) return;
    const int p = pitch();
    // The rectangle starts at the grid line before the first cell and reaches the line after the
    // last one. Example: pixel (2, 3) alone at scale 5 repaints (12, 18, 7 x 7).
    update(pixels.x * p, pixels.y * p, pixels.width * p + gap(), pixels.height * p + gap());
}

QPoint PixelGridView::pixelAt(QPoint position) const {
    // Integer division truncates towards zero, as the cell rule wants.
    return {position.x() / pitch(), position.y() / pitch()};
}

void PixelGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (!hasGrid()) {
        // With no picture, or an empty one, the widget only shows the backdrop.
        painter.fillRect(area, toColor(colours_.backdrop));
        return;
    }
    const int p = pitch(), g = gap(), s = scale_;
    // With a gap, the whole area gets the grid colour first, and the cells painted on top leave
    // one-pixel lines between them.
    if (g > 0) painter.fillRect(area, toColor(colours_.gridLine));
    // These are the first and last cells that touch the area, clamped so the closing grid line
    // column does not give an index of width. Example: p 6, g 1, area x 13..30 gives cells 2..5.
    const int x0 = std::max(0, (area.left() - g) / p), y0 = std::max(0, (area.top() - g) / p);
    const int x1 = std::min(picture_->width() - 1, area.right() / p);
    const int y1 = std::min(picture_->height() - 1, area.bottom() / p);
    for (int y = y0; y <= y1; ++y) {
        // Runs of equal cells in a row are one fill when there are no grid lines between them.
        int x = x0;
        while (x <= x1) {
            const Rgb c = colours_.cellColour(picture_->pixel(x, y));
            int end = x + 1;
            if (g == 0)
                while (end <= x1 && colours_.cellColour(picture_->pixel(end, y)) == c)
                    ++end;
            const QColor colour = toColor(c);
            if (g == 0) {
                // Without a gap s equals p, so a run of n cells is one rectangle n * s wide.
                painter.fillRect(x * p, y * p, (end - x) * p, s, colour);
            } else {
                for (int cx = x; cx < end; ++cx)
                    painter.fillRect(g + cx * p, g + y * p, s, s, colour);
            }
            x = end;
        }
    }
}

void PixelGridView::mousePressEvent(QMouseEvent* event) {
    if (!hasGrid()) return;
    const QPoint position = event->position().toPoint();
    const QPoint pixel = pixelAt(position);
    // Kept so that the next move can report every pixel from here to where the mouse goes.
    lastPixel_ = pixel;
    emit pressed(pixel, position, event->button(), event->modifiers());
}

void PixelGridView::mouseMoveEvent(QMouseEvent* event) {
    if (!hasGrid()) return;
    const QPoint pixel = pixelAt(event->position().toPoint());
    if (pixel == lastPixel_) return;
    const QPoint from = lastPixel_;
    lastPixel_ = pixel;
    emit hovered(pixel);
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
    // While lastPixel_ still holds its start value (-1, -1), there is no earlier pixel to draw a
    // line from, so only the new one is reported.
    if (from.x() < 0 && from.y() < 0) {
        emit dragged(pixel, event->buttons(), event->modifiers());
        return;
    }
    // The line walk's first point is skipped because `from` was already reported by the press or
    // the previous move, so each pixel is reported once.
    bool first = true;
    forEachLinePoint(from.x(), from.y(), pixel.x(), pixel.y(), [&](int x, int y) {
        if (!std::exchange(first, false)) emit dragged(QPoint(x, y), event->buttons(), event->modifiers());
    });
}

void PixelGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (!hasGrid()) return;
    // Releasing any other button emits nothing.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) emit released(event->button());
}

} // namespace dotwerk
