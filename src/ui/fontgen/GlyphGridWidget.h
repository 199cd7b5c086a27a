// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <QTimer>
#include <QWidget>

namespace dotwerk {

// The enlarged editing grid of the "Pixel Font Edit" window: one 10 x 10 cell per glyph pixel on
// silver lines. A mouse stroke changes cells at once; the edit timer (10 ms, not restarted while it
// runs) then hands the grid back as the new glyph.
class GlyphGridWidget : public QWidget {
    Q_OBJECT
  public:
    explicit GlyphGridWidget(QWidget* parent = nullptr);

    // Rebuilds the grid from a glyph: black pixels are ink, everything else background; with grey
    // levels (maxLevel above 1) each pixel shows its level of ink as a grey.
    void setGlyph(const Picture& glyph);
    // The highest level of ink (1: black and white) and the level the left button paints.
    void setInkLevels(int maxLevel);
    int maxInkLevel() const { return maxLevel_; }
    void setPaintLevel(int level);
    int paintLevel() const { return paintLevel_; }
    // Silver all over, no cells (the editor's reset).
    void clear();
    // The glyph as the grid shows it: black ink, white background.
    Picture glyph() const;
    // Hands a change still waiting for the edit timer over at once.
    void flush();

    // The cell size in screen pixels (10 at the start); the line between cells stays one pixel.
    int cellSize() const { return cell_; }
    int pitch() const { return cell_ + 1; }
    void setCellSize(int cell);
    // The largest cell size (1 to 40) at which a glyph of that size fits the area.
    static int fittingCellSize(QSize glyph, QSize area);

  signals:
    // The edit timer fired after a stroke: the grid holds a changed glyph.
    void edited();
    // A mouse button was let go: the stroke is complete (an undo step).
    void strokeEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Ctrl + wheel zooms the grid.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void paintCell(int gridX, int gridY, bool ink);
    void setCell(int cx, int cy, bool ink);
    Rgb cellColour(Rgb glyphPixel) const;
    void timerFired();

    Picture cells_; // one pixel per cell: black or white, or the grey of its level
    int maxLevel_ = 1;
    int paintLevel_ = 1;
    bool silverOnly_ = true;
    int cell_ = 10;
    QTimer editTimer_;
    QPoint lastCell_{-1, -1}; // the cell the stroke reached last
};

} // namespace dotwerk
