// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace dotwerk {

// How a picture becomes black and white. `Level` is the plain level rule (convertToBlackWhite);
// the others dither, so that photos keep their shading on a 1-bit display. All go by luminance.
enum class DitherMethod { Level = 0, FloydSteinberg = 1, Atkinson = 2, Bayer4 = 3 };

// The luminance 0..255 of a colour (ITU-R BT.601 weights, rounded).
int luminance(Rgb colour);
// The threshold the dithering methods use for a level given as 0xBBGGRR: the level colour's luminance.
int levelThreshold(std::uint32_t levelBgr);

// Converts the picture in place to pure black and white, by luminance against levelThreshold: with
// `Level` a pixel turns white when its luminance is at least the threshold; the dithering methods
// make a flat area at the threshold half white, darker areas darker and lighter ones lighter.
void convertToMono(Picture& picture, std::uint32_t levelBgr, DitherMethod method);

// The command-line names "none", "fs", "atkinson", "bayer4"; nothing for any other text.
std::optional<DitherMethod> ditherMethodFromName(std::string_view name);

} // namespace dotwerk
