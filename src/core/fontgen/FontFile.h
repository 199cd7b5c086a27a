// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/BdfFont.h"
#include "core/fontgen/TextRenderer.h"
#include "core/shell/CharacterSet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// A font given by its path (--font-file, "open font file..."): a BDF, read here and drawn as it is,
// or any file FreeType reads (TrueType, OpenType, PCF, .pcf.gz).
struct FontFile {
    std::string path;
    std::string family;          // UTF-8: the font's family name, else the file's name without extension
    std::optional<BdfFont> bdf;  // a BDF font
    std::vector<int> strikes;    // the pixel sizes of a FreeType font of bitmaps only
    // The size a font of bitmaps is drawn at when none is asked for; 0 for outlines.
    int ownPixels() const;
};
// Throws DotwerkError naming the file and why it cannot be a font.
FontFile openFontFile(const std::string& path);
// The renderer of the file at the choice's size (a BDF keeps its own).
std::unique_ptr<TextRenderer> fontFileRenderer(const FontFile& file, const FontChoice& choice);

// --merge FONT:RANGES: the font before the last ':' (a path may hold one), the characters of the
// ranges (codes as --range takes them) after it. Throws DotwerkError saying what is wrong.
struct FontMerge {
    std::string font; // UTF-8: a font file's path or an installed family
    std::u32string characters;
};
FontMerge parseFontMerge(std::string_view value, const CharacterSet& set);

// A BDF draws nothing for a character it lacks: throws DotwerkError naming the codes of the list
// the file has no glyph for (the characters of `merged` come from another font).
void requireBdfGlyphs(const FontFile& file, const CodeList& codes, const CharacterSet& set,
                      std::u32string_view merged = {});

} // namespace dotwerk
