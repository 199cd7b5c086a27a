#pragma once

#include "core/shell/Picture.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace dotwerk {

// Every frame of an animated picture (GIF), each the whole canvas as it shows at that moment; a
// still picture gives one frame. Throws DotwerkError when the file cannot be read, or when it holds
// more than maxFrames frames or more pixels than a display animation could use.
std::vector<Picture> loadPictureFrames(const std::filesystem::path& path, int maxFrames = 1000);
std::vector<Picture> loadPictureFrames(const QString& path, int maxFrames = 1000);

} // namespace dotwerk
