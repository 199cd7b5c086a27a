// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PictureIo.h"
#include "cli/CliSupport.h"

#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"

#include <filesystem>
#include <fstream>

namespace dotwerk::cli {

// Each reader passes its path to noteInput before reading it.
Picture readPicture(const std::string& path, PictureSize stretchTo, const SizeCheck& checkSize) {
    noteInput(path);
    return readPictureFile(std::filesystem::path(path), stretchTo, checkSize);
}

Picture readRgbInput(const std::string& path, PictureSize stretchTo, const SizeCheck& checkSize) {
    noteInput(path);
    // A data file chosen by its ending is read whole, so the size check runs on the decoded size
    // after reading, before any stretch.
    if (path != "-" && rgbInputKind(path) == RgbInputKind::RgbData) {
        Picture picture = readRgbFile(std::filesystem::path(path)).picture;
        if (checkSize) checkSize(picture.width(), picture.height());
        if (stretchTo) stretchPicture(picture, stretchTo->first, stretchTo->second);
        return picture;
    }
    // Another ending that holds no picture gets the RGB converter's message.
    if (path != "-" && rgbInputKind(path) == RgbInputKind::Unknown && !inputProblem(path)) {
        std::ifstream file(path, std::ios::binary);
        char head[16] = {};
        file.read(head, sizeof head);
        if (file.gcount() > 0 && pictureFormatOf(std::string_view(head, std::size_t(file.gcount()))) == PictureFormat::Unknown)
            throw DotwerkError(unknownRgbInputMessage(std::filesystem::path(path)));
    }
    return readPicture(path, stretchTo, checkSize);
}

// The file is passed to noteInput before its frames are read; maxFrames is handed on to
// readPictureFileFrames.
std::vector<Picture> readPictureFrames(const std::string& path, int maxFrames) {
    noteInput(path);
    return readPictureFileFrames(std::filesystem::path(path), maxFrames);
}

std::string encodeBmp(const Picture& picture) {
    return encodePictureBmp(picture);
}

void writePng(const Picture& picture, const std::string& path) {
    // The target path goes through checkOutputsAgainstInputs before anything is saved.
    checkOutputsAgainstInputs({path});
    savePicturePng(picture, std::filesystem::path(path));
}

} // namespace dotwerk::cli
