// SPDX-License-Identifier: GPL-3.0-or-later
// The display previews draw with the firmware library compiled into the program. What they show must
// be what the windows show: in the "Grafika" tab the picture itself, decoded from its packed bytes with
// every orientation, inversion, header and compression; in the "Tekst" tab the generated glyphs as
// the "Pixel Font Edit" strip holds them, spaced as the font record says.

#include "ui/shell/DisplayPreview.h"

#include "core/fontgen/Rasteriser.h"
#include "core/mono/WorkingPicture.h"
#include "platform/TextCodec.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/GraphicsTabPage.h"
#include "ui/shell/MainWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <Qsci/qsciscintilla.h>

using namespace dotwerk;

namespace {

// Builds a map of the screen row by row: '#' lit as expected, '.' dark as expected, 'o' expected
// lit but dark, 'x' lit but not expected. It returns an empty string when no pixel differs, so
// comparing with "" prints the whole map only when the test fails.
std::string differences(const PreviewScreen& screen, const std::function<bool(int, int)>& expected) {
    std::string report;
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const bool want = expected(x, y);
            report += screen.at(x, y) == want ? (want ? '#' : '.') : (want ? 'o' : 'x');
            wrong += screen.at(x, y) != want;
        }
        report += '\n';
    }
    return wrong ? report : std::string();
}

TEST(DisplayPreviewTest, GraphicsTabShowsThePictureDecodedFromItsBytes) {
    test::startAfresh();
    test::GraphicsTabPage tab;
    tab.open("37", "21");
    // Neither 37 nor 21 is a multiple of eight, so the packed rows and columns end in part-filled
    // bytes.
    Picture picture(37, 21, 0);
    // Diagonal stripes where (5x + 3y) % 7 < 2, plus the line x == y and the bottom row. For
    // example (0,0) is lit and (1,0) is not, since 5 % 7 = 5. The pattern has no symmetry, so a
    // flipped or mirrored decode cannot match it.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            if ((x * 5 + y * 3) % 7 < 2 || x == y || y == 20) picture.setPixel(x, y, kWhite);
    tab.frame->setPicture(picture);
    auto* preview = tab.frame->findChild<DisplayPreview*>();
    ASSERT_NE(preview, nullptr);
    // The expected pixels come from the frame's working picture made mono, not from the picture
    // handed in, so the check holds whatever the frame does to it on the way.
    const BitImage bits = toMonoBitmap(tab.frame->workingPicture().picture());

    struct Case {
        const char* orientation;
        bool rle, inverted, header;
    };
    // Each orientation button is used once, and T2B a second time with RLE and no header. Every
    // case has its own mix of compression, inversion and header.
    for (const Case& c : {Case{"rbT2B", false, false, true}, Case{"rbB2T", true, false, true},
                          Case{"rbL2R", true, true, false}, Case{"rbR2L", false, true, true},
                          Case{"rbT2B", true, false, false}}) {
        tab.child<QRadioButton>(c.orientation)->click();
        tab.child<QCheckBox>("cbxRLEcompress")->setChecked(c.rle);
        tab.child<QCheckBox>("cbxInverted")->setChecked(c.inverted);
        tab.child<QCheckBox>("cbxIncludeSize")->setChecked(c.header);
        // The screen is read right after the controls change, with no wait, so the preview must
        // redraw inside these calls.
        const PreviewScreen& screen = preview->screen();
        ASSERT_EQ(screen.width, 37);
        ASSERT_EQ(screen.height, 21);
        EXPECT_EQ(differences(screen, [&](int x, int y) { return bits.pixel(x, y); }), "")
            << c.orientation << (c.rle ? " RLE" : "") << (c.inverted ? " inverted" : "")
            << (c.header ? " header" : "") << ": o lit in the picture only, x in the preview only";
    }
}

