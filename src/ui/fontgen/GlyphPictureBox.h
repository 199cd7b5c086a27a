// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <QWidget>

#include <functional>

namespace dotwerk {

// A glyph picture shown at its own size, with the "copy" / "paste" context menu: the preview box
// (one pixel of frame around the glyph) and each entry of the strip (no frame).
class GlyphPictureBox : public QWidget {
    Q_OBJECT
  public:
    GlyphPictureBox(int frame, QWidget* parent = nullptr);

    void setPicture(const Picture& picture);
    // Shows a picture kept elsewhere (a strip entry shows the strip's own glyph): nothing is copied,
    // the picture is read when the box is painted; pictureChanged() after it changes.
    void showPicture(std::function<const Picture&()> source);
    void pictureChanged();
    const Picture& picture() const { return source_ ? source_() : picture_; }
    // The box's area as the paste rules see it: the picture plus the frame on each side.
    QSize area() const { return size(); }

  signals:
    void clicked();
    void copyRequested();
    void pasteRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    int frame_;
    Picture picture_;
    std::function<const Picture&()> source_;
};

} // namespace dotwerk
