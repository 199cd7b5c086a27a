// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/GlyphGridWidget.h"

#include "core/shell/LinePoints.h"

#include "core/fontgen/GlyphEditing.h"
#include "core/fontgen/Rasteriser.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace dotwerk {

namespace {
// Fills every exposed area before the cells are painted, so the one-pixel gaps left between cells
// show as grid lines; after clear() it is all that shows.
const QColor kSilver(192, 192, 192);
}

GlyphGridWidget::GlyphGridWidget(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole exposed rectangle itself, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    editTimer_.setSingleShot(true);
    // Single shot: edited() comes once, 10 ms after the first cell that changed while the timer
    // was idle, however many cells follow in that time.
    editTimer_.setInterval(10);
    connect(&editTimer_, &QTimer::timeout, this, &GlyphGridWidget::timerFired);
    // There is nothing to show until setGlyph sizes the widget to its cells.
    setFixedSize(1, 1);
}

void GlyphGridWidget::setGlyph(const Picture& glyph) {
    cells_ = Picture(glyph.width(), glyph.height(), kWhite);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) cells_.setPixel(x, y, cellColour(glyph.pixel(x, y)));
    silverOnly_ = false;
    // Each cell takes one pitch, plus one closing line: a glyph 8 pixels wide at cell size 10
    // gives 8 * 11 + 1 = 89 screen pixels.
    setFixedSize(cells_.width() * pitch() + 1, cells_.height() * pitch() + 1);
    update();
}

Rgb GlyphGridWidget::cellColour(Rgb glyphPixel) const {
    // With a single level, any pixel that isGlyphInk accepts becomes black and every other pixel
    // becomes white.
    if (maxLevel_ <= 1) return isGlyphInk(glyphPixel) ? kBlack : kWhite;
    return inkLevelColour(inkLevelOf(glyphPixel, maxLevel_), maxLevel_);
}

void GlyphGridWidget::setInkLevels(int maxLevel) {
    maxLevel_ = std::max(1, maxLevel);
    // Each change of levels makes the left button paint full ink again.
    paintLevel_ = maxLevel_;
}

void GlyphGridWidget::setPaintLevel(int level) {
    paintLevel_ = std::clamp(level, 1, maxLevel_);
}

void GlyphGridWidget::setCellSize(int cell) {
    cell = std::clamp(cell, 1, 40);
    // An unchanged size returns before any resize or repaint.
    if (cell == cell_) return;
    cell_ = cell;
    // While cleared, the widget keeps its size; setGlyph sizes it again.
    if (!silverOnly_ && !cells_.isEmpty()) setFixedSize(cells_.width() * pitch() + 1, cells_.height() * pitch() + 1);
    update();
}

int GlyphGridWidget::fittingCellSize(QSize glyph, QSize area) {
    // A glyph with no width or height would divide by zero below, so it gets the default cell
    // size.
    if (glyph.isEmpty()) return kGridCell;
    // (area - 1) / glyph width is the largest pitch that fits, and one less is the cell: width 8
    // in 300 pixels gives 299 / 8 - 1 = 36, and 8 * 37 + 1 = 297 fits.
    const int byWidth = (area.width() - 1) / glyph.width() - 1;
    const int byHeight = (area.height() - 1) / glyph.height() - 1;
    // The result is never below 1, so an area that is too small still gets one-pixel cells.
    return std::clamp(std::min(byWidth, byHeight), 1, 40);
}

void GlyphGridWidget::clear() {
    // The cells are kept, only hidden: glyph() still returns the last grid.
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
    const int p = pitch();
    // Pixel coordinates become cell indices: an exposed range of 0 to 54 with pitch 11 covers
    // cells 0 to 4, clipped to the grid.
    const int x0 = std::max(0, area.left() / p), y0 = std::max(0, area.top() / p);
    const int x1 = std::min(cells_.width() - 1, area.right() / p);
    const int y1 = std::min(cells_.height() - 1, area.bottom() / p);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            painter.fillRect(x * p + 1, y * p + 1, cell_, cell_, QColor(QRgb(cells_.pixel(x, y))));
}

void GlyphGridWidget::setCell(int cx, int cy, bool ink) {
    // The right button writes white and the left button the grey of the current paint level; the
    // timer is started only when it is idle.
    cells_.setPixel(cx, cy, ink ? inkLevelColour(paintLevel_, maxLevel_) : kWhite);
    update(cx * pitch() + 1, cy * pitch() + 1, cell_, cell_);
    if (!editTimer_.isActive()) editTimer_.start();
}

void GlyphGridWidget::paintCell(int gridX, int gridY, bool ink) {
    // A press on a grid line counts for the cell right of it or below it.
    const int cx = gridX / pitch(), cy = gridY / pitch();
    // Clicks below or to the right of the last cell, and any click after clear(), change nothing.
    if (silverOnly_ || !cells_.contains(cx, cy)) return;
    // Every cell on the way from the last one, however far the mouse went between two reports.
    const QPoint from = cells_.contains(lastCell_.x(), lastCell_.y()) ? lastCell_ : QPoint(cx, cy);
    lastCell_ = QPoint(cx, cy);
    forEachLinePoint(from.x(), from.y(), cx, cy, [&](int x, int y) { setCell(x, y, ink); });
}

void GlyphGridWidget::flush() {
    if (editTimer_.isActive()) timerFired();
}

void GlyphGridWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    lastCell_ = QPoint(-1, -1);
    // Negative coordinates are dropped, because integer division would round -5 / 11 to cell 0.
    if (p.x() < 0 || p.y() < 0) return;
    if (event->button() == Qt::LeftButton)
        paintCell(p.x(), p.y(), true);
    else if (event->button() == Qt::RightButton)
        paintCell(p.x(), p.y(), false);
}

void GlyphGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Moves that land on a grid line are skipped; the next move off the line still fills the cells
    // in between, because the line is drawn from lastCell_.
    if (p.x() < 0 || p.y() < 0 || p.x() % pitch() == 0 || p.y() % pitch() == 0) return;
    if (event->buttons() & Qt::LeftButton)
        paintCell(p.x(), p.y(), true);
    else if (event->buttons() & Qt::RightButton)
        paintCell(p.x(), p.y(), false);
}

void GlyphGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons neither end a stroke nor flush.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    lastCell_ = QPoint(-1, -1);
    // Flushing first lets edited() carry the last cells to the window before strokeEnded() makes
    // them an undo step.
    flush();
    emit strokeEnded();
}

void GlyphGridWidget::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // One wheel notch is 120 units; smaller deltas give 0 steps and no zoom.
    const int steps = event->angleDelta().y() / 120;
    // The step grows with the cell: a cell of 24 changes by 3 per notch, and any cell below 16 by
    // 1.
    if (steps != 0) setCellSize(cell_ + steps * std::max(1, cell_ / 8));
    event->accept();
}

void GlyphGridWidget::timerFired() {
    // The timer is stopped here because flush() calls this while the timer is still running, and a
    // later timeout would emit edited() a second time.
    editTimer_.stop();
    emit edited();
}

} // namespace dotwerk
