// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/FontSource.h"
#include "core/shell/AssetOptions.h"

#include <string>

namespace dotwerk {

// The settings of a font run as the "Tekst" tab holds them, written as the options of
// `dotwerk-cli font` (and of a [font:NAME] manifest section) that make the same bytes.
struct FontAsset {
    std::string font;     // UTF-8: an installed family
    std::string fontFile; // a font file instead of the family
    std::string size = "12";
    bool pixels = false;  // the size is in pixels (--px), not points
    FontStyle style = FontStyle::Regular;
    std::string charset = "cp1250";
    std::string chars;    // UTF-8, line breaks left out
    std::string merge;    // "FONT:RANGES", or empty
    int widthMode = 0;    // 0 fixed, 1 tight
    int interspace = 3;
    int space = 2;
    int downSpace = 1;
    GlyphPacking packing = GlyphPacking::Horizontal;
    FontLayout layout = FontLayout::Table;
    bool rle = false;     // compact: glyphs as run lengths where that is shorter
    int bitsPerPixel = 1;
    std::string profile;  // the profile file, when its texts differ from the start values
    std::string outC, outH;

    // A font of bitmaps drawn at its own size takes no size option (`ownSize`).
    AssetOptions toOptions(bool ownSize = false) const;
};

} // namespace dotwerk
