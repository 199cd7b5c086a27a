// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/ZorGridWidget.h"

#include "core/shell/LinePoints.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace dotwerk {

namespace {
// Builds a QColor from the red, green and blue parts of an Rgb value.
QColor qcolour(Rgb c) {
    return QColor(red(c), green(c), blue(c));
}
// Painting with the left button in a tall font updates the preview only at the release.
constexpr int kLivePreviewMaxHeight = 16;
} // namespace

// The exposed part of the picture is filled with the frame colour. Each cell's inner square,
// offset by 1 and g - 1 wide, is then drawn over it, which leaves one-pixel frame lines between
// cells. Only cells that touch the exposed area are drawn.
void paintCellPicture(QPainter& painter, const BitImage& image, int g, QPoint origin, Rgb frame, Rgb background,
                      Rgb ink, const QRect& exposed) {
    const QRect whole(origin, QSize(zor::gridExtent(image.width(), g), zor::gridExtent(image.height(), g)));
    const QRect area = whole.intersected(exposed);
    if (area.isEmpty()) return;
    painter.fillRect(area, qcolour(frame));
    // A cell of one pixel or less has no inner square, so only the frame colour shows.
    if (g <= 1) return;
    // The cell span comes from the exposed area and is clamped to the image. For example, with g =
    // 25 and area.left() - origin.x() = 60, drawing starts at column 2.
    const int c0 = std::max(0, (area.left() - origin.x()) / g);
    const int c1 = std::min(image.width() - 1, (area.right() - origin.x()) / g);
    const int r0 = std::max(0, (area.top() - origin.y()) / g);
    const int r1 = std::min(image.height() - 1, (area.bottom() - origin.y()) / g);
    const QColor inkColour = qcolour(ink), backColour = qcolour(background);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            painter.fillRect(origin.x() + g * c + 1, origin.y() + g * r + 1, g - 1, g - 1,
                             image.pixel(c, r) ? inkColour : backColour);
}

ZorGridWidget::ZorGridWidget(zor::ZorModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("imgEdit"));
    // Every paint covers the exposed area completely, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Alt + click is taken by many window managers for moving windows: Shift does the same here.
    setToolTip(QStringLiteral("Left click: set pixel, Right click: clear pixel\n"
                              "Ctrl + click: set or clear the full column\n"
                              "Alt + click or Shift + click: set or clear the full row"));
    refresh();
}

void ZorGridWidget::setGridSize(int gridSize) {
    // For example, a request of 3 gives 6 and one of 200 gives 100.
    gridSize_ = std::clamp(gridSize, 6, 100);
    refresh();
}

void ZorGridWidget::setColours(const zor::ZorColours& colours) {
    colours_ = colours;
    update();
}

const BitImage& ZorGridWidget::shownImage() const {
    return signShown_ ? sign_ : model_.editImage();
}

void ZorGridWidget::refresh() {
    // Drops any sign shown and goes back to the user's grid size.
    signShown_ = false;
    cellSize_ = gridSize_;
    const BitImage& image = model_.editImage();
    // The widget is exactly as large as the grid, so mouse positions map straight to cells.
    setFixedSize(zor::gridExtent(image.width(), cellSize_), zor::gridExtent(image.height(), cellSize_));
    update();
}

void ZorGridWidget::showSign(const BitImage& sign, int cellSize, Rgb frame, Rgb background, Rgb ink) {
    sign_ = sign;
    signShown_ = true;
    cellSize_ = cellSize;
    signFrame_ = frame;
    signBackground_ = background;
    signInk_ = ink;
    setFixedSize(zor::gridExtent(sign.width(), cellSize), zor::gridExtent(sign.height(), cellSize));
    update();
}

void ZorGridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (signShown_)
        paintCellPicture(painter, sign_, cellSize_, QPoint(0, 0), signFrame_, signBackground_, signInk_,
                         event->rect());
    else
        paintCellPicture(painter, model_.editImage(), cellSize_, QPoint(0, 0), colours_.frame,
                         colours_.background, colours_.pixel, event->rect());
}

void ZorGridWidget::updateCell(int c, int r) {
    // One extra pixel each way takes in the frame line the cell shares with its right and lower
    // neighbours.
    update(QRect(c * cellSize_, r * cellSize_, cellSize_ + 1, cellSize_ + 1));
}

