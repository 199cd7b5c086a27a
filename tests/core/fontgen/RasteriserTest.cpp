// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/Rasteriser.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/FakeRenderer.h"
#include "support/CodeLists.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

using test::FakeRenderer;

Picture pictureFrom(const std::vector<std::string>& rows) {
    // The width comes from the first row and an empty list gives a 0 by 0 picture; '.' leaves a
    // pixel as the picture starts it, '#' sets kBlack, and any other letter sets 0xFFFFFE, which
    // the "off-white is ink" case counts as ink.
    Picture p(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] != '.')
                p.setPixel(x, y, rows[std::size_t(y)][std::size_t(x)] == '#' ? kBlack : 0xFFFFFE);
    return p;
}

TEST(InkScans, ColumnsAndRowsOnSmallPictures) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int startWidth;
        InkSpan columns;
        int startRow;
        InkSpan rowsSpan;
    };
    // Spans are half-open, first to one past the last: in "one dot" the ink at column 3, row 1
    // gives {3, 4} and {1, 2}.
    const Case cases[] = {
        {"one dot", {"..........", "...#......", ".........."}, -60, {3, 4}, 2, {1, 2}},
        {"a span, right searched down from a start inside",
         {"..#....#..", "..........", "....#....."},
         -55,
         {2, 8},
         2,
         {0, 3}},
        // The start column (startWidth + left + 60) lies left of the far ink: that ink is not seen.
        {"start column cuts the search", {"..#.#....#"}, -58, {2, 5}, 0, {0, 1}},
        // A start beyond the last column counts as ink there.
        {"start beyond the picture", {"..#......."}, 0, {2, 63}, 0, {0, 1}},
        {"no ink", {"....", "...."}, 0, {1, 9}, 1, {1, 2}},
        {"off-white is ink", {"..o.", "...."}, -60, {2, 3}, 1, {0, 1}},
        // The bottom search starts at startRow + 3: ink below that is not seen.
        {"rows cut by the start row",
         {"....", ".#..", "....", "....", "....", ".#.."},
         -60,
         {1, 2},
         0,
         {1, 2}},
    };
    for (const auto& c : cases) {
        const Picture p = pictureFrom(c.rows);
        EXPECT_EQ(findInkColumns(p, c.startWidth), c.columns) << c.name;
        EXPECT_EQ(findInkRows(p, c.startRow), c.rowsSpan) << c.name;
    }
}

