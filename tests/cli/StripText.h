// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/Rasteriser.h"

#include <string>

namespace dotwerk {

// A glyph strip as the walkers of the generated C print it: "code width", then the glyph's rows of
// '#' (ink) and '.'.
inline std::string stripText(const GlyphStrip& strip) {
    std::string text;
    for (const auto& g : strip) {
        text += std::to_string(int(g.code)) + " " + std::to_string(g.picture.width()) + "\n";
        for (int y = 0; y < g.picture.height(); ++y) {
            for (int x = 0; x < g.picture.width(); ++x) text += g.picture.pixel(x, y) == kWhite ? '.' : '#';
            text += '\n';
        }
    }
    return text;
}

} // namespace dotwerk
