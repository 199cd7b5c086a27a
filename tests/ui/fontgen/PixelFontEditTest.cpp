// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureOps.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/GlyphGridWidget.h"
#include "ui/fontgen/GlyphPictureBox.h"
#include "ui/fontgen/PixelFontEditWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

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

// The clipboard is a shared instance, so clearing it in SetUp keeps pictures from passing between
// tests; each test starts from an empty strip.
class PixelFontEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        PictureClipboard::instance().clear();
        window.resetEditor();
        window.beginStrip(10, QStringLiteral("Test 8pt"));
    }
    // Looks the button up by object name; a misspelt name gives a null child.
    void click(const char* button) {
        QTest::mouseClick(test::child<QPushButton>(window, button), Qt::LeftButton);
    }
    // Checks isHidden, not isVisible: most tests never show the window, so isVisible would be
    // false for every child of it.
    bool saveShown() { return !test::child<QPushButton>(window, "btnSave")->isHidden(); }

    PixelFontEditWindow window;
};

TEST_F(PixelFontEdit, PressOnAGridLineFillsTheCellRightOfItAfterTheEditTimer) {
    window.addGlyph(Picture(3, 2), 'a');
    window.selectGlyph(0);
    EXPECT_FALSE(saveShown());
    auto* grid = test::child<GlyphGridWidget>(window, "imgGrid");
    ASSERT_NE(grid, nullptr);
    // Each cell takes a pitch of 11 and the grid adds one closing line: 3 cells give 34 pixels
    // across. Point (11,5) lies on the line between cells 0 and 1.
    EXPECT_EQ(grid->size(), QSize(3 * 11 + 1, 2 * 11 + 1));
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(11, 5));
    EXPECT_EQ(window.workingGlyph().pixel(1, 0),
              kWhite); // the glyph follows the grid when the timer fires, or at the release
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(11, 5));
    EXPECT_EQ(window.workingGlyph().pixel(1, 0), kBlack);
    EXPECT_EQ(window.workingGlyph().pixel(0, 0), kWhite);
    EXPECT_TRUE(saveShown());
    // The right button paints background; the strip keeps its glyph until "Save".
    QTest::mousePress(grid, Qt::RightButton, {}, QPoint(15, 3));
    // QTRY_COMPARE handles events while it polls, so the edit timer can fire with the button still
    // held.
    QTRY_COMPARE(window.workingGlyph().pixel(1, 0), kWhite);
    // (27,16) lies inside cell (2,1) at a pitch of 11.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(2 * 11 + 5, 11 + 5));
    QTRY_COMPARE(window.workingGlyph().pixel(2, 1), kBlack);
    EXPECT_EQ(window.strip()[0].picture.pixel(2, 1), kWhite);
    click("btnSave");
    EXPECT_EQ(window.strip()[0].picture.pixel(2, 1), kBlack);
}

