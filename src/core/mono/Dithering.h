// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace dotwerk {

// How a picture becomes black and white. `Level` is the plain level rule (convertToBlackWhite);
// the others dither by the pixel's luminance, so that photos keep their shading on a 1-bit display.
enum class DitherMethod { Level = 0, FloydSteinberg = 1, Atkinson = 2, Bayer4 = 3 };

// The luminance 0..255 of a colour (ITU-R BT.601 weights, rounded).
int luminance(Rgb colour);
// The threshold the dithering methods use for a level given as 0xBBGGRR: the level colour's luminance.
int levelThreshold(std::uint32_t levelBgr);

// Converts the picture in place to pure black and white. With `Level` a pixel turns white when its
// 0xBBGGRR value is at least the level; the dithering methods compare luminance with levelThreshold.
void convertToMono(Picture& picture, std::uint32_t levelBgr, DitherMethod method);

// The command-line names "none", "fs", "atkinson", "bayer4"; nothing for any other text.
std::optional<DitherMethod> ditherMethodFromName(std::string_view name);

} // namespace dotwerk
