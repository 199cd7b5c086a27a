// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/FileIo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// Looks at the structure of a BMP, GIF, JPEG or PNG file without decoding it and tells what is
// missing when the file was cut short (rows, blocks, its end marker). The decoders of these formats
// fill what is missing with black and report success, so a damaged picture would convert silently.
// Nothing when the file is whole, or of another format.
std::optional<std::string> pictureDamage(std::string_view bytes);

// The bytes of a picture file, checked before any decoder sees them. Throws DotwerkError with a clear
// message when the file cannot be read: missing, a folder or no regular file (checked before it is
// opened, so a FIFO never blocks), empty, cut short or damaged.
InputBytes readPictureFileBytes(const std::filesystem::path& path);
// Refuses a picture of width x height pixels that would take more memory than the limit to work on.
void requirePictureMemory(long long width, long long height);

} // namespace dotwerk
