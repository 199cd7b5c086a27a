// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorFont.h"
#include "core/zor/ZorView.h"

#include <QWidget>

namespace dotwerk {

// The ZOR's enlarged editing grid: one cell of `gridSize` screen pixels per pixel of the editing image,
// drawn in the ZOR's colours. The mouse edits the model's editing image directly; a stroke repaints
// only the cells it touches.
class ZorGridWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ZorGridWidget(zor::ZorModel& model, QWidget* parent = nullptr);

    void setGridSize(int gridSize);
    int gridSize() const { return gridSize_; }
    void setColours(const zor::ZorColours& colours);
    // Takes the size of the editing image and repaints all of it.
    void refresh();
    // Shows a picture of its own instead of the editing image (the wait sign), until refresh().
    void showSign(const BitImage& sign, int cellSize, Rgb frame, Rgb background, Rgb ink);

  signals:
    // A mouse press is about to change the editing image.
    void strokeStarting();
    // The editing image changed; `final` is true at the release of the button.
    void edited(bool final);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const BitImage& shownImage() const;
    void updateCell(int c, int r);

    zor::ZorModel& model_;
    zor::ZorColours colours_;
    int gridSize_ = 25;
    int cellSize_ = 25; // the cell size of what is shown now
    bool signShown_ = false;
    BitImage sign_;
    Rgb signFrame_ = kBlack, signBackground_ = kWhite, signInk_ = kBlack;
    bool pressInsideCell_ = false; // the press was not on a grid line
    QPoint lastCell_{-1, -1};      // the cell the stroke reached last
};

// The small picture of the editing image at the preview's scale, centred on its backdrop.
class ZorPreviewWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ZorPreviewWidget(const zor::ZorModel& model, QWidget* parent = nullptr);
    void setScale(int scale);
    int scale() const { return scale_; }
    void setColours(Rgb background, Rgb ink);
    // The top-left corner of the preview picture in the widget.
    QPoint origin() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const zor::ZorModel& model_;
    int scale_ = 4;
    Rgb background_ = zor::ZorColours{}.previewBackground;
    Rgb ink_ = zor::ZorColours{}.previewInk;
};

// Paints an image as the grid pictures are drawn: frame colour first, then each cell's inner square.
void paintCellPicture(class QPainter& painter, const BitImage& image, int cellSize, QPoint origin, Rgb frame,
                      Rgb background, Rgb ink, const QRect& exposed);

} // namespace dotwerk