TEST(DisplayPreviewTest, TextTabShowsTheGeneratedGlyphsOfTheStrip) {
    test::startAfresh();
    test::MessageRecorder messages;
    MainWindow window;
    test::child<QComboBox>(window, "FontCombo")->setCurrentText(QStringLiteral("DejaVu Sans"));
    test::child<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("AjŁę"));
    struct Way {
        const char* packing;
        int bits; // grey glyphs show their levels
    };
    // Both packings are tried at 1 bit, then the first packing at 4 and 2 bits, so grey levels are
    // checked as well.
    for (const Way way : {Way{"RadioButton1", 1}, Way{"RadioButton2", 1}, Way{"RadioButton1", 4}, Way{"RadioButton1", 2}}) {
        const char* packing = way.packing;
        test::child<QRadioButton>(window, packing)->click();
        auto* bits = test::child<QComboBox>(window, "cboxBpp");
        // The bit depth is picked by finding the entry whose text is the number.
        bits->setCurrentIndex(bits->findText(QString::number(way.bits)));
        test::child<QPushButton>(window, "BitBtn2")->click();
        test::child<QPushButton>(window, "BitBtn3")->click();
        auto* preview = test::child<DisplayPreview>(window, "TextDisplayPreview");
        test::child<QLineEdit>(*preview, "edPreviewText")->setText(QStringLiteral("ŁAę jA"));

        // The spacing the generated record holds.
        const QString source = test::child<QsciScintilla>(window, "SynEdit1")->text();
        // Finds the comment text in the generated source and takes the part of its line before it,
        // with commas removed. For example "  2, //  number of pixels of interspace" gives 2.
        // toInt gives 0 if that text is not a number.
        const auto field = [&](const char* comment) {
            const int at = source.indexOf(QString::fromLatin1(comment));
            const int start = source.lastIndexOf(QLatin1Char('\n'), at) + 1;
            return source.mid(start, at - start).remove(QLatin1Char(',')).trimmed().toInt();
        };
        const int interspace = field("//  number of pixels of interspace");
        const int space = field("// number of pixels of space character");
        const GlyphStrip& strip = window.textTab()->fontEditWindow()->strip();
        // The highest level and the scale to 0..255: 2 bits give 3 and 85, 4 bits give 15 and 17,
        // so the top level is always shown as 255.
        const int maxLevel = (1 << way.bits) - 1;
        std::vector<std::vector<int>> expected(64, std::vector<int>(128, 0)); // 0..255
        int x = 0;
        // The text is turned into Windows-1250 bytes so they can be matched with the codes of the
        // strip. A space moves on by the space width plus the interspace and draws nothing.
        for (unsigned char c : toCp1250(QStringLiteral("ŁAę jA"))) {
            if (c == ' ') {
                x += space + interspace;
                continue;
            }
            // Each matching glyph is copied at x, cut off at 64 rows and 128 columns, and x moves
            // on by its width plus the interspace. A code missing from the strip leaves x where it
            // was.
            for (const auto& g : strip)
                if (g.code == c) {
                    for (int gy = 0; gy < g.picture.height() && gy < 64; ++gy)
                        for (int gx = 0; gx < g.picture.width() && x + gx < 128; ++gx)
                            expected[gy][x + gx] = way.bits == 1
                                                       ? ((g.picture.pixel(gx, gy) & 0xFFFFFF) != kWhite ? 255 : 0)
                                                       : inkLevelOf(g.picture.pixel(gx, gy), maxLevel) * (255 / maxLevel);
                    x += g.picture.width() + interspace;
                }
        }
        const PreviewScreen& screen = preview->screen();
        ASSERT_EQ(screen.width, 128);
        ASSERT_EQ(screen.height, 64);
        EXPECT_EQ(differences(screen, [&](int px, int py) { return expected[py][px] != 0; }), "") << packing << way.bits;
        int wrongLevels = 0, between = 0;
        for (int py = 0; py < 64; ++py)
            for (int px = 0; px < 128; ++px) {
                // lit is stored row by row, 128 values to a row, so the index is py * 128 + px.
                const int level = screen.lit[std::size_t(py) * 128 + std::size_t(px)];
                wrongLevels += level != expected[py][px];
                between += level > 0 && level < 255;
            }
        EXPECT_EQ(wrongLevels, 0) << packing << " " << way.bits << " bits a pixel";
        // Levels between 0 and 255 must show up exactly when there is more than 1 bit per pixel.
        EXPECT_EQ(between > 0, way.bits > 1) << "grey levels shown for " << way.bits << " bits a pixel";
    }
    EXPECT_TRUE(messages.messages.empty());
    window.textTab()->fontEditWindow()->close();
}

TEST(DisplayPreviewTest, SampleTextIsDrawnInTheFontsCharacterSet) {
    test::startAfresh();
    test::MessageRecorder messages;
    MainWindow window;
    test::child<QComboBox>(window, "FontCombo")->setCurrentText(QStringLiteral("DejaVu Sans"));
    auto* charset = test::child<QComboBox>(window, "cboxCharset");
    // The charset is chosen by its item data, not by its shown text.
    charset->setCurrentIndex(charset->findData(QStringLiteral("cp1251")));
    test::child<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("\u0416A"));
    test::child<QPushButton>(window, "BitBtn2")->click();
    test::child<QPushButton>(window, "BitBtn3")->click();
    auto* preview = test::child<DisplayPreview>(window, "TextDisplayPreview");
    // Sets the sample text and counts the lit pixels. Only the total is compared, not where the
    // pixels lie.
    const auto lit = [&](const QString& text) {
        test::child<QLineEdit>(*preview, "edPreviewText")->setText(text);
        const PreviewScreen& screen = preview->screen();
        int count = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) count += screen.at(x, y) ? 1 : 0;
        return count;
    };
    // "Ж" is 0xC6 in Windows-1251: the preview draws that glyph, pixel for pixel.
    int ink = 0;
    for (const auto& g : window.textTab()->fontEditWindow()->strip())
        if (g.code == 0xC6)
            for (int y = 0; y < g.picture.height(); ++y)
                for (int x = 0; x < g.picture.width(); ++x) ink += (g.picture.pixel(x, y) & 0xFFFFFF) != kWhite;
    ASSERT_GT(ink, 0);
    EXPECT_EQ(lit(QStringLiteral("\u0416")), ink);
    // Letters the set has no code for draw nothing, not the glyphs of other codes.
    EXPECT_EQ(lit(QStringLiteral("\u0141\u0119")), 0);
    EXPECT_TRUE(messages.messages.empty());
    window.textTab()->fontEditWindow()->close();
}

} // namespace
