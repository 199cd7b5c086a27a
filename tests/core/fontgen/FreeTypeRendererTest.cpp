// SPDX-License-Identifier: GPL-3.0-or-later
// The font renderer draws every installed font: the face the font configuration picks, at any size,
// with the styles it makes up, and the characters the layout treats specially.

#include "core/fontgen/CharList.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Cp1250.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace dotwerk {
namespace {

TEST(FreeTypeRenderer, TheConfigurationPicksTheFaceAndTheMadeUpStyles) {
    struct Case {
        FontChoice choice;
        const char* family;     // of the face drawn
        const char* fileEnding; // of its file
        bool embolden;
        bool slanted;
    };
    const Case cases[] = {
        {{"DejaVu Sans", 12, FontStyle::Regular}, "DejaVu Sans", "DejaVuSans.ttf", false, false},
        {{"DejaVu Sans", 12, FontStyle::BoldItalic}, "DejaVu Sans", "DejaVuSans-BoldOblique.ttf", false, false},
        {{"dejavu sans", 12, FontStyle::Regular}, "DejaVu Sans", "DejaVuSans.ttf", false, false},
        // A family of one face: bold and italic are made up, as the configuration asks.
        {{"DejaVu Math TeX Gyre", 12, FontStyle::Bold}, "DejaVu Math TeX Gyre", ".ttf", true, false},
        {{"DejaVu Math TeX Gyre", 12, FontStyle::BoldItalic}, "DejaVu Math TeX Gyre", ".ttf", true, true},
        // Arial stands for its metric twin; no name is the default font.
        {{"Arial", 12, FontStyle::Regular}, "Liberation Sans", "LiberationSans-Regular.ttf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.name + " " + std::to_string(int(c.choice.style)));
        const auto face = matchFontFace(c.choice, pixelSizeOf(c.choice));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->family, c.family);
        EXPECT_TRUE(face->path.ends_with(c.fileEnding)) << face->path;
        EXPECT_EQ(face->embolden, c.embolden);
        EXPECT_EQ(face->transform, c.slanted);
    }
    for (const char* name : {"", "No Such Family"}) {
        const auto face = matchFontFace({name, 12, FontStyle::Regular}, 16);
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->family.empty());
    }

    // Made up styles draw differently from the face they are made from, and wider when bold.
    FreeTypeRenderer plain, bold, italic;
    plain.setFont({"DejaVu Math TeX Gyre", 30, FontStyle::Regular});
    bold.setFont({"DejaVu Math TeX Gyre", 30, FontStyle::Bold});
    italic.setFont({"DejaVu Math TeX Gyre", 30, FontStyle::Italic});
    EXPECT_GT(bold.textWidth(U"HHHH"), plain.textWidth(U"HHHH"));
    EXPECT_EQ(italic.textWidth(U"HHHH"), plain.textWidth(U"HHHH"));
    const auto p = *plain.characterInk('l'), b = *bold.characterInk('l'), i = *italic.characterInk('l');
    EXPECT_GT(b.width, p.width);
    EXPECT_GT(i.width, p.width); // the upright stroke leans
}

TEST(FreeTypeRenderer, ControlsTabsAndInvisibleCharactersAsTheLayoutHasThem) {
    FreeTypeRenderer r;
    r.setFont({"DejaVu Sans", 12, FontStyle::Regular});
    const int a = r.textWidth(U"A");
    // A tab runs to the next multiple of 80 pixels from the start of the text.
    EXPECT_EQ(r.textWidth(U"\t"), 80);
    EXPECT_EQ(r.textWidth(U"A\tB"), 80 + r.textWidth(U"B"));
    EXPECT_EQ(r.textWidth(U"AAAAAAAAAA\tB"), 160 + r.textWidth(U"B"));
    // CR, LF, form feed and the soft hyphen take no room and leave no ink.
    for (const char32_t* invisible : {U"\r", U"\n", U"\x0c", U"\xad"}) {
        EXPECT_EQ(r.textWidth(invisible), 0);
        EXPECT_EQ(r.characterInk(invisible[0])->width, 0);
    }
    EXPECT_EQ(r.textWidth(U"A\r\nA"), 2 * a);
    // Controls and the codes Windows-1250 leaves free are the missing-glyph sign, all alike.
    const auto sign = *r.characterInk(0x01);
    EXPECT_GT(sign.width * sign.height, 0);
    EXPECT_EQ(r.textWidth(U"\x01"), 10);
    for (const std::uint8_t code : {0x07, 0x1F, 0x7F, 0x81, 0x98}) {
        const auto other = *r.characterInk(code);
        ASSERT_EQ(std::vector<int>({other.left, other.top, other.width, other.height}),
                  std::vector<int>({sign.left, sign.top, sign.width, sign.height}));
        EXPECT_TRUE(std::equal(sign.ink, sign.ink + sign.width * sign.height, other.ink));
    }
}

TEST(FreeTypeRenderer, ACharacterTheFontLacksIsDrawnFromAnotherFont) {
    // The symbol font has Greek letters but no Polish ones: those come from a font that has them.
    FreeTypeRenderer symbols, missingSign;
    symbols.setFont({"Standard Symbols PS", 20, FontStyle::Regular});
    const char32_t polishL = cp1250ToUnicode(0xA3); // Ł
    const auto drawn = *symbols.characterInk(polishL);
    EXPECT_GT(drawn.width * drawn.height, 0);
    EXPECT_GT(symbols.textWidth(std::u32string(1, polishL)), 0);
    const auto sign = *symbols.characterInk(0x01);
    EXPECT_FALSE(drawn.width == sign.width && drawn.height == sign.height);
}

// Every installed family and style at every size of 65 to 120 pixels (49 to 90 points): each character
// drawn, nothing lost.
class LargeSizes : public ::testing::TestWithParam<std::string> {};

TEST_P(LargeSizes, EveryStyleDrawsTheWholeRange) {
    const std::u32string text = rangeCharacters(8, cp1250Set());
    const CodeList list = textCodes(text, cp1250Set());
    for (int style = 0; style < 4; ++style)
        for (int points = 49; points <= 90; ++points) {
            SCOPED_TRACE(std::to_string(style) + " " + std::to_string(points) + " pt");
            FreeTypeRenderer r;
            r.setFont({utf8ToCp1250(GetParam()), points, FontStyle(style)});
            RasterOptions options;
            options.widthMode = 1;
            const Band band = measureBand(r, list, options);
            EXPECT_GT(band.glyphHeight(), points / 2);
            const GlyphStrip strip = rasteriseGlyphs(r, text, list, band, options);
            ASSERT_EQ(strip.size(), list.size());
            int inked = 0;
            for (const auto& g : strip) {
                bool ink = false;
                for (int y = 0; y < g.picture.height() && !ink; ++y)
                    for (int x = 0; x < g.picture.width() && !ink; ++x) ink = g.picture.pixel(x, y) != kWhite;
                inked += ink;
            }
            EXPECT_GT(inked, int(list.size()) * 3 / 4);
        }
}

std::string familyTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Family, LargeSizes, ::testing::ValuesIn(installedFontFamilies()), familyTestName);

} // namespace
} // namespace dotwerk
