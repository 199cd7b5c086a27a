// The full program's pictures: the GUI libraries' decoders.

#include "cli/PictureIo.h"

#include "core/shell/PictureOps.h"
#include "platform/PictureFrames.h"
#include "platform/QtPicture.h"
#include "platform/rgb/RgbSource.h"

#include <filesystem>

namespace dotwerk::cli {

namespace {
// Stretches only when a target size was asked for; otherwise the picture comes back at its decoded
// size. Both single-picture readers below go through here.
Picture stretched(Picture picture, PictureSize stretchTo) {
    if (stretchTo) stretchPicture(picture, stretchTo->first, stretchTo->second);
    return picture;
}
} // namespace

// The decoders read the whole file first, and any stretch is then applied to the decoded picture.
Picture readPicture(const std::string& path, PictureSize stretchTo) {
    return stretched(loadPictureFile(std::filesystem::path(path)), stretchTo);
}

// Only the picture of what loadRgbSource returns is kept; as with readPicture, the stretch comes
// after it is fully loaded.
Picture readRgbInput(const std::string& path, PictureSize stretchTo) {
    return stretched(loadRgbSource(std::filesystem::path(path)).picture, stretchTo);
}

std::vector<Picture> readPictureFrames(const std::string& path, int maxFrames) {
    return loadPictureFrames(std::filesystem::path(path), maxFrames);
}

std::string encodeBmp(const Picture& picture) {
    return encodePictureBmp(picture);
}

void writePng(const Picture& picture, const std::string& path) {
    savePicturePng(picture, std::filesystem::path(path));
}

} // namespace dotwerk::cli
