// The FreeType renderer stands in for Qt's where it can draw a font exactly as Qt does; wherever it
// says it can, every number and pixel the rasteriser asks for must be Qt's.

#include "core/fontgen/CharList.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"
#include "platform/TextCodec.h"
#include "platform/fontgen/QtTextRenderer.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cstring>

namespace dotwerk {
namespace {

// Everything the rasteriser reads of a renderer, for one font, against Qt's.
void expectSameAsQt(FreeTypeRenderer& ft, const FontChoice& choice, const std::string& text) {
    QtTextRenderer qt;
    qt.setFont(choice);
    ASSERT_EQ(ft.textHeight(), qt.textHeight());
    ASSERT_EQ(ft.textWidth(text), qt.textWidth(text));
    for (const char c : text) {
        const std::string one(1, c);
        SCOPED_TRACE("character " + std::to_string(std::uint8_t(c)));
        ASSERT_EQ(ft.textWidth(one), qt.textWidth(one));
        const auto a = *qt.characterInk(std::uint8_t(c));
        const auto b = *ft.characterInk(std::uint8_t(c));
        ASSERT_EQ(std::vector<int>({b.left, b.top, b.width, b.height}), std::vector<int>({a.left, a.top, a.width, a.height}));
        ASSERT_TRUE(a.width * a.height == 0 || std::memcmp(a.ink, b.ink, std::size_t(a.width * a.height)) == 0);
    }
    std::vector<char> rowsQt, rowsFt;
    const int w = qt.textWidth(text) + 100, h = qt.textHeight() + 4;
    qt.inkRows(w, h, 10, 0, text, rowsQt);
    ft.inkRows(w, h, 10, 0, text, rowsFt);
    ASSERT_EQ(rowsFt, rowsQt);
}

TEST(FreeTypeRenderer, DrawsEveryFontItTakesExactlyAsQt) {
    // Every installed family and style at every size up to 64 pixels: the characters of the widest
    // range (controls, the soft hyphen and the non-breaking space among them) and a text of all of them.
    const std::string text = rangeCharacters(8);
    int taken = 0;
    for (const QString& family : QFontDatabase::families()) {
        for (int style = 0; style < 4; ++style) {
            for (int points = 1; points <= 48; ++points) {
                const FontChoice choice{toCp1250(family), points, FontStyle(style)};
                auto ft = FreeTypeRenderer::open(choice);
                if (!ft || !ft->covers(text)) continue;
                ++taken;
                SCOPED_TRACE(family.toStdString() + " style " + std::to_string(style) + " " + std::to_string(points) + " pt");
                expectSameAsQt(*ft, choice, text);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    // The fonts every installation has are among those taken.
    auto dejaVu = FreeTypeRenderer::open({"DejaVu Sans", 12, FontStyle::Regular});
    ASSERT_TRUE(dejaVu);
    EXPECT_TRUE(dejaVu->covers(text));
    EXPECT_TRUE(FreeTypeRenderer::open({"Liberation Serif", 9, FontStyle::BoldItalic}));
    EXPECT_GT(taken, 300);
}

TEST(FreeTypeRenderer, LeavesToQtWhatItCannotDrawExactly) {
    // Larger than 64 pixels Qt fills outlines itself; a family must be installed under its own first
    // name; the default font is Qt's substitute for it.
    EXPECT_FALSE(FreeTypeRenderer::open({"DejaVu Sans", 49, FontStyle::Regular}));
    EXPECT_TRUE(FreeTypeRenderer::open({"DejaVu Sans", 48, FontStyle::Regular}));
    EXPECT_FALSE(FreeTypeRenderer::open({"No Such Family", 12, FontStyle::Regular}));
    EXPECT_FALSE(FreeTypeRenderer::open({"DejaVu Sans Condensed", 12, FontStyle::Regular}));
    EXPECT_FALSE(FreeTypeRenderer::open({"dejavu sans", 12, FontStyle::Regular}));
    EXPECT_FALSE(FreeTypeRenderer::open({"", 12, FontStyle::Regular}));

    // Line breaks and tabs are laid out, not drawn; letters that join into one glyph ("ffi") are
    // shaped. Neither is drawn here. Kerning is off, so pairs it would move are plain.
    auto ft = FreeTypeRenderer::open({"DejaVu Sans", 12, FontStyle::Regular});
    ASSERT_TRUE(ft);
    EXPECT_TRUE(ft->covers("AVATAR"));
    EXPECT_FALSE(ft->covers("office"));
    EXPECT_TRUE(ft->covers("of ice"));
    EXPECT_FALSE(ft->covers("AB\r\nC"));
    EXPECT_FALSE(ft->covers("A\tB"));
}

} // namespace
} // namespace dotwerk
