// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/GlyphPictureBox.h"

#include "platform/QtPicture.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace dotwerk {

GlyphPictureBox::GlyphPictureBox(int frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    // Before any picture the box is only its frame: 2 x 2 for the preview, nothing for a strip
    // entry.
    setFixedSize(2 * frame_, 2 * frame_);
}

void GlyphPictureBox::setPicture(const Picture& picture) {
    // Clearing the source makes picture() return this copy.
    source_ = nullptr;
    picture_ = picture;
    pictureChanged();
}

void GlyphPictureBox::showPicture(std::function<const Picture&()> source) {
    // The box's own copy is emptied; from now on each paint reads the source.
    picture_ = Picture();
    source_ = std::move(source);
    pictureChanged();
}

void GlyphPictureBox::pictureChanged() {
    const Picture& shown = picture();
    // The fixed size follows the picture plus the frame on each side: 8 x 16 with a frame of 1
    // gives 10 x 18.
    setFixedSize(shown.width() + 2 * frame_, shown.height() + 2 * frame_);
    update();
}

void GlyphPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only a framed box paints white first; an unframed strip entry draws the picture alone.
    if (frame_ > 0) painter.fillRect(rect(), Qt::white);
    const Picture& shown = picture();
    if (!shown.isEmpty()) painter.drawImage(frame_, frame_, toQImage(shown));
}

void GlyphPictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
}

void GlyphPictureBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("copy"), this, &GlyphPictureBox::copyRequested);
    menu.addAction(QStringLiteral("paste"), this, &GlyphPictureBox::pasteRequested);
    menu.exec(event->globalPos());
}

} // namespace dotwerk
