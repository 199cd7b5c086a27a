#pragma once

#include "core/shell/Picture.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace dotwerk {

// Decodes the plain kinds of PNG on its own, without the GUI libraries: grey or palette at 1, 2, 4
// or 8 bits and RGB at 8 bits, without transparency, interlaced or not. The pixels are exactly those
// the general picture decoder gives (grey levels spread evenly over 0-255, no gamma applied).
// Nothing for every other file, for a damaged one and for one larger than the memory limit allows:
// the general decoder reads those and says what is wrong.
std::optional<Picture> decodePlainPng(std::string_view bytes);

// The same, read from a file in pieces, and with `stretchTo` (width, height) stretched on the way as
// stretchPicture does it: neither the file nor the full-size picture is ever held whole. Nothing as
// well for a file that cannot be opened or is larger than 256 MB; the caller checks the path first.
std::optional<Picture> decodePlainPngFile(const std::filesystem::path& path,
                                          std::optional<std::pair<int, int>> stretchTo = std::nullopt);

} // namespace dotwerk
