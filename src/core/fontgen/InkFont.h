// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dotwerk {

// How a font's tables are laid out.
enum class FontLayout {
    Table,   // FONT_INFO: a bitmap array, descriptors for every code from the first to the last
    Compact, // one byte array, glyphs cropped to their ink, bits without padding (CompactFont.h)
    Gfx,     // Adafruit GFX's GFXfont header (GfxFont.h)
};

// A font as the layouts that crop glyphs to their ink take it (the compact layout, Adafruit GFX):
// each glyph its ink box within the glyph's box, and what it takes to place it.
struct InkGlyph {
    std::uint32_t code = 0;
    int advance = 0; // the glyph box's width, as the table layouts record it; the interspace comes on top
    int x = 0;       // the ink box's left column within the glyph box
    int y = 0;       // its top row within the line (row 0 is the glyph box's top)
    int width = 0;   // 0 x 0 for a glyph without ink
    int height = 0;
    std::vector<std::uint8_t> levels; // width x height, row by row: 0 no ink, else the level of ink
};

struct InkFont {
    std::vector<InkGlyph> glyphs; // ascending codes, each once
    int lineHeight = 0;           // rows of the glyph box (heightPixels of a FONT_INFO)
    int baseline = 0;             // rows from the glyph box's top to the baseline
    int downSpace = 0;
    int interspace = 0;
    int space = 0;
    int bitsPerPixel = 1;
};

// The glyph cut to its ink: `at(x, y)` gives the level of each pixel of the width x height glyph box.
template <class Level>
InkGlyph cropToInk(std::uint32_t code, int advance, int width, int height, Level at) {
    InkGlyph g;
    g.code = code;
    g.advance = advance;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return g;
    g.x = left, g.y = top, g.width = right - left + 1, g.height = bottom - top + 1;
    g.levels.reserve(std::size_t(g.width) * std::size_t(g.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            g.levels.push_back(std::uint8_t(at(x, y)));
    return g;
}

// The character's comment text in the generated sources: its own character where it prints
// (Windows-1250), else a blank.
std::string glyphCommentChar(std::uint32_t code);

} // namespace dotwerk
