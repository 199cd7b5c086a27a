// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/InkFont.h"

#include <string>

namespace dotwerk {

// Adafruit GFX's font format: one header that holds the glyph bits (each glyph cropped to its ink,
// row by row, first pixel in bit 7, from a new byte), a GFXglyph per code from the first to the
// last and the GFXfont record, with the types under the guard of the library's gfxfont.h, so that
// it compiles with and without the library. A blank the font lacks (code 32 when the characters
// start at 33) is added with the space width; each xAdvance is the glyph's advance plus the
// interspace, yAdvance the line height plus the down space, yOffset counts from the baseline.
struct GfxTextInput {
    std::string symbol;       // the GFXfont record; the arrays are symbol + "Bitmaps" and "Glyphs"
    std::string description;  // "DejaVu Sans 12pt", for the comments
    std::string headerName;   // the file's name, for its guard and its comment
    std::string includeBlock; // the profile's own lines on top (each ended by CR LF), may be empty
    std::string dataLine;
};

// Throws DotwerkError for what GFXfont cannot hold: grey glyphs, glyphs or advances beyond 255
// pixels, offsets beyond -128..127, more than 64 KB of bits, codes above 65535.
std::string gfxFontHeader(const InkFont& font, const GfxTextInput& in);

} // namespace dotwerk
