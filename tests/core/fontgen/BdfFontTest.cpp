// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/BdfFont.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Error.h"

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

// Small fonts written for the tests, each showing one thing a reader gets wrong.
const char* const kProportional = R"(STARTFONT 2.1
COMMENT a proportional font: "i" is narrow, "m" wide
FONT -test-prop-medium-r-normal--7-70-75-75-p-40-iso10646-1
SIZE 7 75 75
FONTBOUNDINGBOX 5 7 0 -2
STARTPROPERTIES 4
FAMILY_NAME "Prop ""Test"""
FONT_ASCENT 5
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
ENDPROPERTIES
CHARS 3
STARTCHAR i
ENCODING 105
SWIDTH 285 0
DWIDTH 2 0
BBX 1 5 0 0
BITMAP
80
00
80
80
80
ENDCHAR
STARTCHAR m
ENCODING 109
SWIDTH 857 0
DWIDTH 6 0
BBX 5 3 0 0
BITMAP
D0
A8
A8
ENDCHAR
STARTCHAR period
ENCODING 46
SWIDTH 285 0
DWIDTH 2 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
ENDFONT
)";

// Every glyph as wide as the others; a row of 9 pixels takes two bytes.
const char* const kMonospace = R"(STARTFONT 2.1
FONT mono9
SIZE 10 75 75
FONTBOUNDINGBOX 9 3 0 0
STARTPROPERTIES 2
FONT_ASCENT 3
FONT_DESCENT 0
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 900 0
DWIDTH 10 0
BBX 9 3 0 0
BITMAP
FF80
8080
FF80
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 900 0
DWIDTH 10 0
BBX 9 3 0 0
BITMAP
8000
0800
0080
ENDCHAR
ENDFONT
)";

// A descender below the baseline and a glyph that reaches left of its pen.
const char* const kNegativeOffsets = R"(STARTFONT 2.1
FONT negative
SIZE 8 75 75
FONTBOUNDINGBOX 4 6 -1 -2
STARTPROPERTIES 2
FONT_ASCENT 4
FONT_DESCENT 2
ENDPROPERTIES
CHARS 2
STARTCHAR g
ENCODING 103
SWIDTH 500 0
DWIDTH 4 0
BBX 3 4 0 -2
BITMAP
E0
A0
E0
20
ENDCHAR
STARTCHAR j
ENCODING 106
SWIDTH 375 0
DWIDTH 3 0
BBX 2 5 -1 -2
BITMAP
40
40
40
40
80
ENDCHAR
ENDFONT
)";

// Codes far apart (Latin, arrows), one glyph without a code.
const char* const kSparse = R"(STARTFONT 2.1
FONT sparse
SIZE 8 75 75
FONTBOUNDINGBOX 3 3 0 0
STARTPROPERTIES 3
FONT_ASCENT 3
FONT_DESCENT 0
DEFAULT_CHAR 8594
ENDPROPERTIES
CHARS 3
STARTCHAR A
ENCODING 65
SWIDTH 375 0
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
40
E0
A0
ENDCHAR
STARTCHAR arrowright
ENCODING 8594
SWIDTH 375 0
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
40
E0
40
ENDCHAR
STARTCHAR orphan
ENCODING -1
SWIDTH 375 0
DWIDTH 4 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
ENDFONT
)";

