// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/ZorWallpaper.h"

#include "core/shell/Error.h"
#include "platform/QtPicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace dotwerk {

ZorWallpaper::ZorWallpaper(QWidget* parent) : QWidget(parent), picture_(builtInPicture()) {
    setObjectName(QStringLiteral("imgWallpaper"));
    setAutoFillBackground(false);
}

// Fills a 320 x 240 image with a diagonal gradient from the top-left to the bottom-right corner,
// then draws one white dot at alpha 40 every 8 pixels from offset 4, which gives 40 columns by 30
// rows of dots.
QImage ZorWallpaper::builtInPicture() {
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0.0, QColor(36, 52, 84));
    gradient.setColorAt(1.0, QColor(98, 124, 160));
    painter.fillRect(image.rect(), gradient);
    // A raster of dots, like pixels of a small display.
    painter.setPen(QColor(255, 255, 255, 40));
    for (int y = 4; y < 240; y += 8)
        for (int x = 4; x < 320; x += 8)
            painter.drawPoint(x, y);
    return image;
}

void ZorWallpaper::setPictureVisible(bool visible) {
    visible_ = visible;
    update();
}

bool ZorWallpaper::loadPicture(const QString& path) {
    try {
        // If loading or converting throws DotwerkError, the assignment never happens, so picture_
        // keeps its previous image and no repaint is requested.
        picture_ = toQImage(loadPictureFile(path));
    } catch (const DotwerkError&) {
        return false;
    }
    update();
    return true;
}

void ZorWallpaper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture is stretched to the widget's whole rect without keeping its aspect ratio; when
    // hidden, the palette's window brush fills the area instead.
    if (visible_)
        painter.drawImage(rect(), picture_);
    else
        painter.fillRect(rect(), palette().window());
}

} // namespace dotwerk
