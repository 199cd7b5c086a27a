#pragma once

#include "core/shell/Picture.h"

#include <QImage>
#include <QString>

#include <string>

namespace dotwerk {

QImage toQImage(const Picture& picture);
Picture fromQImage(const QImage& image);

// Decodes BMP, JPEG, PNG, GIF (first frame) and ICO into a 24-bit picture. Throws DotwerkError with
// a clear message when the file cannot be read.
Picture loadPictureFile(const QString& path);
// Writes a 24-bit BMP (whole file or nothing). Throws DotwerkError on failure.
void savePictureBmp(const Picture& picture, const QString& path);
// The bytes savePictureBmp writes.
std::string encodePictureBmp(const Picture& picture);
// Writes a PNG (whole file or nothing). Throws DotwerkError on failure.
void savePicturePng(const Picture& picture, const QString& path);

} // namespace dotwerk
