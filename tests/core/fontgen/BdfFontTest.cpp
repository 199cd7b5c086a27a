// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/BdfFont.h"
#include "core/fontgen/BdfFixtures.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

// Turns a BDF glyph into one string per row, with '#' for ink and '.' for none, so a glyph can be
// compared with a readable literal. The box size comes from the glyph's width and height, not from
// its advance.
std::vector<std::string> rowsOf(const BdfGlyph& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += g.ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Pictures are formatted by the shared helper, so glyphs and rendered pictures compare in the same
// notation.
std::vector<std::string> rowsOf(const Picture& p) { return test::pictureRows(p); }

// Round trip over every fixture: reading what was written gives an equal font. Writing that font
// again gives identical text, so written output is stable after one pass.
TEST(Bdf, EveryFixtureSurvivesWritingAndReadingBack) {
    for (const char* text : {test::kBdfProportional, test::kBdfMonospace, test::kBdfNegativeOffsets, test::kBdfSparse}) {
        const BdfFont font = readBdf(text);
        // Names the failing fixture by its font name in the gtest output.
        SCOPED_TRACE(font.name);
        const std::string written = writeBdf(font);
        EXPECT_EQ(readBdf(written), font);
        EXPECT_EQ(writeBdf(readBdf(written)), written);
    }
}

TEST(Bdf, ReadsWhatTheFieldsSay) {
    const BdfFont prop = readBdf(test::kBdfProportional);
    // A quoted property value comes back with its inner quotes kept as plain characters.
    EXPECT_EQ(prop.property("FAMILY_NAME"), "Prop \"Test\"");
    EXPECT_EQ(prop.ascent(), 5);
    EXPECT_EQ(prop.descent(), 2);
    EXPECT_EQ(prop.characterSet().name(), "unicode");
    ASSERT_EQ(prop.glyphs.size(), 3u);
    EXPECT_EQ(prop.glyphs[1].encoding, 109);
    EXPECT_EQ(prop.glyphs[1].dwidth, 6);
    // Glyph 1 is 5 pixels wide while its dwidth is 6, so the pen advances one column past the ink.
    EXPECT_EQ(rowsOf(prop.glyphs[1]), (std::vector<std::string>{"##.#.", "#.#.#", "#.#.#"}));

    const BdfFont mono = readBdf(test::kBdfMonospace);
    EXPECT_EQ(rowsOf(mono.glyphs[0]), (std::vector<std::string>{"#########", "#.......#", "#########"}));
    EXPECT_EQ(rowsOf(mono.glyphs[1]), (std::vector<std::string>{"#........", "....#....", "........#"}));

    // The negative-offset fixture places glyph 1 one column left of the pen and two rows below the
    // baseline.
    const BdfFont negative = readBdf(test::kBdfNegativeOffsets);
    EXPECT_EQ(negative.glyphs[1].xoff, -1);
    EXPECT_EQ(negative.glyphs[1].yoff, -2);
    // Without FONT_ASCENT / FONT_DESCENT the bounding box tells.
    BdfFont bare = negative;
    bare.properties.clear();
    EXPECT_EQ(bare.ascent(), 4);
    EXPECT_EQ(bare.descent(), 2);

    const BdfFont sparse = readBdf(test::kBdfSparse);
    // A glyph with no encoding is kept in the list with encoding -1 instead of being dropped.
    EXPECT_EQ(sparse.glyphs[2].encoding, -1);
}

// Each case corrupts the sparse fixture in one place and expects the error to say what is wrong
// and, where it can, on which line.
TEST(Bdf, RefusesWhatItCannotTakeNamingTheLine) {
    const std::string good = test::kBdfSparse;
    // Replaces only the first occurrence of from. from must occur in the fixture, because find
    // would otherwise return npos and std::string::replace would throw std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "does not begin with STARTFONT"},
        {"STARTFONT 2.1\nFONT x\n", "ends before ENDFONT"},
        {replaced("E0\nA0", "E0\nZ0"), "line 19: \"Z0\" is no hexadecimal"},
        {replaced("BBX 3 3 0 0\nBITMAP\n40\nE0\nA0", "BBX 3 3 0 0\nBITMAP\n40\nE0\nENDCHAR"), "has 2 of 3 rows"},
        {replaced("BBX 3 3 0 0\nBITMAP\n40\nE0\nA0", "BBX 3000 3 0 0\nBITMAP\n40\nE0\nA0"), "3000 lies outside"},
        {replaced("BBX 3 3 0 0\nBITMAP\n40\nE0\nA0", "BBX 3 x 0 0\nBITMAP\n40\nE0\nA0"), "\"x\" is no whole number"},
        {replaced("FONTBOUNDINGBOX 3 3 0 0\n", ""), "has no FONTBOUNDINGBOX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // ADD_FAILURE is reached only if readBdf accepts the text. An exception that is not a
        // DotwerkError escapes the catch and fails the test on its own.
        try {
            readBdf(c.text);
            ADD_FAILURE() << "read";
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The renderer's height is ascent plus descent: 4 + 2 = 6 rows. The width of "gj" is the sum of
// the two advances, 7.
TEST(BdfRenderer, DrawsTheBitmapsOnTheBaselineAsTheyAre) {
    BdfRenderer renderer(readBdf(test::kBdfNegativeOffsets));
    EXPECT_EQ(renderer.textHeight(), 6);
    EXPECT_EQ(renderer.ascent(), 4);
    EXPECT_EQ(renderer.textWidth(U"gj"), 7);
    // A 9x6 picture drawn from pen column 1 and top row 0. With ascent 4, the baseline falls at
    // row 4 of the picture.
    Picture picture(9, 6);
    renderer.renderText(picture, 1, 0, U"gj");
    // "g" from the pen at 1, its bottom two rows below the baseline (row 4); "j" one column left of its
    // pen at 5, its hook under the tail of "g".
    EXPECT_EQ(rowsOf(picture), (std::vector<std::string>{".........", ".....#...", ".###.#...", ".#.#.#...",
                                                         ".###.#...", "...##...."}));
    // The ink of a leading "j" reaches left of the text's start; the advance is the right end.
    const auto reach = renderer.inkReach(U"jg");
    // The left reach of -1 is the hook of the leading "j", which starts one column left of its pen
    // at 0. The right end of 7 is the total advance.
    ASSERT_TRUE(reach);
    EXPECT_EQ(reach->left, -1);
    EXPECT_EQ(reach->right, 7);

    // A character the font lacks is its DEFAULT_CHAR; a Unicode font finds the arrow by its code point.
    BdfRenderer sparse(readBdf(test::kBdfSparse));
    // glyphFor returns null for a missing character rather than the default glyph. Substitution
    // happens only when measuring and drawing, which is why "AZ" still measures 8.
    EXPECT_NE(sparse.glyphFor(U'\u2192'), nullptr);
    EXPECT_EQ(sparse.glyphFor(U'Z'), nullptr);
    EXPECT_EQ(sparse.textWidth(U"AZ"), 8);
}

// widthMode 1 makes the rasteriser cut each glyph to its own ink width. The band for '.', 'i' and
// 'm' is 5 rows high, the height of the tallest of them.
TEST(BdfRenderer, TheRasteriserCutsGlyphsOfOneBandFromIt) {
    BdfRenderer renderer(readBdf(test::kBdfProportional));
    RasterOptions options;
    options.widthMode = 1;
    const CodeList codes = {'.', 'i', 'm'};
    const Band band = measureBand(renderer, codes, options);
    EXPECT_EQ(band.glyphHeight(), 5);
    const GlyphStrip strip = rasteriseGlyphs(renderer, U".im", codes, band, options);
    ASSERT_EQ(strip.size(), 3u);
    // The period keeps its place on the baseline, below the top of "i".
    EXPECT_EQ(rowsOf(strip[0].picture), (std::vector<std::string>{".", ".", ".", ".", "#"}));
    // "i" keeps the gap between its dot and its stem, so the empty row inside a glyph survives the
    // cut.
    EXPECT_EQ(rowsOf(strip[1].picture), (std::vector<std::string>{"#", ".", "#", "#", "#"}));
    EXPECT_EQ(rowsOf(strip[2].picture), (std::vector<std::string>{".....", ".....", "##.#.", "#.#.#", "#.#.#"}));
}

} // namespace
} // namespace dotwerk