// A fast drag reported once: every cell of the line between press and release is painted, and
// the stroke undoes in one step.
TEST_F(PixelFontEdit, AFastStrokeIsUnbrokenAndUndoesInOneStep) {
    window.addGlyph(Picture(10, 6), 'a');
    window.selectGlyph(0);
    auto* grid = test::child<GlyphGridWidget>(window, "imgGrid");
    grid->setCellSize(10); // the hidden window's area would fit smaller cells
    // The point 5 pixels into cell (x,y), clear of the grid lines.
    const auto at = [grid](int x, int y) { return QPoint(x * grid->pitch() + 5, y * grid->pitch() + 5); };
    QTest::mousePress(grid, Qt::LeftButton, {}, at(0, 0));
    // A single move straight to the far cell, with the left button held, stands for a drag whose
    // positions in between were never reported.
    QMouseEvent move(QEvent::MouseMove, QPointF(at(9, 5)), grid->mapToGlobal(QPointF(at(9, 5))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at(9, 5));
    // Each column must hold ink, and neighbouring columns' ink rows may differ by at most one, so
    // the line from (0,0) to (9,5) has no gaps; 10 inked pixels means one per column.
    int inked = 0, previousRow = 0;
    for (int x = 0; x < 10; ++x) {
        int row = -1;
        for (int y = 0; y < 6; ++y)
            if (window.workingGlyph().pixel(x, y) == kBlack) {
                row = y;
                ++inked;
            }
        ASSERT_GE(row, 0) << "column " << x << " is empty";
        EXPECT_LE(std::abs(row - previousRow), 1) << "column " << x;
        previousRow = row;
    }
    EXPECT_EQ(inked, 10);
    window.undo();
    EXPECT_EQ(window.workingGlyph(), Picture(10, 6));
}

TEST_F(PixelFontEdit, MovesRotateAndUndoEachOther) {
    const Picture glyph = glyphFrom({"#..", ".#.", "..#", "##."});
    window.addGlyph(glyph, 'a');
    window.selectGlyph(0);
    click("btnUp");
    // Up shifts rows up and wraps the top row to the bottom; Right shifts each row right and wraps
    // its last pixel to the front.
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

    // A one-row glyph moved up wraps onto itself and stays the same.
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
    // The preview is two pixels larger each way than the 8x10 glyph.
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
    // Unlike the 12-row picture, this 13-row one is scaled to the glyph's 8x10, and the clipboard
    // then holds the scaled copy.
    EXPECT_EQ(window.workingGlyph().height(), 10);
    EXPECT_EQ(window.workingGlyph().pixel(0, 9), kBlack);
    ASSERT_TRUE(pictureClipboardContent());
    EXPECT_EQ(pictureClipboardContent()->width(), 8);
    EXPECT_EQ(pictureClipboardContent()->height(), 10);

    // A strip entry keeps its size when a bigger picture is pasted onto it.
    copyToPictureClipboard(Picture(30, 30, kBlack));
    // glyph0 is strip entry 0, so the paste lands in the strip, not in the working glyph.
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
    // Two entries share the code 'x'; the edit made on entry 1 is saved into entry 0, the first
    // with that code, and entry 1 stays white.
    window.addGlyph(Picture(2, 2), 'x');
    window.addGlyph(Picture(2, 2), 'x');
    window.selectGlyph(1);
    click("btnSet");
    click("btnSave");
    EXPECT_EQ(window.strip()[0].picture, Picture(2, 2, kBlack));
    EXPECT_EQ(window.strip()[1].picture, Picture(2, 2, kWhite));
    EXPECT_EQ(window.selectedCode(), 'x');
    // 120 is the code of 'x'.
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


TEST_F(PixelFontEdit, LeavingAnEditedGlyphAsksAndTheChosenEntryIsMarked) {
    // The recorder answers every question with Yes until questionAnswer is changed.
    test::MessageRecorder recorder;
    window.addGlyph(Picture(2, 2), 'a');
    window.addGlyph(Picture(2, 2), ' ');
    window.addGlyph(Picture(2, 2), 'c');
    auto entry = [&](int i) { return test::child<GlyphPictureBox>(window, ("glyph" + std::to_string(i)).c_str()); };
    auto* mark = test::child<QWidget>(window, "stripHighlight");
    QTest::mouseClick(entry(0), Qt::LeftButton);
    // The window is never shown here, so the mark can only be visible when the window is; its
    // geometry is checked either way.
    EXPECT_TRUE(mark->isVisible() || !window.isVisible());
    EXPECT_TRUE(mark->geometry().contains(entry(0)->geometry()));

    // Yes writes the edit into the strip before the other glyph is shown.
    click("btnSet");
    // Leaving a glyph with an unsaved edit asks exactly one question.
    QTest::mouseClick(entry(1), Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].form, MessageForm::Question);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Save char (  [ a ]  -  ascii: 97  ) ?   "));
    EXPECT_EQ(window.strip()[0].picture, Picture(2, 2, kBlack));
    EXPECT_EQ(window.selectedIndex(), 1);
    EXPECT_TRUE(mark->geometry().contains(entry(1)->geometry()));

    // No leaves the strip as it was; a glyph left unchanged asks nothing.
    recorder.questionAnswer = QMessageBox::No;
    click("btnSet");
    QTest::mouseClick(entry(2), Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 2u);
    // A space is named "space" in the question rather than shown as a blank.
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Save char (  [ space ]  -  ascii: 32  ) ?   "));
    EXPECT_EQ(window.strip()[1].picture, Picture(2, 2, kWhite));
    // Entry 2 was left unedited, so moving away from it asks nothing.
    QTest::mouseClick(entry(0), Qt::LeftButton);
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(PixelFontEdit, EveryKindOfEditUndoesToTheStartAndRedoesToTheEndAcrossSave) {
    window.addGlyph(glyphFrom({"#..", "...", "..."}), 'a');
    window.selectGlyph(0);
    auto* grid = test::child<GlyphGridWidget>(window, "imgGrid");
    // One state per kind of edit; the loop below checks each differs from the one before, so every
    // undo step is visible.
    std::vector<Picture> states{window.workingGlyph()};
    const QPoint cell22(2 * grid->pitch() + 2, 2 * grid->pitch() + 2);
    QTest::mousePress(grid, Qt::LeftButton, {}, cell22); // draw
    QTest::mouseRelease(grid, Qt::LeftButton, {}, cell22);
    // Waits for the edit timer so the drawn cell is in the glyph before it is recorded.
    QTest::qWait(60);
    states.push_back(window.workingGlyph());
    click("btnRight"); // move
    states.push_back(window.workingGlyph());
    // Save sits between edits, so undo and redo must cross it.
    click("btnSave");
    click("btnInvert");
    states.push_back(window.workingGlyph());
    PictureClipboard::instance().set(glyphFrom({"##", "##"}));
    test::child<GlyphPictureBox>(window, "imgPreview")->pasteRequested(); // paste
    states.push_back(window.workingGlyph());
    for (std::size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << i;

    window.show();
    // Ctrl+Z goes to the active window, so the test waits for activation before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(window.workingGlyph(), states[i - 1]) << i;
    }
    // Undo updates the grid widget's own glyph, not only the window's working copy.
    EXPECT_EQ(test::child<GlyphGridWidget>(window, "imgGrid")->glyph(), states[0]);
    for (std::size_t i = 1; i < states.size(); ++i) {
        window.redo();
        EXPECT_EQ(window.workingGlyph(), states[i]) << i;
    }
    // The edits after Save are redone, so the glyph again differs from the saved strip.
    EXPECT_TRUE(window.hasUnsavedEdit());
    window.hide();
}

TEST_F(PixelFontEdit, BigGlyphFitsTheGridAndCtrlWheelZooms) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.beginStrip(96, QStringLiteral("Big 72pt"));
    window.addGlyph(Picture(90, 96), 'W');
    window.selectGlyph(0);
    QTest::qWait(20); // the layout settles
    auto* grid = test::child<GlyphGridWidget>(window, "imgGrid");
    auto* area = test::child<QWidget>(window, "sbGrid");
    // A 96-row glyph in a shown window shrinks the cells below 10 pixels so the grid fits inside
    // sbGrid's height.
    EXPECT_LT(grid->cellSize(), 10);
    EXPECT_LE(grid->height(), area->height());
    // Nothing overlaps: the preview stands clear of the move buttons.
    auto* preview = test::child<QWidget>(window, "imgPreview");
    for (const char* name : {"btnUp", "btnLeft", "btnRight", "btnDown"}) {
        auto* button = test::child<QWidget>(window, name);
        const QRect previewRect(preview->mapTo(&window, QPoint(0, 0)), preview->size());
        const QRect buttonRect(button->mapTo(&window, QPoint(0, 0)), button->size());
        EXPECT_FALSE(previewRect.intersects(buttonRect)) << name;
    }
    const int before = grid->cellSize();
    // An angle delta of 120 upward with Ctrl held stands for one wheel step forward, which must
    // enlarge the cells.
    QWheelEvent wheel(QPointF(5, 5), grid->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &wheel);
    EXPECT_GT(grid->cellSize(), before);
    // The grid keeps the size rule from the first test: cells times pitch plus the closing line.
    EXPECT_EQ(grid->width(), 90 * grid->pitch() + 1);
    window.hide();
}

} // namespace
} // namespace dotwerk
