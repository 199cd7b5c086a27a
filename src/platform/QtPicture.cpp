#include "platform/QtPicture.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/PictureCheck.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QImageReader>

namespace dotwerk {

QImage toQImage(const Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xFF000000u | picture.pixel(x, y);
    }
    // 96 dpi, as the screens the pictures are made for; left alone, the resolution written into BMP
    // and PNG files would depend on whether the process started the GUI application.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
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
    // Decoders mostly give RGB888 or RGB32: read those rows directly, convert anything else first.
    const bool direct = source.format() == QImage::Format_RGB888 || source.format() == QImage::Format_RGB32;
    const QImage image = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    Picture picture(image.width(), image.height());
    Rgb* out = picture.pixels().data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        if (image.format() == QImage::Format_RGB888) {
            for (int x = 0; x < image.width(); ++x, line += 3)
                *out++ = rgb(line[0], line[1], line[2]);
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < image.width(); ++x)
                *out++ = px[x] & 0xFFFFFFu;
        }
    }
    return picture;
}

QByteArray readPictureBytes(const std::filesystem::path& path) {
    const std::string bytes = readPictureFileBytes(path);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

PictureFileReader::PictureFileReader(const std::filesystem::path& path)
    : bytes_(readPictureBytes(path)), buffer_(&bytes_), reader_(&buffer_) {
    buffer_.open(QIODevice::ReadOnly);
    // A picture larger than this is certainly no display picture; refuse it before decoding.
    // Set once: pictures may be read on several threads at a time.
    static const bool limited = (QImageReader::setAllocationLimit(512), true);
    (void)limited;
    const QSize size = reader_.size();
    if (size.isValid()) requirePictureMemory(size.width(), size.height());
}

Picture loadPictureFile(const std::filesystem::path& path) {
    PictureFileReader file(path);
    const QImage image = file.reader().read();
    if (image.isNull())
        throw DotwerkError("Cannot read the picture " + displayPath(path) + ": " +
                           file.reader().errorString().toStdString());
    return fromQImage(image);
}

Picture loadPictureFile(const QString& path) {
    return loadPictureFile(toPath(path));
}

namespace {
QByteArray encode(const Picture& picture, const char* format, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image = toQImage(picture);
    if (std::string_view(format) == "BMP") image = image.convertToFormat(QImage::Format_RGB888);
    if (picture.width() <= 0 || picture.height() <= 0)
        throw DotwerkError("Unable to write to " + path + " (the picture is empty: " + std::to_string(picture.width()) +
                           " x " + std::to_string(picture.height()) + " pixels)");
    if (!image.save(&buffer, format)) throw DotwerkError("Unable to write to " + path);
    return bytes;
}

void saveAs(const Picture& picture, const std::filesystem::path& path, const char* format) {
    const QByteArray bytes = encode(picture, format, displayPath(path));
    writeFileAtomically(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
} // namespace

std::string encodePictureBmp(const Picture& picture) {
    const QByteArray bytes = encode(picture, "BMP", "a BMP picture");
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void savePictureBmp(const Picture& picture, const std::filesystem::path& path) {
    saveAs(picture, path, "BMP");
}

void savePictureBmp(const Picture& picture, const QString& path) {
    saveAs(picture, toPath(path), "BMP");
}

void savePicturePng(const Picture& picture, const std::filesystem::path& path) {
    saveAs(picture, path, "PNG");
}

void savePicturePng(const Picture& picture, const QString& path) {
    saveAs(picture, toPath(path), "PNG");
}

} // namespace dotwerk
