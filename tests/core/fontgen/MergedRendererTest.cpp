// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/MergedRenderer.h"
#include "core/fontgen/BdfFixtures.h"
#include "core/fontgen/BdfFont.h"
#include "core/fontgen/Rasteriser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

// Letters of a font 5 rows above its baseline and 2 below; the arrow of a font only 3 rows high.
MergedRenderer lettersAndArrow() {
    return MergedRenderer(std::make_unique<BdfRenderer>(readBdf(test::kBdfProportional)),
                          std::make_unique<BdfRenderer>(readBdf(test::kBdfSparse)), U"\u2192");
}

TEST(MergedRenderer, EachCharacterComesFromItsFontOnOneBaseline) {
    MergedRenderer merged = lettersAndArrow();
    EXPECT_EQ(merged.ascent(), 5);
    EXPECT_EQ(merged.textHeight(), 7);
    EXPECT_EQ(merged.textWidth(U"i\u2192"), 2 + 4);
    Picture picture(6, 7);
    merged.renderText(picture, 0, 0, U"i\u2192");
    // The arrow's bottom row sits on the baseline with the bottom of "i", not at the top of the cell.
    EXPECT_EQ(test::pictureRows(picture), (std::vector<std::string>{"#.....", "......", "#..#..", "#.###.", "#..#..", "......",
                                                         "......"}));
}

TEST(MergedRenderer, TheRasteriserCutsBothFontsIntoOneBand) {
    MergedRenderer merged = lettersAndArrow();
    RasterOptions options;
    options.widthMode = 1;
    options.charset = &unicodeSet();
    const CodeList codes = {'.', 'i', 0x2192};
    const Band band = measureBand(merged, codes, options);
    const GlyphStrip strip = rasteriseGlyphs(merged, U".i\u2192", codes, band, options);
    ASSERT_EQ(strip.size(), 3u);
    EXPECT_EQ(test::pictureRows(strip[0].picture), (std::vector<std::string>{".", ".", ".", ".", "#"}));
    EXPECT_EQ(test::pictureRows(strip[2].picture), (std::vector<std::string>{"...", "...", ".#.", "###", ".#."}));
}

} // namespace
} // namespace dotwerk
