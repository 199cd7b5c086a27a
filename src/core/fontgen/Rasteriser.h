// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"
#include "core/shell/CharacterSet.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Grey glyphs: 1, 2, 4 or 8 bits a pixel, levels 0 (no ink) to 2^bits - 1 (full ink), linear in the
// coverage. In a glyph picture a level is a grey: black full ink, white none.
bool isBitsPerPixel(int bits);
inline int maxInkLevel(int bitsPerPixel) { return (1 << bitsPerPixel) - 1; }
Rgb inkLevelColour(int level, int maxLevel);
// The level of a picture's pixel, by its luminance: the inverse of inkLevelColour.
int inkLevelOf(Rgb colour, int maxLevel);

// A first ink column / row and one more than the last one.
struct InkSpan {
    int first = 0;
    int end = 0;
    friend bool operator==(const InkSpan&, const InkSpan&) = default;
};

// Ink is any pixel that is not pure white. The right edge is searched from column
// startWidth + left + 60 down to 0; a start beyond the picture counts as ink there.
// No ink at all gives columns 1 to 9.
InkSpan findInkColumns(const Picture& picture, int startWidth);
// The bottom is searched from row startRow + 3 up to 0. No ink at all gives rows 1 to 2.
InkSpan findInkRows(const Picture& picture, int startRow);

// The common vertical extent of the font's ink; every glyph of a run is this high.
struct Band {
    int top = 0;
    int bottom = 0;
    int glyphHeight() const { return bottom - top; }
    friend bool operator==(const Band&, const Band&) = default;
};

// One generated glyph: box width x glyph height, black ink on white, and its code.
struct GlyphRaster {
    Picture picture;
    CharCode code = 0;
};
using GlyphStrip = std::vector<GlyphRaster>;

// The Davud Ezev Azodovudo's cell ("import to:"): replaces the ink scans' bottom and right edges.
struct ImportCell {
    int width = 0;
    int height = 0;
};

struct RasterOptions {
    int widthMode = 0; // 0 "Fixed", anything else "Tighest"
    std::optional<ImportCell> importCell;
    // What each code of the character list draws.
    const CharacterSet* charset = &cp1250Set();
};

// The characters the codes draw, in the options' character set.
std::u32string drawnText(const CodeList& codes, const RasterOptions& options);

// The band of the whole character list drawn in one line. The renderer's font must be set.
Band measureBand(TextRenderer& renderer, const CodeList& codes, const RasterOptions& options = {});

// The box rules of the rasteriser. Each character is rendered once into a small picture of its own;
// the scans behave as if it had been drawn into the full rendering picture of the whole text
// (text width + 100 wide), including that picture's right edge.
class GlyphMeasurer {
  public:
    // `text` is the whole text of the character box: its width sets the rendering picture's width.
    GlyphMeasurer(TextRenderer& renderer, std::u32string_view text, const CodeList& codes, RasterOptions options);

    struct Box {
        int left = 0; // ink columns of the padded drawing
        int right = 0;
        int pad = 0;
        int extra = 0;
        int x() const { return left - pad; }
        int width() const { return right + pad + extra - (left - pad); }
    };

    Box box(CharCode code);
    // The glyph picture: the box of the rendering, rows band.top to band.bottom.
    Picture glyph(CharCode code, const Band& band);
    // The same pixels, one byte each (1 = ink), in storage the measurer keeps: valid until the next call.
    MonoBitmap glyphBits(CharCode code, const Band& band);

  private:
    struct Rendering {
        // The character alone, cut to its ink columns and to the rows that can hold ink, from
        // `inkTop` on (rows of the full picture); pen at column `origin`. Its bytes are the levels
        // of ink of a smoothed font (0 none), 1 for ink otherwise.
        BitImage ink;
        int inkTop = 0;
        int origin = 0;
        int advance = 0;
        std::vector<int> inkColumns; // columns of `ink` holding ink, ascending
    };
    const Rendering& rendering(CharCode code);
    InkSpan inkColumns(const Rendering& r, int drawX) const;
    int inkWidth(CharCode code);
    // Cuts the glyph: start(width, height) first, then row(y, xBegin, xEnd, bits) for each row that
    // can hold ink, bits[x - xBegin] being 1 where output column x is ink.
    template <class Start, class Row>
    void cutGlyph(CharCode code, const Band& band, Start start, Row row);

    TextRenderer& renderer_;
    CodeList codes_;
    RasterOptions options_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::optional<int> maxInkWidth_;
    std::map<CharCode, Rendering> cache_;
    InkMap scratch_; // reused for every rendering: fresh storage costs more than drawing
    std::vector<std::uint8_t> glyphBits_;
};

// One glyph per character of the list, in list order. The renderer's font must be set.
GlyphStrip rasteriseGlyphs(TextRenderer& renderer, std::u32string_view text, const CodeList& codes,
                           const Band& band, const RasterOptions& options);

// The box width of every character of the list, as the rasteriser would cut it now (no pictures).
std::vector<int> measureGlyphWidths(TextRenderer& renderer, std::u32string_view text, const CodeList& codes,
                                    const RasterOptions& options);

} // namespace dotwerk
