// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/BdfFont.h"
#include "core/zor/ZorFont.h"

#include <optional>
#include <utility>

namespace dotwerk::zor {

// A ZOR font from a BDF font, every bitmap as it is: the cell is the font's ascent and descent
// (widened to every glyph's reach), the baseline lies `descent` rows above the cell's bottom, the pen
// `originX` columns right of its left edge (for glyphs that reach left of the pen), and a character is
// originX + its advance wide (wider where its ink runs on). Every code of `range` (default: the
// font's codes that the set holds, first to last) takes the BDF glyph of the character the code
// stands for in `set` (default: the BDF's own set when all its codes fit a byte, otherwise
// Windows-1250); a glyph present in the BDF is `defined` even when blank. Throws DotwerkError when no
// code has a glyph or the cell runs beyond 64 pixels.
ZorFont zorFontFromBdf(const BdfFont& bdf, const CharacterSet* set = nullptr,
                       std::optional<std::pair<int, int>> range = std::nullopt);

// The defined characters as BDF 2.1 glyphs: each cropped to its ink, its advance the character's
// width less originX, its code the ZOR code in the font's set (CHARSET_REGISTRY / ENCODING say which;
// "unicode" is ISO10646-1).
BdfFont bdfFromZorFont(const ZorFont& font);

// The registry and encoding of a set: {"ISO8859", "5"}, {"KOI8", "R"}, {"microsoft", "cp1251"},
// {"ISO10646", "1"}.
std::pair<std::string, std::string> bdfRegistry(const CharacterSet& set);

} // namespace dotwerk::zor
