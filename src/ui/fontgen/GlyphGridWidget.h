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

    // Rebuilds the grid from a glyph: black pixels are ink, everything else background.
    void setGlyph(const Picture& glyph);
    // Silver all over, no cells (the editor's reset).
    void clear();
    // The glyph as the grid shows it: black ink, white background.
    Picture glyph() const;

  signals:
    // The edit timer fired after a stroke: the grid holds a changed glyph.
    void edited();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void paintCell(int gridX, int gridY, bool ink);
    void timerFired();

    Picture cells_; // one pixel per cell, black or white
    bool silverOnly_ = true;
    QTimer editTimer_;
};

} // namespace dotwerk
