// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Position in the style list: regular ("brak"), bold ("pogrubienie"), italic ("kursywa"),
// bold italic ("kursywa+pogrubienie").
enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

FontStyle fontStyleFromIndex(int index); // anything unknown is regular

struct FontChoice {
    std::string name; // Windows-1250 bytes, as typed
    int sizePoints = 12;
    FontStyle style = FontStyle::Regular;
    // The size in pixels when above 0 (a size in pixels, or points with a fraction); sizePoints
    // at 96 dpi otherwise.
    int pixelSize = 0;
    // 1: drawn without smoothing, a pixel is ink or not. 2, 4, 8: smoothed, each pixel's coverage
    // quantised linearly to 2^bits - 1 levels of ink.
    int bitsPerPixel = 1;
};

// A rendering kept as one grey byte a pixel: 255 is white, anything else is ink. Four times smaller
// than a colour picture, which is what the ink scans of large sizes spend their time on. Rows start
// `stride` bytes apart, a multiple of four, so a renderer can paint straight into the bytes.
class InkMap {
  public:
    // Makes the map width x height and all white, keeping the storage when it is big enough.
    void reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* row(int y) const { return bytes_.data() + std::size_t(y) * std::size_t(stride_); }
    bool ink(int x, int y) const { return row(y)[x] != 255; }

  private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// What the rasteriser needs of a font renderer. Texts are Unicode characters: the rasteriser turns a
// font's codes into characters through its character set (CharacterSet.h).
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;

    virtual void setFont(const FontChoice& font) = 0;
    // Draws the text in black, without smoothing, with the top-left corner of its first character
    // cell at (x, y); pixels outside the picture are dropped.
    virtual void renderText(Picture& picture, int x, int y, std::u32string_view text) = 0;
    // The same drawing into a white map: exactly the pixels renderText would blacken become ink.
    // The default goes through a picture; a renderer may draw into the map directly.
    virtual void renderInk(InkMap& map, int x, int y, std::u32string_view text);
    // Which rows of a white width x height map that drawing would put ink in (rows[y] != 0); all a
    // band needs. The default draws into a map.
    virtual void inkRows(int width, int height, int x, int y, std::u32string_view text, std::vector<char>& rows);
    // Advance width of the text in pixels.
    virtual int textWidth(std::u32string_view text) = 0;
    // Height of the character cell (ascent + descent), the same for every text.
    virtual int textHeight() = 0;
    // Rows from the top of the character cell to the baseline; the cell's bottom unless the
    // renderer knows better.
    virtual int ascent() { return textHeight(); }

    // Columns, relative to the pen, between which all ink of the text lies ([left, right)), when the
    // renderer knows them; lets a glyph be rendered into a picture just big enough.
    struct InkReach {
        int left = 0;
        int right = 0;
    };
    virtual std::optional<InkReach> inkReach(std::u32string_view /*text*/) { return std::nullopt; }

    // The highest level of ink in characterInk: 1 for a font drawn without smoothing.
    virtual int maxInkLevel() { return 1; }

    // A character alone with the pen at (0, 0): the box of its ink relative to the pen and the top of
    // the character cell, and its width x height bytes (0 no ink, else its level, up to
    // maxInkLevel), valid until the font changes. Only
    // from a renderer whose renderInk of one character is exactly this box copied into the map, so
    // that the rasteriser may read it instead of scanning a drawing; nothing otherwise.
    struct CharacterInk {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        const std::uint8_t* ink = nullptr;
    };
    virtual std::optional<CharacterInk> characterInk(char32_t /*c*/) { return std::nullopt; }

    // The characters of the text are about to be rendered one by one: a renderer may get them all
    // ready at once.
    virtual void prepare(std::u32string_view /*text*/) {}
};

} // namespace dotwerk
