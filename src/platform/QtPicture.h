// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"
#include "core/shell/PictureFile.h"

#include <QImage>
#include <QString>

#include <filesystem>

namespace dotwerk {

// The windows' side of pictures: they are read and written by the core readers and writers
// (core/shell/PictureFile.h), the same as the command line's, and turned into a QImage once, to be
// shown.
QImage toQImage(const Picture& picture);
Picture fromQImage(const QImage& image);

// BMP, GIF (first frame), ICO, JPEG, PNG and WebP, by the file's content. Throws DotwerkError with
// the message the user sees. The path is taken as bytes: a name that is no valid UTF-8 is still found.
Picture loadPictureFile(const std::filesystem::path& path);
Picture loadPictureFile(const QString& path);
// Written whole or not at all. Throws DotwerkError on failure.
void savePictureBmp(const Picture& picture, const QString& path);
void savePicturePng(const Picture& picture, const QString& path);

} // namespace dotwerk
