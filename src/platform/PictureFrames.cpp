#include "platform/PictureFrames.h"

#include "core/shell/Error.h"
#include "platform/QtPicture.h"

#include <QImageReader>

namespace dotwerk {

namespace {
// 32 million pixels over all frames: far beyond any display animation, well within memory.
constexpr long long kMaxTotalPixels = 32LL * 1024 * 1024;
} // namespace

std::vector<Picture> loadPictureFrames(const QString& path, int maxFrames) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImageReader::setAllocationLimit(512);
    std::vector<Picture> frames;
    long long pixels = 0;
    for (;;) {
        const QImage image = reader.read();
        if (image.isNull()) break;
        if (int(frames.size()) >= maxFrames)
            throw DotwerkError("The picture " + path.toStdString() + " holds more than " + std::to_string(maxFrames) +
                               " frames");
        pixels += qint64(image.width()) * image.height();
        if (pixels > kMaxTotalPixels)
            throw DotwerkError("The frames of " + path.toStdString() + " are too large together to convert");
        frames.push_back(fromQImage(image));
        if (!reader.supportsAnimation()) break;
    }
    if (frames.empty())
        throw DotwerkError("Cannot read the picture " + path.toStdString() + ": " + reader.errorString().toStdString());
    return frames;
}

} // namespace dotwerk
