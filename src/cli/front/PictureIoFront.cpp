// The quick front's pictures: plain PNGs and RGB data files; anything else goes to the full program.

#include "cli/PictureIo.h"

#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"
#include "core/shell/PngDecode.h"
#include "core/shell/Text.h"

#include <filesystem>

namespace dotwerk::cli {

Picture readPicture(const std::string& path, PictureSize stretchTo) {
    const std::string name = toLowerAscii(path);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) throw FullProgramNeeded{};
    // A path the full program would refuse gets the same message here. Whatever the decoder does not
    // take (another kind of PNG, a damaged or oversized file) goes to the full program, which reads
    // it again and says what is wrong.
    const std::filesystem::path file(path);
    if (const auto problem = inputProblem(file))
        throw DotwerkError("Cannot read the picture " + displayPath(file) + ": it " + *problem + ".");
    if (auto picture = decodePlainPngFile(file, stretchTo)) return std::move(*picture);
    throw FullProgramNeeded{};
}

Picture readRgbInput(const std::string& path, PictureSize stretchTo) {
    switch (rgbInputKind(path)) {
    case RgbInputKind::Picture:
        return readPicture(path, stretchTo);
    case RgbInputKind::RgbData: {
        Picture picture = readRgbFile(std::filesystem::path(path)).picture;
        if (stretchTo) stretchPicture(picture, stretchTo->first, stretchTo->second);
        return picture;
    }
    case RgbInputKind::Unknown:
        break;
    }
    throw FullProgramNeeded{};
}

std::vector<Picture> readPictureFrames(const std::string&, int) {
    throw FullProgramNeeded{};
}

std::string encodeBmp(const Picture&) {
    throw FullProgramNeeded{};
}

void writePng(const Picture&, const std::string&) {
    throw FullProgramNeeded{};
}

} // namespace dotwerk::cli
