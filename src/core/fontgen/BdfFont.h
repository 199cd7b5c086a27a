// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"
#include "core/shell/CharacterSet.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk {

// A bitmap font in the Glyph Bitmap Distribution Format (BDF 2.1), as pixel-font tools exchange it.
// Coordinates are BDF's: y grows upwards from the baseline.
struct BdfGlyph {
    std::string name;        // STARTCHAR
    long encoding = -1;      // ENCODING; -1: the glyph has no code
    int swidth = 0;          // SWIDTH x
    int dwidth = 0;          // DWIDTH x: the pen's advance in pixels
    int width = 0;           // BBX
    int height = 0;
    int xoff = 0; // the bitmap's lower-left corner, from the pen on the baseline
    int yoff = 0;
    std::vector<std::uint8_t> bits; // width x height, row by row from the top, 1 = ink

    bool ink(int x, int y) const { return bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
    friend bool operator==(const BdfGlyph&, const BdfGlyph&) = default;
};

struct BdfFont {
    std::string name;       // FONT (an XLFD name, or any word)
    int pointSize = 0;      // SIZE
    int xres = 75;
    int yres = 75;
    int boxWidth = 0;       // FONTBOUNDINGBOX
    int boxHeight = 0;
    int boxX = 0;
    int boxY = 0;
    // The properties, in file order, each value as it stands (a string keeps its quotes).
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<BdfGlyph> glyphs; // in file order

    // A property's value: a string without its quotes, a number as written; empty when absent.
    std::string property(std::string_view key) const;
    void setProperty(const std::string& key, const std::string& value); // value as written
    // FONT_ASCENT and FONT_DESCENT, or the bounding box's reach above and below the baseline.
    int ascent() const;
    int descent() const;
    // The set of the codes: CHARSET_REGISTRY and CHARSET_ENCODING ("ISO10646-1" is Unicode,
    // "ISO8859-5", "KOI8-R", "microsoft-cp1251" ...); Unicode for a font that names none it knows.
    const CharacterSet& characterSet() const;
    friend bool operator==(const BdfFont&, const BdfFont&) = default;
};

// Reads BDF text. Throws DotwerkError naming the line of what it cannot take (a missing field, a
// bitmap row that is no hexadecimal, a glyph larger than 1024 x 1024 pixels, more than 65536 glyphs).
BdfFont readBdf(std::string_view text);
// Writes BDF 2.1: the fields above, CHARS counted, LF line ends, bitmaps as hexadecimal rows.
std::string writeBdf(const BdfFont& font);

// Draws a BDF font's bitmaps as they are (no scaling), for the rasteriser: the character cell is the
// font's ascent and descent, a character is found through the font's set, and one the font lacks is
// drawn as its DEFAULT_CHAR, or not at all.
class BdfRenderer : public TextRenderer {
  public:
    explicit BdfRenderer(BdfFont font);

    const BdfFont& font() const { return font_; }
    // The glyph drawing the character, or null.
    const BdfGlyph* glyphFor(char32_t c) const;

    void setFont(const FontChoice&) override {} // the file is the font: its one size and style
    void renderText(Picture& picture, int x, int y, std::u32string_view text) override;
    int textWidth(std::u32string_view text) override;
    int textHeight() override { return font_.ascent() + font_.descent(); }
    int ascent() override { return font_.ascent(); }
    std::optional<InkReach> inkReach(std::u32string_view text) override;

  private:
    BdfFont font_;
    const CharacterSet* set_;
    std::map<long, std::size_t> byCode_;
    const BdfGlyph* fallback_ = nullptr;
};

} // namespace dotwerk
