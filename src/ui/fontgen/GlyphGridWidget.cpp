#include "ui/fontgen/GlyphGridWidget.h"

#include "core/fontgen/GlyphEditing.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace dotwerk {

namespace {
const QColor kSilver(192, 192, 192);
}

GlyphGridWidget::GlyphGridWidget(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    editTimer_.setSingleShot(true);
    editTimer_.setInterval(10);
    connect(&editTimer_, &QTimer::timeout, this, &GlyphGridWidget::timerFired);
    setFixedSize(1, 1);
}

void GlyphGridWidget::setGlyph(const Picture& glyph) {
    cells_ = Picture(glyph.width(), glyph.height(), kWhite);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (isGlyphInk(glyph.pixel(x, y))) cells_.setPixel(x, y, kBlack);
    silverOnly_ = false;
    setFixedSize(cells_.width() * kGridPitch + 1, cells_.height() * kGridPitch + 1);
    update();
}

void GlyphGridWidget::clear() {
    silverOnly_ = true;
    update();
}

Picture GlyphGridWidget::glyph() const {
    return cells_;
}

void GlyphGridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, kSilver);
    if (silverOnly_ || cells_.isEmpty()) return;
    // Only the cells of the exposed area.
    const int x0 = std::max(0, area.left() / kGridPitch), y0 = std::max(0, area.top() / kGridPitch);
    const int x1 = std::min(cells_.width() - 1, area.right() / kGridPitch);
    const int y1 = std::min(cells_.height() - 1, area.bottom() / kGridPitch);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            painter.fillRect(x * kGridPitch + 1, y * kGridPitch + 1, kGridCell, kGridCell,
                             cells_.pixel(x, y) == kBlack ? Qt::black : Qt::white);
}

void GlyphGridWidget::paintCell(int gridX, int gridY, bool ink) {
    const int cx = gridCellOf(gridX), cy = gridCellOf(gridY);
    if (silverOnly_ || !cells_.contains(cx, cy)) return;
    cells_.setPixel(cx, cy, ink ? kBlack : kWhite);
    update(cx * kGridPitch + 1, cy * kGridPitch + 1, kGridCell, kGridCell);
    if (!editTimer_.isActive()) editTimer_.start();
}

void GlyphGridWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (p.x() < 0 || p.y() < 0) return;
    if (event->button() == Qt::LeftButton)
        paintCell(p.x(), p.y(), true);
    else if (event->button() == Qt::RightButton)
        paintCell(p.x(), p.y(), false);
}

void GlyphGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (p.x() < 0 || p.y() < 0 || isOnGridLine(p.x(), p.y())) return;
    if (event->buttons() & Qt::LeftButton)
        paintCell(p.x(), p.y(), true);
    else if (event->buttons() & Qt::RightButton)
        paintCell(p.x(), p.y(), false);
}

void GlyphGridWidget::timerFired() {
    editTimer_.stop();
    emit edited();
}

} // namespace dotwerk