void ZorGridWidget::mousePressEvent(QMouseEvent* event) {
    // While a sign is shown, or with no font, the mouse edits nothing.
    if (signShown_ || !model_.hasFont()) return;
    const int g = cellSize_;
    const QPoint p = event->position().toPoint();
    const int c = p.x() / g, r = p.y() / g;
    // Offset 0 inside a cell is its frame line. For example, with g = 25, x = 50 gives 50 % 25 =
    // 0, so the press is on a line and a later left drag paints nothing.
    pressInsideCell_ = p.x() % g + 1 > 1 && p.y() % g + 1 > 1;
    lastCell_ = QPoint(c, r);
    // Sent before any change, so listeners still see the image as it was before the stroke.
    emit strokeStarting();
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    const auto mods = event->modifiers();
    const int w = model_.editImage().width(), h = model_.editImage().height();
    // Ctrl is tested first, so Ctrl+Shift acts on the column.
    if ((left || right) && (mods & Qt::ControlModifier)) {
        model_.setColumn(c, left);
        update(QRect(c * g, 0, g + 1, zor::gridExtent(h, g)));
    } else if ((left || right) && (mods & (Qt::AltModifier | Qt::ShiftModifier))) {
        model_.setRow(r, left);
        update(QRect(0, r * g, zor::gridExtent(w, g), g + 1));
    } else if (left || right) {
        model_.setPixel(c, r, left);
        updateCell(c, r);
    } else {
        model_.setPixel(-1, -1, false); // any press counts as a change of the character
    }
    emit edited(false);
}

void ZorGridWidget::mouseMoveEvent(QMouseEvent* event) {
    if (signShown_ || !model_.hasFont()) return;
    const QPoint p = event->position().toPoint();
    // Integer division truncates toward zero, so without this test x = -5 would fall into column
    // 0.
    if (p.x() < 0 || p.y() < 0) return; // beyond the grid: no pixel
    const int c = p.x() / cellSize_, r = p.y() / cellSize_;
    if (!model_.editImage().contains(c, r)) return;
    const auto buttons = event->buttons();
    const bool ink = buttons & Qt::LeftButton;
    if (!ink && !(buttons & Qt::RightButton)) return;
    // A left drag that began on a frame line paints nothing; a right drag clears whatever the
    // start.
    if (ink && !pressInsideCell_) return;
    // Every cell on the way from the last one, however far the mouse went between two reports.
    const QPoint from = model_.editImage().contains(lastCell_.x(), lastCell_.y()) ? lastCell_ : QPoint(c, r);
    lastCell_ = QPoint(c, r);
    bool changed = false;
    forEachLinePoint(from.x(), from.y(), c, r, [&](int x, int y) {
        // Cells already in the wanted state are skipped, so a move over them reports no change.
        if (model_.editImage().pixel(x, y) == ink) return;
        model_.setPixel(x, y, ink);
        updateCell(x, y);
        changed = true;
    });
    // Clearing always reports. Painting reports only for fonts up to 16 rows tall; taller ones
    // wait for the final edited(true) at the release.
    if (changed && (!ink || model_.editImage().height() <= kLivePreviewMaxHeight)) emit edited(false);
}

void ZorGridWidget::mouseReleaseEvent(QMouseEvent*) {
    if (signShown_ || !model_.hasFont()) return;
    // Reported even when the press changed nothing.
    emit edited(true);
}

ZorPreviewWidget::ZorPreviewWidget(const zor::ZorModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("imgPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZorPreviewWidget::setScale(int scale) {
    // Scales below 1 become 1.
    scale_ = std::max(1, scale);
    update();
}

void ZorPreviewWidget::setColours(Rgb background, Rgb ink) {
    background_ = background;
    ink_ = ink;
    update();
}

QPoint ZorPreviewWidget::origin() const {
    const BitImage& image = model_.editImage();
    // Centres the picture. For example, a width of 100, scale 4 and image width 8 give x = 50 - 16
    // = 34.
    return QPoint(width() / 2 - scale_ * image.width() / 2, height() / 2 - scale_ * image.height() / 2);
}

void ZorPreviewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The backdrop is painted first, so with no font only the backdrop shows.
    painter.fillRect(event->rect(), qcolour(background_));
    if (!model_.hasFont()) return;
    paintCellPicture(painter, model_.editImage(), scale_, origin(), kBlack, background_, ink_, event->rect());
}

} // namespace dotwerk
