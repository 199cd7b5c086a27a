// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"
#include "core/shell/Cp1250.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace dotwerk::test {

// A font of hand-drawn glyphs: '#' is ink, drawn with its top-left at the pen position plus an
// offset (which may be negative or lie beyond the advance). Characters without a glyph draw nothing
// and advance `defaultAdvance`.
class FakeRenderer : public TextRenderer {
  public:
    // advance moves the pen after the glyph, and offsetX shifts its ink horizontally. Rows may
    // differ in length: only '#' marks ink, and the longest row sets the glyph's ink width in
    // inkReach.
    struct Glyph {
        int advance = 0;
        int offsetX = 0;
        std::vector<std::string> rows;
    };

    // cellHeight is what textHeight reports, whatever the glyph rows hold.
    explicit FakeRenderer(int cellHeight = 12) : cellHeight_(cellHeight) {}

    // A Windows-1250 byte's character.
    void define(char c, Glyph glyph) { glyphs_[cp1250ToUnicode(static_cast<unsigned char>(c))] = std::move(glyph); }
    // Keyed directly by code point. Defining the same character again replaces its glyph.
    void define(char32_t c, Glyph glyph) { glyphs_[c] = std::move(glyph); }

    // Only records the choice in font_. Drawing and measuring ignore it.
    void setFont(const FontChoice& font) override { font_ = font; }
    // y is the top row of every glyph, since there is no baseline here. Pixels falling outside the
    // picture are skipped through contains, and renderCalls counts every call, including calls
    // with empty text.
    void renderText(Picture& picture, int x, int y, std::u32string_view text) override {
        ++renderCalls;
        int pen = x;
        for (const char32_t c : text) {
            const auto found = glyphs_.find(c);
            if (found == glyphs_.end()) {
                pen += defaultAdvance;
                continue;
            }
            const Glyph& g = found->second;
            for (int row = 0; row < int(g.rows.size()); ++row)
                for (int col = 0; col < int(g.rows[std::size_t(row)].size()); ++col)
                    if (g.rows[std::size_t(row)][std::size_t(col)] == '#' &&
                        picture.contains(pen + g.offsetX + col, y + row))
                        picture.setPixel(pen + g.offsetX + col, y + row, kBlack);
            pen += g.advance;
        }
    }
    // The width is the sum of the advances, never the ink extent, so a glyph drawn past its
    // advance does not widen the text.
    int textWidth(std::u32string_view text) override {
        int w = 0;
        for (const char32_t c : text) {
            const auto found = glyphs_.find(c);
            w += found == glyphs_.end() ? defaultAdvance : found->second.advance;
        }
        return w;
    }
    int textHeight() override { return cellHeight_; }
    // With reportReach false there is no reach at all. Otherwise the reach starts as {0,
    // textWidth}, so left never exceeds 0 and right is never less than the advance. Each glyph
    // then widens it by its ink: offsetX -1 at pen 0 gives left -1.
    std::optional<InkReach> inkReach(std::u32string_view text) override {
        if (!reportReach) return std::nullopt;
        InkReach reach{0, textWidth(text)};
        int pen = 0;
        for (const char32_t c : text) {
            const auto found = glyphs_.find(c);
            if (found == glyphs_.end()) {
                pen += defaultAdvance;
                continue;
            }
            const Glyph& g = found->second;
            int width = 0;
            for (const auto& row : g.rows)
                width = std::max(width, int(row.size()));
            reach.left = std::min(reach.left, pen + g.offsetX);
            reach.right = std::max(reach.right, pen + g.offsetX + width);
            pen += g.advance;
        }
        return reach;
    }

    // Advance for any character without a glyph, used by both drawing and measuring.
    int defaultAdvance = 4;
    bool reportReach = true;
    int renderCalls = 0;
    FontChoice font_;

  private:
    int cellHeight_;
    // An ordered map from code point to glyph. A lookup that fails means the character has no
    // glyph.
    std::map<char32_t, Glyph> glyphs_;
};

} // namespace dotwerk::test
