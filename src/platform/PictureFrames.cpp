/*
 * Reads a picture file's frames one after another through the reader of a PictureFileReader and
 * converts each to a Picture. Two limits apply while reading, a frame count and a total pixel
 * count over all frames; breaking either throws. A file from which no frame could be read throws
 * with the reader's own error text.
 */
#include "platform/PictureFrames.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"

#include <QImageReader>

namespace dotwerk {

namespace {
// 32 million pixels over all frames: far beyond any display animation, well within memory.
constexpr long long kMaxTotalPixels = 32LL * 1024 * 1024;
} // namespace

std::vector<Picture> loadPictureFrames(const QString& path, int maxFrames) {
    return loadPictureFrames(toPath(path), maxFrames);
}

std::vector<Picture> loadPictureFrames(const std::filesystem::path& path, int maxFrames) {
    PictureFileReader file(path);
    QImageReader& reader = file.reader();
    std::vector<Picture> frames;
    long long pixels = 0;
    for (;;) {
        const QImage image = reader.read();
        if (image.isNull()) break;
        // Checked before storing, so exactly maxFrames frames pass; only reading one more throws.
        if (int(frames.size()) >= maxFrames)
            throw DotwerkError("The picture " + displayPath(path) + " holds more than " + std::to_string(maxFrames) +
                               " frames");
        // The product is taken in 64 bits so large frames cannot overflow int.
        pixels += qint64(image.width()) * image.height();
        if (pixels > kMaxTotalPixels)
            throw DotwerkError("The frames of " + displayPath(path) + " are too large together to convert");
        frames.push_back(fromQImage(image));
        // A format without animation yields its first frame only.
        if (!reader.supportsAnimation()) break;
    }
    if (frames.empty())
        throw DotwerkError("Cannot read the picture " + displayPath(path) + ": " + reader.errorString().toStdString());
    return frames;
}

} // namespace dotwerk
