// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rgb/RgbFormat.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace dotwerk {

// A picture opened for the RGB converter; RGB data files also bring their comment.
struct RgbSource {
    RgbPicture picture;
    std::optional<std::string> comment; // Windows-1250 bytes; only for .rg8 / .rg5
};

// The picture kinds the RGB converter opens, by the path's ending (any case).
bool isRgbSourcePath(const QString& path);

// Decodes by the path's ending: .bmp, .jpg/.jpeg, .png, .gif and .ico by the picture decoders,
// .rg8 and .rg5 as RGB data files. Throws DotwerkError for a file that cannot be read and for any
// other ending.
RgbSource loadRgbSource(const std::filesystem::path& path);
RgbSource loadRgbSource(const QString& path);

} // namespace dotwerk
