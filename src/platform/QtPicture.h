#pragma once

#include "core/shell/Picture.h"
#include "core/shell/PictureCheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <filesystem>
#include <string>

namespace dotwerk {

QImage toQImage(const Picture& picture);
Picture fromQImage(const QImage& image);

// Decodes BMP, JPEG, PNG, GIF (first frame) and ICO into a 24-bit picture. Throws DotwerkError with
// a clear message when the file cannot be read: missing, a folder or no regular file (checked before
// it is opened, so a FIFO never blocks), cut short or damaged, or larger than the memory limit.
// The path is taken as bytes: a name that is no valid UTF-8 is still found.
Picture loadPictureFile(const std::filesystem::path& path);
Picture loadPictureFile(const QString& path);
// The checked bytes of a picture file, for decoders that read from memory. Throws as above.
QByteArray readPictureBytes(const std::filesystem::path& path);

// A picture file read and checked as above, with a decoder over its bytes whose declared size has
// passed the memory limit.
class PictureFileReader {
public:
    explicit PictureFileReader(const std::filesystem::path& path);
    PictureFileReader(const PictureFileReader&) = delete;
    PictureFileReader& operator=(const PictureFileReader&) = delete;
    QImageReader& reader() { return reader_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
};
// Writes a 24-bit BMP (whole file or nothing). Throws DotwerkError on failure.
void savePictureBmp(const Picture& picture, const std::filesystem::path& path);
void savePictureBmp(const Picture& picture, const QString& path);
// The bytes savePictureBmp writes.
std::string encodePictureBmp(const Picture& picture);
// Writes a PNG (whole file or nothing). Throws DotwerkError on failure.
void savePicturePng(const Picture& picture, const std::filesystem::path& path);
void savePicturePng(const Picture& picture, const QString& path);

} // namespace dotwerk
