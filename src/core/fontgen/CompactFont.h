// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/InkFont.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dotwerk {

// The compact layout: the whole font in one byte array, as small as the field's smallest tables.
// Each glyph is cropped to its ink and its pixels follow each other without padding; descriptors
// exist only for the characters the font has, their fields as many bits wide as the font needs;
// with RLE a glyph's pixels are run lengths where that is shorter. docs/formats.md describes the
// bytes; the fields in order:
//
//   0  layout version (1)          1  bits a pixel (1, 2, 4, 8)    2  line height
//   3  baseline                    4  down space                   5  interspace
//   6  space                       7  range count R                8  glyph count G (2 bytes)
//   10 field bits: width, height, x, y, advance, offset (6 bytes)
//   16 field bases: width, height, x, y, advance (5 bytes)
//   21 RLE chunk bits: background runs, ink runs (0, 0: no glyph is RLE)
//   23 R ranges: first code (2 bytes), count (1 byte)
//   then G descriptors, bit-packed, then the glyph bits (both first bit in bit 7)
struct CompactFont {
    static constexpr int kHeadBytes = 23;
    static constexpr int kVersion = 1;
    std::vector<std::uint8_t> bytes;
    int rangeCount = 0;
    std::size_t descriptorsAt = 0; // byte offsets of the sections
    std::size_t bitsAt = 0;
    int rleGlyphs = 0; // glyphs stored as runs
};

// Throws DotwerkError for what the layout cannot hold: a glyph or advance beyond 255 pixels, codes
// above 65535, glyph bits beyond 16 Mbit, no glyph at all.
// `rle`: store a glyph's 1-bit pixels as run lengths wherever that is shorter (1 bit a pixel only).
CompactFont buildCompactFont(const InkFont& font, bool rle);

// The C texts of a compact font: `symbol` names the array; the source includes `headerName`.
struct CompactTexts {
    std::string source;
    std::string header;
};
struct CompactTextInput {
    std::string symbol;
    std::string description;  // "DejaVu Sans 12pt", for the comments
    std::string headerName;   // as the #include line names it
    std::string includeBlock; // the profile's own lines on top, each ended by CR LF (may be empty), with
    std::string dataLine;     // "{filename}" and "{data}" filled as in the FONT_INFO files
};
CompactTexts compactFontTexts(const InkFont& font, const CompactFont& compact, const CompactTextInput& in);

} // namespace dotwerk
