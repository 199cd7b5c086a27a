#pragma once

#include "core/shell/Picture.h"
#include "core/zor/ZorImport.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk::cli {

// The commands read and write pictures, and render text, through these. The full program does it
// with the GUI libraries (every picture format, fonts). The quick front that starts most commands
// links none of them: it reads plain PNGs and RGB data files itself and throws FullProgramNeeded
// for anything else, always before a command has written anything, so that the front can hand the
// whole command line over to the full program.
struct FullProgramNeeded {};

using PictureSize = std::optional<std::pair<int, int>>;

// BMP, JPEG, PNG, GIF (first frame) and ICO; with `stretchTo`, stretched to that width and height as
// stretchPicture does it. Throws DotwerkError naming what is wrong.
Picture readPicture(const std::string& path, PictureSize stretchTo = std::nullopt);
// As the RGB converter opens them, by the ending: pictures and .rg8 / .rg5 data files.
Picture readRgbInput(const std::string& path, PictureSize stretchTo = std::nullopt);
// Every frame of an animated picture (one for a still picture).
std::vector<Picture> readPictureFrames(const std::string& path, int maxFrames = 1000);
std::string encodeBmp(const Picture& picture);
// Writes a PNG (the whole file or nothing).
void writePng(const Picture& picture, const std::string& path);

} // namespace dotwerk::cli
