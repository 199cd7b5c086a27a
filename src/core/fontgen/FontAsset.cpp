// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontAsset.h"

namespace dotwerk {

namespace {

// Regular, and any value outside the four named ones, give "regular".
const char* styleName(FontStyle style) {
    switch (style) {
    case FontStyle::Bold: return "bold";
    case FontStyle::Italic: return "italic";
    case FontStyle::BoldItalic: return "bolditalic";
    case FontStyle::Regular: break;
    }
    return "regular";
}

} // namespace

// Options at their start values (regular style, cp1250, down space 1, horizontal packing, table
// layout, 1 bit a pixel) are left out, while chars, width, interspace and space are always
// written.
AssetOptions FontAsset::toOptions(bool ownSize) const {
    AssetOptions o;
    // A font file, when given, is written instead of the family name.
    if (!fontFile.empty())
        o.push_back({"font-file", fontFile});
    else
        o.push_back({"font", font});
    if (!ownSize) o.push_back({pixels ? "px" : "size", size});
    if (style != FontStyle::Regular) o.push_back({"style", styleName(style)});
    if (charset != "cp1250") o.push_back({"charset", charset});
    o.push_back({"chars", chars});
    if (!merge.empty()) o.push_back({"merge", merge});
    if (!profile.empty()) o.push_back({"profile", profile});
    o.push_back({"width", widthMode == 0 ? "fixed" : "tight"});
    o.push_back({"interspace", std::to_string(interspace)});
    o.push_back({"space", std::to_string(space)});
    if (downSpace != 1) o.push_back({"down-space", std::to_string(downSpace)});
    if (packing != GlyphPacking::Horizontal) o.push_back({"orientation", "vertical"});
    // Vertical pages write two options: the vertical orientation and a top bit of 0.
    if (packing == GlyphPacking::VerticalPages) o.push_back({"top-bit", "0"});
    if (layout == FontLayout::Compact) o.push_back({"layout", "compact"});
    // RLE is written only together with the compact layout.
    if (layout == FontLayout::Compact && rle) o.push_back({"rle", "true"});
    if (layout == FontLayout::Gfx) o.push_back({"format", "gfx"});
    if (bitsPerPixel != 1) o.push_back({"bpp", std::to_string(bitsPerPixel)});
    // The GFX format writes no out-c option.
    if (!outC.empty() && layout != FontLayout::Gfx) o.push_back({"out-c", outC});
    if (!outH.empty()) o.push_back({"out-h", outH});
    return o;
}

} // namespace dotwerk
