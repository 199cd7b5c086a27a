// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPicture.h"

#include "platform/Paths.h"

namespace dotwerk {

// Every pixel gets full alpha; the Rgb value fills the low 24 bits of the QRgb, the same layout
// fromQImage reads back.
QImage toQImage(const Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The row offset is computed in size_t so width times row cannot overflow int.
        const Rgb* in = picture.pixels().data() + std::size_t(y) * std::size_t(picture.width());
        for (int x = 0; x < picture.width(); ++x) line[x] = 0xFF000000u | in[x];
    }
    return image;
}

Picture fromQImage(const QImage& source) {
    if (source.hasAlphaChannel()) {
        // Transparent parts are the paper the picture lies on, whatever colour a file keeps under them.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        Picture picture(image.width(), image.height());
        Rgb* out = picture.pixels().data();
        for (int y = 0; y < image.height(); ++y) {
            const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) *out++ = overPaper(px[x] & 0xFFFFFFu, qAlpha(px[x]));
        }
        return picture;
    }
    // Pictures drawn by the windows are mostly RGB888 or RGB32: read those rows directly, convert
    // anything else first.
    const bool direct = source.format() == QImage::Format_RGB888 || source.format() == QImage::Format_RGB32;
    // Only RGB888 and RGB32 are read as they are; any other format is converted to RGB32 first.
    const QImage image = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    Picture picture(image.width(), image.height());
    Rgb* out = picture.pixels().data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        if (image.format() == QImage::Format_RGB888) {
            // RGB888 keeps three bytes per pixel in the order red, green, blue.
            for (int x = 0; x < image.width(); ++x, line += 3) *out++ = rgb(line[0], line[1], line[2]);
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            // The alpha byte of RGB32 is dropped, leaving the colour bits.
            for (int x = 0; x < image.width(); ++x) *out++ = px[x] & 0xFFFFFFu;
        }
    }
    return picture;
}

Picture loadPictureFile(const std::filesystem::path& path) {
    return readPictureFile(path);
}

// Both loads go to readPictureFile; the QString form only converts its path.
Picture loadPictureFile(const QString& path) {
    return readPictureFile(toPath(path));
}

void savePictureBmp(const Picture& picture, const QString& path) {
    // Converts the path and hands over to the filesystem-path overload of the same name.
    dotwerk::savePictureBmp(picture, toPath(path));
}

void savePicturePng(const Picture& picture, const QString& path) {
    dotwerk::savePicturePng(picture, toPath(path));
}

} // namespace dotwerk