std::vector<std::string> rowsOf(const BdfGlyph& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += g.ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> rowsOf(const Picture& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.height(); ++y) {
        std::string row;
        for (int x = 0; x < p.width(); ++x) row += p.pixel(x, y) == kWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(Bdf, EveryFixtureSurvivesWritingAndReadingBack) {
    for (const char* text : {kProportional, kMonospace, kNegativeOffsets, kSparse}) {
        const BdfFont font = readBdf(text);
        SCOPED_TRACE(font.name);
        const std::string written = writeBdf(font);
        EXPECT_EQ(readBdf(written), font);
        EXPECT_EQ(writeBdf(readBdf(written)), written);
    }
}

TEST(Bdf, ReadsWhatTheFieldsSay) {
    const BdfFont prop = readBdf(kProportional);
    EXPECT_EQ(prop.property("FAMILY_NAME"), "Prop \"Test\"");
    EXPECT_EQ(prop.ascent(), 5);
    EXPECT_EQ(prop.descent(), 2);
    EXPECT_EQ(prop.characterSet().name(), "unicode");
    ASSERT_EQ(prop.glyphs.size(), 3u);
    EXPECT_EQ(prop.glyphs[1].encoding, 109);
    EXPECT_EQ(prop.glyphs[1].dwidth, 6);
    EXPECT_EQ(rowsOf(prop.glyphs[1]), (std::vector<std::string>{"##.#.", "#.#.#", "#.#.#"}));

    const BdfFont mono = readBdf(kMonospace);
    EXPECT_EQ(rowsOf(mono.glyphs[0]), (std::vector<std::string>{"#########", "#.......#", "#########"}));
    EXPECT_EQ(rowsOf(mono.glyphs[1]), (std::vector<std::string>{"#........", "....#....", "........#"}));

    const BdfFont negative = readBdf(kNegativeOffsets);
    EXPECT_EQ(negative.glyphs[1].xoff, -1);
    EXPECT_EQ(negative.glyphs[1].yoff, -2);
    // Without FONT_ASCENT / FONT_DESCENT the bounding box tells.
    BdfFont bare = negative;
    bare.properties.clear();
    EXPECT_EQ(bare.ascent(), 4);
    EXPECT_EQ(bare.descent(), 2);

    const BdfFont sparse = readBdf(kSparse);
    EXPECT_EQ(sparse.glyphs[2].encoding, -1);
}

TEST(Bdf, RefusesWhatItCannotTakeNamingTheLine) {
    const std::string good = kSparse;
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
        try {
            readBdf(c.text);
            ADD_FAILURE() << "read";
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(BdfRenderer, DrawsTheBitmapsOnTheBaselineAsTheyAre) {
    BdfRenderer renderer(readBdf(kNegativeOffsets));
    EXPECT_EQ(renderer.textHeight(), 6);
    EXPECT_EQ(renderer.ascent(), 4);
    EXPECT_EQ(renderer.textWidth(U"gj"), 7);
    Picture picture(9, 6);
    renderer.renderText(picture, 1, 0, U"gj");
    // "g" from the pen at 1, its bottom two rows below the baseline (row 4); "j" one column left of its
    // pen at 5, its hook under the tail of "g".
    EXPECT_EQ(rowsOf(picture), (std::vector<std::string>{".........", ".....#...", ".###.#...", ".#.#.#...",
                                                         ".###.#...", "...##...."}));
    // The ink of a leading "j" reaches left of the text's start; the advance is the right end.
    const auto reach = renderer.inkReach(U"jg");
    ASSERT_TRUE(reach);
    EXPECT_EQ(reach->left, -1);
    EXPECT_EQ(reach->right, 7);

    // A character the font lacks is its DEFAULT_CHAR; a Unicode font finds the arrow by its code point.
    BdfRenderer sparse(readBdf(kSparse));
    EXPECT_NE(sparse.glyphFor(U'\u2192'), nullptr);
    EXPECT_EQ(sparse.glyphFor(U'Z'), nullptr);
    EXPECT_EQ(sparse.textWidth(U"AZ"), 8);
}

TEST(BdfRenderer, TheRasteriserCutsGlyphsOfOneBandFromIt) {
    BdfRenderer renderer(readBdf(kProportional));
    RasterOptions options;
    options.widthMode = 1;
    const CodeList codes = {'.', 'i', 'm'};
    const Band band = measureBand(renderer, codes, options);
    EXPECT_EQ(band.glyphHeight(), 5);
    const GlyphStrip strip = rasteriseGlyphs(renderer, U".im", codes, band, options);
    ASSERT_EQ(strip.size(), 3u);
    // The period keeps its place on the baseline, below the top of "i".
    EXPECT_EQ(rowsOf(strip[0].picture), (std::vector<std::string>{".", ".", ".", ".", "#"}));
    EXPECT_EQ(rowsOf(strip[1].picture), (std::vector<std::string>{"#", ".", "#", "#", "#"}));
    EXPECT_EQ(rowsOf(strip[2].picture), (std::vector<std::string>{".....", ".....", "##.#.", "#.#.#", "#.#.#"}));
}

} // namespace
} // namespace dotwerk