// A small font: "-" a bar in the middle, "g" with a descender, "!" narrow, "M" wide.
FakeRenderer smallFont() {
    // Rows count from the top of the line, and empty strings are rows without ink; in each
    // definition the first number is the advance and the second shifts the ink from the pen, as
    // the 'Z' and 'J' definitions below show.
    FakeRenderer r(12);
    r.define('-', {6, 1, {"", "", "", "", "", "####"}});
    r.define('g', {7, 1, {"", "", "", "", "#####", "#...#", "#...#", "#####", "....#", "....#", "#####"}});
    r.define('!', {3, 1, {"", "", "#", "#", "#", "#", "", "#"}});
    r.define('M', {9, 1, {"", "", "#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "#.....#"}});
    r.define('i', {4, 1, {"", "", "##", "", "##", "##", "##", "##"}});
    return r;
}

TEST(MeasureBand, SpansTheInkOfAllCharacters) {
    FakeRenderer r = smallFont();
    // A band is a top row and one past its bottom row: "g" inks rows 4 to 10, giving {4, 11}; "x"
    // is undefined and has no ink, yet still gives {1, 2}.
    EXPECT_EQ(measureBand(r, test::codesOf("-g")), (Band{4, 11}));
    EXPECT_EQ(measureBand(r, test::codesOf("-")), (Band{5, 6}));
    EXPECT_EQ(measureBand(r, test::codesOf("!M")), (Band{2, 8}));
    EXPECT_EQ(measureBand(r, test::codesOf("x")), (Band{1, 2})); // no ink at all
    RasterOptions cell;
    cell.importCell = ImportCell{5, 9};
    // The import cell's second value is a height taken from the band's top: 4 + 9 = 13.
    EXPECT_EQ(measureBand(r, test::codesOf("-g"), cell), (Band{4, 13}));
}

TEST(Rasterise, TightGlyphsAreExactlyTheirInk) {
    FakeRenderer r = smallFont();
    const CodeList list = test::codesOf(normaliseChars("-g!"));
    const Band band = measureBand(r, list);
    RasterOptions tight;
    tight.widthMode = 1;
    const GlyphStrip strip = rasteriseGlyphs(r, U"-g!", list, band, tight);
    ASSERT_EQ(strip.size(), 3u);
    // The strip follows the list, which after normaliseChars begins with '!', not with the first
    // letter of the text.
    EXPECT_EQ(strip[0].code, '!');
    // The band runs from the top of "!" (row 2) to the bottom of "g"'s descender (row 10).
    EXPECT_EQ(test::pictureRows(strip[0].picture),
              (std::vector<std::string>{"#", "#", "#", "#", ".", "#", ".", ".", "."}));
    // '-' is 4 columns of ink and 'g' 5, and all three share the 9 rows of band {2, 11}.
    EXPECT_EQ(strip[1].picture.width(), 4);
    EXPECT_EQ(strip[2].picture.width(), 5);
    for (const auto& g : strip)
        EXPECT_EQ(g.picture.height(), 9);
}

TEST(Rasterise, FixedPadsTheNarrowGlyphWithTheOddColumnOnTheRight) {
    FakeRenderer r = smallFont();
    const CodeList list = test::codesOf(normaliseChars("Mi")); // ink widths 7 and 2: pad 2, one more on the right
    const Band band = measureBand(r, list);
    const GlyphStrip strip = rasteriseGlyphs(r, U"Mi", list, band, RasterOptions{});
    ASSERT_EQ(strip.size(), 2u);
    // In the default fixed mode every glyph is as wide as the widest ink, here 7 for 'M'.
    EXPECT_EQ(strip[0].picture.width(), 7);
    // Worked case: pad (7 - 2) / 2 = 2 on each side, and 2*2 + 2 + 1 == 7 adds the odd column on
    // the right, giving 2 blanks, 2 ink, 3 blanks.
    EXPECT_EQ(test::pictureRows(strip[1].picture)[0], "..##...");
    EXPECT_EQ(test::pictureRows(strip[1].picture)[2], "..##...");
    EXPECT_EQ(measureGlyphWidths(r, U"Mi", list, RasterOptions{}), (std::vector<int>{7, 7}));
}

TEST(Rasterise, OneCharacterHasNoPadAndAnInklessOneIsEightWide) {
    FakeRenderer r = smallFont();
    const GlyphStrip one = rasteriseGlyphs(r, U"i", test::codesOf("i"), measureBand(r, test::codesOf("i")), RasterOptions{});
    ASSERT_EQ(one.size(), 1u);
    // Alone, 'i' is its own widest glyph, so pad is 0 and the picture is just its 2 ink columns.
    EXPECT_EQ(test::pictureRows(one[0].picture)[0], "##");

    RasterOptions tight;
    tight.widthMode = 1;
    const GlyphStrip blank = rasteriseGlyphs(r, U"xi", test::codesOf("ix"), measureBand(r, test::codesOf("ix")), tight);
    ASSERT_EQ(blank.size(), 2u);
    // In tight mode 'x', with no ink, still gets a blank picture 8 columns wide.
    EXPECT_EQ(blank[1].picture.width(), 8);
    EXPECT_EQ(test::pictureRows(blank[1].picture)[0], "........");
}

// The rules worked pixel by pixel on the full rendering picture, as a reference for the measurer.
struct ReferenceBox {
    int x, width;
};
ReferenceBox referenceBox(TextRenderer& r, const std::u32string& text, const CodeList& list, char32_t c,
                          int widthMode) {
    // The 100 spare columns and the pen at x 10 leave room on both sides, so ink left of the pen
    // by more than 10, as with 'J', is cut at the picture's left edge.
    const int rw = r.textWidth(text) + 100, rh = r.textHeight();
    auto inkWidth = [&](char32_t d) {
        Picture p(rw, rh);
        r.renderText(p, 10, 0, std::u32string(1, d));
        // Each character's own advance is the start width of its column search.
        const InkSpan s = findInkColumns(p, r.textWidth(std::u32string(1, d)));
        return s.end - s.first;
    };
    int pad = 0, extra = 0;
    if (widthMode == 0) {
        int widest = 0;
        for (const char32_t d : list)
            widest = std::max(widest, inkWidth(d));
        const int w = inkWidth(c);
        pad = (widest - w) / 2;
        // The extra column appears only when the leftover is odd: widest 7, ink 2, pad 2 gives 4 +
        // 2 + 1 == 7, so extra is 1.
        extra = (w != widest && 2 * pad + w + 1 == widest) ? 1 : 0;
    }
    Picture p(rw, rh);
    r.renderText(p, 10 + pad, 0, std::u32string(1, c));
    const InkSpan s = findInkColumns(p, r.textWidth(std::u32string(1, c)));
    // The box starts pad columns left of the ink and spans the ink, both pads and the extra
    // column: 'i' among "Mi" is 2 + 2 + 2 + 1 = 7 wide.
    return {s.first - pad, s.end + pad + extra - (s.first - pad)};
}

TEST(Rasterise, MeasurerEqualsThePixelRulesAtThePictureEdges) {
    FakeRenderer r = smallFont();
    // Ink far right of a zero advance: its search start lies beyond the picture's right edge.
    r.define('Z', {0, 50, {"##########"}});
    // Ink left of the pen: cut at the picture's left edge.
    r.define('J', {5, -15, {"###############"}});
    // Without the reach, ink that touches the own picture's edge makes it grow.
    r.define('W', {2, 20, {"##############################"}});
    const std::vector<std::string> texts = {"Z", "ZM", "J", "JM!", "Mi-g!", "MMMMMMMMMMMMMMMMM i", "W", "WM"};
    for (const auto& text : texts) {
        // Texts that start with 'W' run with reportReach off, so the measurer must match the
        // reference without the renderer's reach.
        r.reportReach = text[0] != 'W';
        const CodeList list = test::codesOf(normaliseChars(text));
        for (int mode : {0, 1}) {
            RasterOptions options;
            options.widthMode = mode;
            GlyphMeasurer measurer(r, test::charactersOf(text), list, options);
            for (const CharCode c : list) {
                const ReferenceBox ref = referenceBox(r, test::charactersOf(text), list, c, mode);
                const auto box = measurer.box(c);
                EXPECT_EQ(box.x(), ref.x) << text << " '" << char(c) << "' mode " << mode;
                EXPECT_EQ(box.width(), ref.width) << text << " '" << char(c) << "' mode " << mode;
            }
        }
    }
}

// The one-byte glyphs the command line packs are the pictures, also where the edges cut the ink,
// though each one reuses the storage of the one before.
TEST(Rasterise, GlyphBitsArePictures) {
    FakeRenderer r = smallFont();
    r.define('Z', {0, 50, {"##########"}});
    r.define('J', {5, -15, {"###############"}});
    for (const std::string text : {"Mi-g!", "ZJMi", "MMMMMMMMMMMMMMMMM iJ"})
        for (int mode : {0, 1}) {
            RasterOptions options;
            options.widthMode = mode;
            const CodeList list = test::codesOf(normaliseChars(text));
            const Band band = measureBand(r, list, options);
            const GlyphStrip strip = rasteriseGlyphs(r, test::charactersOf(text), list, band, options);
            GlyphMeasurer measurer(r, test::charactersOf(text), list, options);
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Strip entries and list codes share one index, so the measurer's bits for list[i]
                // are compared with strip[i].
                const MonoBitmap bits = measurer.glyphBits(list[i], band);
                const Picture& picture = strip[i].picture;
                ASSERT_EQ(bits.width(), picture.width()) << text << " '" << char(list[i]) << "' mode " << mode;
                ASSERT_EQ(bits.height(), picture.height()) << text << " '" << char(list[i]) << "' mode " << mode;
                for (int y = 0; y < bits.height(); ++y)
                    for (int x = 0; x < bits.width(); ++x)
                        ASSERT_EQ(bits.pixel(x, y), picture.pixel(x, y) == kBlack)
                            << text << " '" << char(list[i]) << "' mode " << mode << " at " << x << "," << y;
            }
        }
}

TEST(Rasterise, ImportCellSetsTheBoxWidth) {
    FakeRenderer r = smallFont();
    RasterOptions options;
    options.widthMode = 1;
    options.importCell = ImportCell{6, 9};
    const Band band = measureBand(r, test::codesOf("Mi"), options);
    const GlyphStrip strip = rasteriseGlyphs(r, U"Mi", test::codesOf("Mi"), band, options);
    for (const auto& g : strip) {
        // The cell gives the size even in tight mode, where 'M' has 7 columns of ink and is still
        // cut to 6.
        EXPECT_EQ(g.picture.width(), 6);
        EXPECT_EQ(g.picture.height(), 9);
    }
}

} // namespace
} // namespace dotwerk
