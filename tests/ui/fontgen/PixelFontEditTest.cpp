#include "core/shell/PictureOps.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/GlyphGridWidget.h"
#include "ui/fontgen/GlyphPictureBox.h"
#include "ui/fontgen/PixelFontEditWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

Picture glyphFrom(const std::vector<std::string>& rows) {
    Picture p(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == '#') p.setPixel(x, y, kBlack);
    return p;
}

class PixelFontEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        PictureClipboard::instance().clear();
        window.resetEditor();
        window.beginStrip(10, QStringLiteral("Test 8pt"));
    }
    void click(const char* button) {
        QTest::mouseClick(test::child<QPushButton>(window, button), Qt::LeftButton);
    }
    bool saveShown() { return !test::child<QPushButton>(window, "btnSave")->isHidden(); }

    PixelFontEditWindow window;
};

TEST_F(PixelFontEdit, PressOnAGridLineFillsTheCellRightOfItAfterTheEditTimer) {
    window.addGlyph(Picture(3, 2), 'a');
    window.selectGlyph(0);
    EXPECT_FALSE(saveShown());
    auto* grid = test::child<GlyphGridWidget>(window, "imgGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->size(), QSize(3 * 11 + 1, 2 * 11 + 1));
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(11, 5));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(11, 5));
    EXPECT_EQ(window.workingGlyph().pixel(1, 0),
              kWhite); // the glyph follows the grid only when the timer fires
    QTRY_COMPARE(window.workingGlyph().pixel(1, 0), kBlack);
    EXPECT_EQ(window.workingGlyph().pixel(0, 0), kWhite);
    EXPECT_TRUE(saveShown());
    // The right button paints background; the strip keeps its glyph until "Save".
    QTest::mousePress(grid, Qt::RightButton, {}, QPoint(15, 3));
    QTRY_COMPARE(window.workingGlyph().pixel(1, 0), kWhite);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(2 * 11 + 5, 11 + 5));
    QTRY_COMPARE(window.workingGlyph().pixel(2, 1), kBlack);
    EXPECT_EQ(window.strip()[0].picture.pixel(2, 1), kWhite);
    click("btnSave");
    EXPECT_EQ(window.strip()[0].picture.pixel(2, 1), kBlack);
}

TEST_F(PixelFontEdit, MovesRotateAndUndoEachOther) {
    const Picture glyph = glyphFrom({"#..", ".#.", "..#", "##."});
    window.addGlyph(glyph, 'a');
    window.selectGlyph(0);
    click("btnUp");
    EXPECT_EQ(window.workingGlyph(), glyphFrom({".#.", "..#", "##.", "#.."}));
    EXPECT_TRUE(saveShown());
    click("btnDown");
    EXPECT_EQ(window.workingGlyph(), glyph);
    click("btnRight");
    EXPECT_EQ(window.workingGlyph(), glyphFrom({".#.", "..#", "#..", ".##"}));
    click("btnLeft");
    EXPECT_EQ(window.workingGlyph(), glyph);
    click("btnInvert");
    click("btnInvert");
    EXPECT_EQ(window.workingGlyph(), glyph);
    click("btnSet");
    EXPECT_EQ(window.workingGlyph(), Picture(3, 4, kBlack));
    click("btnClear");
    EXPECT_EQ(window.workingGlyph(), Picture(3, 4, kWhite));

    const Picture flat = glyphFrom({"#.##"});
    window.addGlyph(flat, 'b');
    window.selectGlyph(1);
    click("btnUp");
    EXPECT_EQ(window.workingGlyph(), flat);
}

TEST_F(PixelFontEdit, PasteScalesATallerPictureAndTheClipboardKeepsIt) {
    window.addGlyph(Picture(8, 10), 'a');
    window.selectGlyph(0);
    auto* preview = test::child<GlyphPictureBox>(window, "imgPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(10, 12));

    emit preview->pasteRequested(); // an empty clipboard: nothing happens
    EXPECT_FALSE(saveShown());

    Picture tall(8, 12, kBlack);
    copyToPictureClipboard(tall);
    emit preview->pasteRequested();
    EXPECT_EQ(window.workingGlyph(), Picture(8, 10, kBlack)); // drawn unscaled, cut at 10 rows
    EXPECT_EQ(pictureClipboardContent()->height(), 12);
    EXPECT_TRUE(saveShown());

    Picture taller(8, 13, kWhite);
    taller.setPixel(0, 11, kBlack); // nearest neighbour: row 9 of 10 comes from row 11 of 13
    copyToPictureClipboard(taller);
    emit preview->pasteRequested();
    EXPECT_EQ(window.workingGlyph().width(), 8);
    EXPECT_EQ(window.workingGlyph().height(), 10);
    EXPECT_EQ(window.workingGlyph().pixel(0, 9), kBlack);
    ASSERT_TRUE(pictureClipboardContent());
    EXPECT_EQ(pictureClipboardContent()->width(), 8);
    EXPECT_EQ(pictureClipboardContent()->height(), 10);

    // A strip entry keeps its size when a bigger picture is pasted onto it.
    copyToPictureClipboard(Picture(30, 30, kBlack));
    emit test::child<GlyphPictureBox>(window, "glyph0")->pasteRequested();
    EXPECT_EQ(window.strip()[0].picture, Picture(8, 10, kBlack));

    // Copy from an entry, and closing the window empties the clipboard.
    window.addGlyph(glyphFrom({"#."}), 'b');
    emit test::child<GlyphPictureBox>(window, "glyph1")->copyRequested();
    EXPECT_EQ(*pictureClipboardContent(), glyphFrom({"#."}));
    window.show();
    window.close();
    EXPECT_FALSE(pictureClipboardContent());
}

TEST_F(PixelFontEdit, SaveWritesTheFirstEntryOfTheSelectedCodeOnly) {
    window.addGlyph(Picture(2, 2), 'x');
    window.addGlyph(Picture(2, 2), 'x');
    window.selectGlyph(1);
    click("btnSet");
    click("btnSave");
    EXPECT_EQ(window.strip()[0].picture, Picture(2, 2, kBlack));
    EXPECT_EQ(window.strip()[1].picture, Picture(2, 2, kWhite));
    EXPECT_EQ(window.selectedCode(), 'x');
    EXPECT_EQ(test::child<QLabel>(window, "lbAscii")->text(), QStringLiteral("ASCII = (120)"));

    // A new rasterising hides "Save" and empties the strip.
    window.resetEditor();
    EXPECT_FALSE(saveShown());
    window.beginStrip(5, QStringLiteral("next"));
    EXPECT_TRUE(window.strip().empty());
}

TEST_F(PixelFontEdit, CharacterLabelShowsAnAmpersandLiterally) {
    window.addGlyph(Picture(1, 1), '&');
    window.selectGlyph(0);
    EXPECT_EQ(test::child<QLabel>(window, "lbChar")->text(), QStringLiteral("&"));
    EXPECT_EQ(test::child<QLabel>(window, "lbWidth")->text(), QStringLiteral("width = 1"));
}

} // namespace
} // namespace dotwerk
