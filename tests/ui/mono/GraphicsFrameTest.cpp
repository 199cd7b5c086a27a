// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/GraphicsFrame.h"
#include "core/mono/Packing.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/mono/CSourceView.h"
#include "ui/mono/DemoPicture.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/mono/PixelGridView.h"
#include "ui/shell/CNameField.h"
#include "ui/shell/Utilities.h"

#include <gtest/gtest.h>

#include <climits>

#include <QAccessible>
#include <QAction>
#include <QFontDatabase>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QPointer>

#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsTabPage.h"

#include <memory>

using namespace dotwerk;

namespace {

// Ink a left click leaves in the lower rows: the tests expect it at row 16 and below, and
// MoveDownCarriesRow15IntoTheLowerInk shows it belongs to the row, not to the pixel.
constexpr Rgb kCyan = rgb(0, 255, 255);
// Ink for the upper rows: a click on row 15 or above, and hex data read into rows 0 to 1, come out
// in this colour.
constexpr Rgb kYellow = rgb(255, 255, 0);

// The frame inside a tab page, as the main window holds it.
struct GraphicsTab : ::testing::Test, test::GraphicsTabPage {
    // Catches every message box the frame would show, so tests can count them and check their form
    // or text, and none of them blocks the run.
    test::MessageRecorder recorder;

    // The grid is found by object name, so renaming the widget breaks every test that clicks or
    // measures it.
    PixelGridView* grid() const { return child<PixelGridView>("imgGrid"); }
    // The centre of a pixel's cell in the grid view.
    QPoint cell(int x, int y) const {
        // With a pitch of 6 and a gap of 1, pixel (2, 14) maps to (1 + 12 + 3, 1 + 84 + 3) = (16,
        // 88), the middle of its cell, so rounding in the view cannot land the click on a
        // neighbour.
        const int p = grid()->pitch();
        return {grid()->gap() + x * p + p / 2, grid()->gap() + y * p + p / 2};
    }
    // The working picture, which strokes change at once; the committed copy can lag behind it or
    // hold a text stamp preview, as later tests check.
    const Picture& picture() const { return frame->workingPicture().picture(); }
    std::vector<std::uint8_t> packed() const {
        // Packed always as T2B, so the bytes depend only on the picture and not on the orientation
        // the tab's own radio buttons choose.
        const auto bits = toMonoBitmap(picture());
        return packPicture(bits.view(), ByteOrientation::T2B, false);
    }
    // Black is the empty background, so every pixel of any other colour counts as ink, whichever
    // of the two inks it has.
    int inked() const {
        int n = 0;
        for (auto p : picture().pixels())
            n += p != kBlack;
        return n;
    }
};

} // namespace

TEST_F(GraphicsTab, BiggestBrushAtTheBottomRightPaintsOnePixel) {
    open("128", "64");
    // Cleared first because a 128x64 tab opens with the demo picture, whose ink would swamp the
    // single pixel counted below.
    frame->findChild<QPushButton*>(QStringLiteral("btnClear"))->click();
    child<QComboBox>("cbMnoznik")->setCurrentText(QStringLiteral("x30"));
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(127, 63));
    // Only one pixel, although the brush is 30 wide: the brush reaches right and down from the
    // clicked cell and is cut at the picture's edge.
    EXPECT_EQ(inked(), 1);
    EXPECT_EQ(picture().pixel(127, 63), kCyan);
    // A right click clears with the same brush.
    QTest::mouseClick(grid(), Qt::RightButton, {}, cell(120, 60));
    EXPECT_EQ(inked(), 0);
    // The coordinate labels change only on mouse moves with a button held, as the drag test shows.
    EXPECT_EQ(child<QLabel>("lbX")->text(), QStringLiteral("x:")); // clicks alone move nothing
}

TEST_F(GraphicsTab, DragPaintsEveryPixelOnTheWayAndTheRefreshRecolours) {
    open();
    // Press at row 14 and move through rows 15 to 17, so the stroke crosses from the upper ink
    // rows into the lower ones.
    QTest::mousePress(grid(), Qt::LeftButton, {}, cell(2, 14));
    for (int y = 15; y <= 17; ++y) {
        // A move event with the left button held, built by hand because QTest's mouseMove sends no
        // button state.
        QMouseEvent move(QEvent::MouseMove, QPointF(cell(2, y)), grid()->mapToGlobal(QPointF(cell(2, y))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid(), &move);
    }
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, cell(2, 17));
    EXPECT_EQ(child<QLabel>("lbX")->text(), QStringLiteral("x: 2"));
    EXPECT_EQ(child<QLabel>("lbY")->text(), QStringLiteral("y: 17"));
    // Row 16 lies below the band boundary, so the stroke recolours it cyan even though it started
    // in the upper rows.
    EXPECT_EQ(picture().pixel(2, 16), kCyan);
    // Four pixels: the press at row 14 and one for each of the three moves.
    EXPECT_EQ(inked(), 4);
    // The committed copy catches up only on the periodic refresh, so the test waits instead of
    // checking right away.
    EXPECT_TRUE(test::waitFor("the stroke to be committed", [&] { return frame->workingPicture().committed() == picture(); }));
}

// A slow stroke (the refresh runs between its moves) ending in one fast jump: every pixel on the
// way is painted, and the whole stroke, press to release, goes back with one undo.
TEST_F(GraphicsTab, AStrokeIsUnbrokenAndUndoesInOneStep) {
    open("64", "32");
    frame->findChild<QPushButton*>(QStringLiteral("btnClear"))->click();
    // Each move carries the left button as held, so the grid treats it as part of the stroke
    // started by the press.
    const auto moveTo = [&](QPoint pixel) {
        QMouseEvent move(QEvent::MouseMove, QPointF(cell(pixel.x(), pixel.y())),
                         grid()->mapToGlobal(QPointF(cell(pixel.x(), pixel.y()))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid(), &move);
    };
    QTest::mousePress(grid(), Qt::LeftButton, {}, cell(0, 20));
    for (int x = 1; x <= 10; ++x) {
        moveTo({x, 20});
        // 70 ms is longer than the 50 ms refresh, so the refresh commits the picture several times
        // while the stroke is still going.
        QTest::qWait(70); // a slow hand: the 50 ms refresh runs during the stroke
    }
    // A single report jumps 30 columns and 10 rows from (10, 20), so the grid must fill every cell
    // on the line between the two points.
    moveTo({40, 30}); // one report for 30 pixels
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, cell(40, 30));
    // Eleven pixels for columns 0 to 10 and thirty for columns 11 to 40, one in each column.
    EXPECT_EQ(inked(), 11 + 30);
    // One pixel in each column, each touching the one before: a line, not dots.
    int previousRow = 20;
    // Each column must hold ink, at a row no more than one away from the column before; gaps would
    // mean the jump was drawn as two dots only.
    for (int x = 0; x <= 40; ++x) {
        int row = -1;
        for (int y = 0; y < 32; ++y)
            if (picture().pixel(x, y) != kBlack) row = y;
        ASSERT_GE(row, 0) << "column " << x << " is empty";
        EXPECT_LE(std::abs(row - previousRow), 1) << "column " << x;
        previousRow = row;
    }
    // The last inked column ends on row 30, the row of the release.
    EXPECT_EQ(previousRow, 30);
    // A single undo clears all 41 pixels, although refreshes ran in the middle of the stroke:
    // press to release is one step.
    frame->undo();
    EXPECT_EQ(inked(), 0);
    frame->redo();
    // Redo brings back all 11 + 30 pixels in one step as well.
    EXPECT_EQ(inked(), 41);
}

TEST_F(GraphicsTab, MoveDownCarriesRow15IntoTheLowerInk) {
    open();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(5, 15));
    // Row 15 is the last upper row, so the clicked pixel starts out yellow.
    ASSERT_EQ(picture().pixel(5, 15), kYellow);
    child<QPushButton>("btnMoveDown")->click();
    // After the move the same pixel sits on row 16 and turns cyan; the count stays 1, so the move
    // shifts ink rather than copying it.
    EXPECT_EQ(picture().pixel(5, 16), kCyan);
    EXPECT_EQ(inked(), 1);
}

TEST_F(GraphicsTab, WhiteBackgroundSwitchKeepsTheDrawingAndInvertsTheBytes) {
    open();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(3, 3));
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(20, 20));
    const Picture drawing = picture();
    const auto normal = packed();
    auto* whiteBackground = child<QCheckBox>("CheckBox2");
    // CheckBox2 turns on the white background; every packed byte must then be the exact complement
    // of the byte it had before.
    whiteBackground->click();
    const auto white = packed();
    for (std::size_t i = 0; i < normal.size(); ++i)
        EXPECT_EQ(white[i], std::uint8_t(~normal[i]));
    // While the white background is on, both RadioButton1 and the two-colour box CheckBox1 are
    // disabled.
    EXPECT_FALSE(child<QRadioButton>("RadioButton1")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isEnabled());
    whiteBackground->click();
    // Switching back yields the very same pixels, so the inversion loses nothing.
    EXPECT_EQ(picture(), drawing);
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isEnabled());
}

TEST_F(GraphicsTab, WhiteInkTurnsTwoColourOffAndDisablesIt) {
    open();
    auto* twoColour = child<QCheckBox>("CheckBox1");
    // Clicking RadioButton2 both unticks the two-colour box and disables it.
    child<QRadioButton>("RadioButton2")->click();
    EXPECT_FALSE(twoColour->isChecked());
    EXPECT_FALSE(twoColour->isEnabled());
    // Toggling the background on and off must not enable two-colour again while RadioButton2 is
    // chosen.
    child<QCheckBox>("CheckBox2")->click();
    child<QCheckBox>("CheckBox2")->click();
    EXPECT_FALSE(twoColour->isChecked());
    EXPECT_FALSE(twoColour->isEnabled());
    // Only a return to RadioButton1 enables two-colour again.
    child<QRadioButton>("RadioButton1")->click();
    EXPECT_TRUE(twoColour->isEnabled());
}

TEST_F(GraphicsTab, SizeFieldsShowBadValuesAndKeepTheDrawingUntilTheSizeChanges) {
    open();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(1, 1));
    auto* width = child<QComboBox>("ComboBox1");
    // A bad value is marked by a style sheet on the line edit, so an empty style sheet means the
    // text is accepted.
    const auto isMarked = [width] { return !width->lineEdit()->styleSheet().isEmpty(); };
    // Typed key by key: no box, the field shows what is wrong, the drawing stays.
    for (const char* typed : {"a", "ab", "abc", "70000"}) {
        width->setEditText(QString::fromLatin1(typed));
        EXPECT_TRUE(isMarked()) << typed;
    }
    EXPECT_TRUE(recorder.messages.empty());
    // The tooltip names the limit and the size asked for, with the height that stays at 24.
    EXPECT_EQ(width->toolTip(), QStringLiteral("Width and height can be at most 65535 pixels (asked for 70000 x 24)."));
    // Waiting longer than any delayed apply proves the bad text never reaches the picture, its
    // width or the stored "kw" value.
    QTest::qWait(600);
    EXPECT_EQ(inked(), 1);
    EXPECT_EQ(frame->workingPicture().width(), 32);
    EXPECT_EQ(appSettings().readText("kw", ""), "32");

    // The same size again, even on Enter, keeps the drawing.
    width->setEditText(QStringLiteral("32"));
    EXPECT_FALSE(isMarked());
    // Enter on an unchanged width is not a resize, so the drawn pixel stays.
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(inked(), 1);

    width->setEditText(QStringLiteral("40"));
    // A valid new width is applied after a delay, hence the wait; the resize starts a blank
    // picture and stores 40 under "kw".
    EXPECT_TRUE(test::waitFor("the width of 40 to be applied", [&] { return frame->workingPicture().width() == 40; }));
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(appSettings().readText("kw", ""), "40");
    // At scale 5 each cell takes 6 pixels with its gap, so 40 columns give 40 * 6 + 1 = 241
    // pixels, the last gap included.
    EXPECT_EQ(grid()->width(), 40 * 6 + 1); // scale 5 with a one-pixel gap

    // The size change is a step of its own: undo brings back the old size, its drawing and its number.
    frame->undo();
    EXPECT_EQ(frame->workingPicture().width(), 32);
    EXPECT_EQ(inked(), 1);
    EXPECT_EQ(width->currentText(), QStringLiteral("32"));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(GraphicsTab, ClickedPixelSurvivesAScaleChange) {
    open();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(3, 20));
    // The slider sets the scale; at 8 the grid becomes 32 * 9 + 1 = 289 wide once the rebuild is
    // done.
    child<QSlider>("TrackBar3")->setValue(8);
    EXPECT_TRUE(test::waitFor("the grid at scale 8", [&] { return grid()->width() == 32 * 9 + 1; }));
    EXPECT_EQ(picture().pixel(3, 20), kCyan);
    EXPECT_EQ(inked(), 1);
}

TEST_F(GraphicsTab, EveryKindOfEditUndoesToTheStartAndRedoesToTheEnd) {
    open();
    std::vector<Picture> states{picture()};
    // Each step waits until the stroke is committed and then a little over one refresh, so the
    // refresh has recorded the edit as an undo step before the next edit starts.
    const auto step = [&](const std::function<void()>& edit) {
        edit();
        ASSERT_TRUE(test::waitFor("the stroke to be committed", [&] { return frame->workingPicture().committed() == picture(); }));
        QTest::qWait(60); // the refresh after a stroke records it
        states.push_back(picture());
    };
    step([&] { // a stroke
        QTest::mousePress(grid(), Qt::LeftButton, {}, cell(2, 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(cell(3, 2)), grid()->mapToGlobal(QPointF(cell(3, 2))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid(), &move);
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, cell(3, 2));
    });
    step([&] { child<QPushButton>("btnMoveRight")->click(); });
    step([&] { child<QPushButton>("btnMoveDown")->click(); });
    step([&] { child<QPushButton>("btnInvert")->click(); });
    // A 4x4 black picture pasted through the miPaste action counts as one more kind of edit.
    step([&] {
        PictureClipboard::instance().set(Picture(4, 4, kBlack));
        frame->findChild<QAction*>(QStringLiteral("miPaste"))->trigger();
    });
    // Every edit must change the picture; otherwise two states would match and the undo checks
    // below could pass by chance.
    for (std::size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << i;
    // Back with Ctrl+Z to the start, forward with Ctrl+Y and Ctrl+Shift+Z to the end.
    grid()->setFocus();
    // Going from the last state back to the first, each Ctrl+Z must restore exactly the state
    // before that edit.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(picture(), states[i - 1]) << i;
    }
    // Undo is disabled once the first state is reached.
    EXPECT_FALSE(child<QPushButton>("btnUndo")->isEnabled());
    for (std::size_t i = 1; i < states.size(); ++i) {
        // Odd steps redo with Ctrl+Y and even steps with Ctrl+Shift+Z, so both shortcuts are
        // tested along one redo run.
        QTest::keyClick(grid(), i % 2 ? Qt::Key_Y : Qt::Key_Z,
                        i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(picture(), states[i]) << i;
    }
    EXPECT_FALSE(child<QPushButton>("btnRedo")->isEnabled());
}

TEST_F(GraphicsTab, SaveDialogProposesTheTableNameWithTheFormatsEnding) {
    open();
    child<QLineEdit>("Edit2")->setText(QStringLiteral("logo"));
    const struct {
        const char* format;
        const char* name;
    } cases[] = {{"rbAvrGCC", "logo.c"}, {"rbBinFile", "logo.bin"}, {"rbBMPfile", "logo.bmp"}};
    for (const auto& c : cases) {
        child<QRadioButton>(c.format)->setChecked(true);
        // With no name given, the request proposes the table name plus the ending of the chosen
        // format and asks before overwriting a file.
        const auto request = frame->saveRequest(QString());
        EXPECT_EQ(request.proposedName, QString::fromLatin1(c.name));
        EXPECT_TRUE(request.confirmOverwrite);
    }
    // A bare name typed into the dialog gets the format's ending.
    QTemporaryDir folder;
    // The dialog opens in the folder stored under "frmGrafikaSaveDLG".
    appSettings().writeText("frmGrafikaSaveDLG", folder.path().toStdString());
    child<QRadioButton>("rbBinFile")->setChecked(true);
    test::FileDialogScript dialogs;
    // A bare "table" typed into the dialog gets ".bin" from the chosen binary format, and the file
    // is written under that full name.
    dialogs.type(QStringLiteral("table"));
    child<QPushButton>("btnSave")->click();
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("logo.bin"));
    EXPECT_EQ(dialogs.last().folder, folder.path());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("table.bin"))));
}

TEST_F(GraphicsTab, StoredSize128x64ShowsTheDemoAndOtherSizesStartBlank) {
    open("128", "64");
    // Only a stored size of 128x64 opens with the demo picture; 120x64 opens blank.
    EXPECT_EQ(picture(), demoPicture());
    EXPECT_GT(inked(), 100);
    // Destroys the page, frame and all, so that open() builds a fresh one from the new stored
    // size.
    page.reset();
    open("120", "64");
    EXPECT_EQ(inked(), 0);
}

TEST_F(GraphicsTab, ScaleRebuildWaitsForTheSliderToRest) {
    open();
    auto* slider = child<QSlider>("TrackBar3");
    slider->setValue(2);
    // The scale label follows the slider at once, while the grid is rebuilt later, hence the
    // waits.
    EXPECT_EQ(child<QLabel>("Label14")->text(), QStringLiteral("x 2"));
    // At scale 2 there is no gap: 32 * 2 = 64; at scale 20 each cell has a one-pixel gap, giving
    // 32 * 21 + 1 = 673.
    EXPECT_TRUE(test::waitFor("the grid at scale 2", [&] { return grid()->width() == 32 * 2; })) << grid()->width();
    slider->setValue(20);
    EXPECT_TRUE(test::waitFor("the grid at scale 20", [&] { return grid()->width() == 32 * 21 + 1; })) << grid()->width();
}

// The sizes are those of what Save would write now: after a new size and every option, not only after
// the last save.
TEST_F(GraphicsTab, StatisticsFollowTheSizeAndEveryOption) {
    open("128", "64");
    auto* normal = child<QLabel>("lbRleIN");
    // 128 * 64 / 8 = 1024 picture bytes plus 5 header bytes give 1029, written with a space as the
    // thousands separator.
    EXPECT_EQ(normal->text(), QStringLiteral("1 029"));
    // The header is ticked at the start, so this click removes it and leaves 1024.
    child<QCheckBox>("cbxIncludeSize")->click();
    EXPECT_EQ(normal->text(), QStringLiteral("1 024"));
    child<QCheckBox>("cbxRLEcompress")->click();
    EXPECT_NE(child<QLabel>("lbRleOUT")->text(), QStringLiteral("---"));
    auto* width = child<QComboBox>("ComboBox1");
    width->setEditText(QStringLiteral("64"));
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    // After Enter applies width 64, 64 * 64 / 8 = 512 bytes with no header.
    EXPECT_EQ(normal->text(), QStringLiteral("512"));
}

TEST_F(GraphicsTab, TheWarningAboutATooLargeCTableComesAndGoesWithTheSize) {
    open("512", "512");
    QMainWindow main;
    // The status bar belongs to a main window, so the page is handed over to one; page no longer
    // owns it after release().
    main.setCentralWidget(page.release());
    main.show();
    const auto status = [&] { return main.statusBar()->currentMessage(); };
    child<QCheckBox>("cbxIncludeSize")->click();
    // Without the header, 512 * 512 / 8 = 32768 bytes, which is enough to trigger the warning
    // about the C array.
    EXPECT_TRUE(status().startsWith(QStringLiteral("The C array takes 32768 bytes"))) << status().toStdString();
    // The warning is for the C table only: the binary format clears it, and going back to the C
    // format shows it again.
    child<QRadioButton>("rbBinFile")->click();
    EXPECT_TRUE(status().isEmpty()) << status().toStdString();
    child<QRadioButton>("rbAvrGCC")->click();
    EXPECT_FALSE(status().isEmpty());
    auto* width = child<QComboBox>("ComboBox1");
    width->setEditText(QStringLiteral("64"));
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    // 64 * 512 / 8 = 4096 bytes no longer triggers the warning.
    EXPECT_TRUE(status().isEmpty()) << status().toStdString();
}

TEST_F(GraphicsTab, PreviewSavesAndClipboardAgree) {
    open("128", "64");
    test::TempFolder folder;
    const auto target = folder.file("logo.c");
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(target));
    child<QLineEdit>("Edit2")->setText(QStringLiteral("logo"));
    // The declaration label follows the table name as it is typed.
    EXPECT_EQ(child<QLabel>("lbDeclaration")->text(), QStringLiteral("const uint8_t logo[] PROGMEM = "));
    child<QPushButton>("btnPrev")->click();
    const QString shown = CSourceView::instance().text();
    child<QPushButton>("btnSave")->click();
    // The saved C file is byte for byte the text the preview showed.
    EXPECT_EQ(QString::fromLatin1(test::readBytes(target)), shown);
    // The folder of the chosen file is stored with a trailing slash for the next dialog.
    EXPECT_EQ(appSettings().readText("frmGrafikaSaveDLG", ""), folder.path().string() + "/");
    const auto lines = splitLines(test::readBytes(target));
    // The ninth line of the file gives the resolution and the 1029 bytes that include the header.
    EXPECT_EQ(lines[8], "\t// res: 128x64   - 1029 bytes");
    // The clipboard text starts at the resolution line, not at the first line of the file.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\t// res: 128x64")));
    EXPECT_EQ(child<QLabel>("lbRleIN")->text(), QStringLiteral("1 029"));

    // Escape hides the preview window.
    QTest::keyClick(&CSourceView::instance(), Qt::Key_Escape);
    EXPECT_FALSE(CSourceView::instance().isVisible());

    child<QRadioButton>("rbBinFile")->click();
    // Preview works for the C text only, so it is disabled for the binary format.
    EXPECT_FALSE(child<QPushButton>("btnPrev")->isEnabled());
    const auto bin = folder.file("logo.bin");
    dialogs.choose(fromPath(bin));
    child<QPushButton>("btnSave")->click();
    // The binary file holds exactly the counted bytes: 1024 picture bytes and the 5 header bytes.
    EXPECT_EQ(test::readBytes(bin).size(), 1029u);

    child<QRadioButton>("rbBMPfile")->click();
    // A BMP has no header or RLE option, so both boxes are disabled.
    EXPECT_FALSE(child<QCheckBox>("cbxIncludeSize")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("cbxRLEcompress")->isEnabled());
    const auto bmp = folder.file("logo.bmp");
    dialogs.choose(fromPath(bmp));
    child<QPushButton>("btnSave")->click();
    // Reading the saved BMP back gives the picture unchanged.
    EXPECT_EQ(loadPictureFile(fromPath(bmp)), picture());

    // Cancelling writes nothing and keeps the stored folder.
    dialogs.cancel();
    // With the dialog cancelled, the stored folder stays "/nowhere/" because nothing was chosen.
    appSettings().writeText("frmGrafikaSaveDLG", "/nowhere/");
    child<QPushButton>("btnSave")->click();
    EXPECT_EQ(appSettings().readText("frmGrafikaSaveDLG", ""), "/nowhere/");
}

TEST_F(GraphicsTab, RleStatisticsShowSavingInColour) {
    open("128", "64");
    child<QPushButton>("btnClear")->click();
    child<QCheckBox>("cbxRLEcompress")->click();
    child<QPushButton>("btnPrev")->click();
    // A cleared 128x64 picture compresses to 20 bytes.
    EXPECT_EQ(child<QLabel>("lbRleOUT")->text(), QStringLiteral("20"));
    EXPECT_EQ(child<QLabel>("lbGain")->text(), QStringLiteral("1 004"));
    // A positive gain is shown in green; the thousands are grouped with a space, as in the other
    // byte counts.
    EXPECT_EQ(child<QLabel>("lbGain")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(child<QLabel>("lbRlePercent")->text(), QStringLiteral("~  99%"));
    // The preview window is shared by every test, so it is hidden before the next one runs.
    CSourceView::instance().hide();
}

TEST_F(GraphicsTab, HexReaderDrawsIntoThePictureAndGoesWithTheFrame) {
    open("16", "24");
    // The reader window is created on demand by the Hex button and reached through the frame.
    child<QPushButton>("btnHex")->click();
    QPointer<HexReaderWindow> reader = frame->hexReader();
    ASSERT_TRUE(reader);
    // In front of the main window while in use, not above every other program.
    EXPECT_FALSE(reader->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(reader->parentWidget(), frame->window());
    // The reader opens with the tab's width of 16 and ticks the vertical layout, matching the
    // tab's T2B output.
    EXPECT_EQ(reader->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("16"));
    auto* text = reader->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Paste here HEX data of desired picture"));
    EXPECT_TRUE(reader->findChild<QRadioButton*>(QStringLiteral("rbVerical"))->isChecked()) << "the tab's T2B";
    reader->findChild<QRadioButton*>(QStringLiteral("rbHorizontal"))->setChecked(true);
    // In the horizontal layout a 16-wide row takes two bytes: 0x80 inks (0, 0), the second row's
    // 0x01 inks (15, 1), and the last 0x01 inks (15, 2), three pixels in all.
    const QString pasted = QStringLiteral("0x80, 0x00,\n0x00,0x01,0x01");
    text->setPlainText(pasted);
    reader->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    // Drawing leaves the pasted text as it was in the reader.
    EXPECT_EQ(text->toPlainText(), pasted);
    EXPECT_EQ(picture().pixel(0, 0), kYellow); // recoloured into the band's ink
    EXPECT_EQ(picture().pixel(15, 1), kYellow);
    EXPECT_EQ(inked(), 3);

    // Deleting the page takes the reader window with it, which the QPointer sees as null.
    page.reset();
    EXPECT_TRUE(reader.isNull());
}

TEST_F(GraphicsTab, HexReaderKeepsTheTextAndPointsAtTheBadValue) {
    open("16", "8");
    child<QPushButton>("btnHex")->click();
    HexReaderWindow* reader = frame->hexReader();
    reader->findChild<QRadioButton*>(QStringLiteral("rbHorizontal"))->setChecked(true);
    auto* text = reader->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    auto* status = reader->findChild<QLabel*>(QStringLiteral("lbStatus"));
    // The third value, 0xZ1, cannot be read; the two before it give 8 + 1 = 9 pixels.
    const QString pasted = QStringLiteral("0xFF, 0x01,\n 0xZ1 , 0x80");
    text->setPlainText(pasted);
    reader->convert();
    EXPECT_EQ(text->toPlainText(), pasted);
    // The bad value is selected in the text and the status names it by position and by its text,
    // so the user can find it.
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("0xZ1"));
    EXPECT_TRUE(status->text().contains(QStringLiteral("Value 3"))) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("\"0xZ1\""))) << status->text().toStdString();
    EXPECT_EQ(inked(), 9); // the two bytes before it

    // A whole declaration with comments reads like its body.
    text->setPlainText(QStringLiteral("// logo\nconst uint8_t logo[] PROGMEM = { /* row 0 */ 0x00, 0x00,\n"
                                      "  0x0F, 0x00 // row 1\n};\n"));
    reader->convert();
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("4 bytes drawn"))) << status->text().toStdString();
    EXPECT_EQ(inked(), 4);
    EXPECT_EQ(picture().pixel(4, 1), kYellow);

    // Escape closes the window.
    QPointer<HexReaderWindow> guard = reader;
    reader->show();
    // The window must be active for the Escape key to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(reader));
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_TRUE(test::waitFor("the hex reader to close", [&] { return guard.isNull() || !guard->isVisible(); }));
}

TEST_F(GraphicsTab, HexReaderReadsTheTabsOwnOutputBackInItsOrientation) {
    // The tab's own C text, plain and RLE, in each orientation: the reader starts from the tab's
    // width and orientation and takes the header for what it is, so the picture comes back as it was.
    for (const char* orientation : {"rbT2B", "rbB2T", "rbL2R", "rbR2L"})
        for (bool rle : {false, true}) {
            SCOPED_TRACE(std::string(orientation) + (rle ? " RLE" : ""));
            open("24", "20");
            QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(1, 1));
            QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(22, 17));
            QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(5, 12));
            child<QRadioButton>(orientation)->click();
            if (rle) child<QCheckBox>("cbxRLEcompress")->click();
            child<QPushButton>("btnPrev")->click();
            const QString cText = CSourceView::instance().text();
            const Picture drawn = picture();
            child<QPushButton>("btnClear")->click();
            // Typed but not applied: the reader must take the width 24 from the header in the
            // text, not this 8.
            child<QComboBox>("ComboBox1")->setEditText(QStringLiteral("8")); // a width typed, not taken
            child<QPushButton>("btnHex")->click();
            HexReaderWindow* reader = frame->hexReader();
            auto* text = reader->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
            text->setPlainText(cText);
            // The picture must come back exactly as drawn for each orientation, plain or RLE, and
            // both the reader's width field and the tab's width show 24.
            reader->convert();
            EXPECT_EQ(picture(), drawn);
            EXPECT_EQ(reader->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("24"));
            EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("24"));
        }
    CSourceView::instance().hide();
}

TEST_F(GraphicsTab, CopyAndPasteThroughThePictureBoxMenu) {
    open("128", "64");
    auto* box = child<QLabel>("imgPreview");
    auto action = [&](const char* name) { return box->findChild<QAction*>(QString::fromLatin1(name)); };
    // The shared picture clipboard is emptied so that paste finds nothing to paste.
    PictureClipboard::instance().clear();
    const Picture before = picture();
    action("miPaste")->trigger(); // an empty clipboard changes nothing
    EXPECT_EQ(picture(), before);

    action("miCopy")->trigger();
    EXPECT_EQ(pictureClipboardContent(), before);

    // A larger picture is scaled to the picture's own size, and the clipboard keeps the scaled one.
    copyToPictureClipboard(Picture(300, 200, kWhite));
    action("miPaste")->trigger();
    EXPECT_EQ(picture().width(), 128);
    EXPECT_EQ(picture().height(), 64);
    EXPECT_EQ(pictureClipboardContent()->width(), 128);
    action("miPaste")->trigger(); // pasting again keeps the size
    EXPECT_EQ(picture().width(), 128);

    // A smaller one lands at the top left of a white picture.
    copyToPictureClipboard(Picture(2, 2, kBlack));
    action("miPaste")->trigger();
    EXPECT_EQ(picture().pixel(1, 1), kBlack);
    EXPECT_EQ(picture().pixel(2, 2), kWhite);
    PictureClipboard::instance().clear();
}

TEST_F(GraphicsTab, TextStampPreviewsThenInserts) {
    open("64", "32");
    child<QLineEdit>("edText")->setText(QStringLiteral("Hi"));
    child<QComboBox>("FontCombo")->setEditText(QStringLiteral("DejaVu Sans"));
    child<QComboBox>("cboxFontSize")->setEditText(QStringLiteral("12"));
    // A click with Ctrl places the text stamp instead of painting.
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::ControlModifier, cell(4, 4));
    EXPECT_EQ(inked(), 0); // CTRL + click draws nothing
    int previewInk = 0;
    EXPECT_TRUE(test::waitFor("the text stamp preview", [&] {
        // Counts the ink in the committed copy, where the preview appears, and keeps that count
        // for the insert check.
        return (previewInk = [&] {
                   int n = 0;
                   for (auto p : frame->workingPicture().committed().pixels())
                       n += p != kBlack;
                   return n;
               }()) > 0;
    }));
    EXPECT_EQ(inked(), 0); // the preview lives on the committed copy only
    child<QPushButton>("btnWstaw")->click();
    // Inserting puts the previewed letters into the working picture with exactly the previewed
    // ink.
    EXPECT_EQ(inked(), previewInk);
    // The stamp is placed at (4, 4), so the four rows above it must stay black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_EQ(picture().pixel(x, y), kBlack) << x << "," << y;

    // "invert text" in blue mode cuts black letters into an inked area.
    child<QPushButton>("btnSet")->click();
    child<QCheckBox>("cbxInvertText")->click();
    child<QPushButton>("btnWstaw")->click();
    EXPECT_EQ(int(picture().pixels().size()) - inked(), previewInk);

    // A huge font draws only what lands on the picture.
    child<QComboBox>("cboxFontSize")->setEditText(QStringLiteral("5000"));
    child<QLineEdit>("edText")->setText(QString(200, QLatin1Char('W')));
    child<QPushButton>("btnWstaw")->click();
    EXPECT_EQ(picture().width(), 64);
    EXPECT_EQ(picture().height(), 32);
}

TEST_F(GraphicsTab, HostileStoredPanelSizesKeepBothPanelsInSight) {
    // Both extremes of int are stored as panel sizes; the frame must still show both panels at a
    // sane size.
    for (const int stored : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(stored);
        appSettings().writeInt("frGRpnl2", stored);
        appSettings().writeInt("frGRpnl3", stored);
        open();
        auto* right = frame->findChild<QWidget*>(QStringLiteral("Panel2"));
        EXPECT_TRUE(test::waitFor("both panels in sight", [&] {
            return frame->rightPanelWidth() < frame->width() && frame->rightPanelWidth() >= 0 &&
                   frame->picturePanelHeight() < right->height();
        })) << frame->rightPanelWidth() << " " << frame->picturePanelHeight();
    }
    // Puts the stored sizes back to 300 and 177 so the extreme values do not stay in the settings.
    appSettings().writeInt("frGRpnl2", 300);
    appSettings().writeInt("frGRpnl3", 177);
}

// A panel dragged (or stored) narrower than its controls keeps them whole: it scrolls up and down
// only, and no button is cut off at the right.
TEST_F(GraphicsTab, TheOutputPanelIsNeverNarrowerThanItsControls) {
    open();
    auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("Splitter1"));
    auto* controls = frame->findChild<QScrollArea*>(QStringLiteral("ScrollBox3"));
    // The right panel is pushed down to 100 pixels, narrower than its controls.
    splitter->setSizes({splitter->width() - 100, 100});
    QApplication::processEvents();
    EXPECT_GT(frame->rightPanelWidth(), 100);
    // The splitter keeps the panel wide enough that the scroll area's viewport fits the controls'
    // minimum width, so only vertical scrolling is left.
    EXPECT_GE(controls->viewport()->width(), controls->widget()->minimumSizeHint().width());
}

TEST_F(GraphicsTab, StoredPanelSizesAndAFailedSave) {
    appSettings().writeInt("frGRpnl2", 420);
    // 5000 would leave nothing below the picture box, so the frame caps it at about half the
    // panel, 8 pixels allowed for rounding.
    appSettings().writeInt("frGRpnl3", 5000); // would leave nothing below: half the panel instead
    open();
    // Applied once the shown frame has been laid out.
    EXPECT_TRUE(test::waitFor("the stored right panel width", [&] { return frame->rightPanelWidth() == 420; })) << frame->rightPanelWidth();
    const int rightHeight = frame->findChild<QWidget*>(QStringLiteral("Panel2"))->height();
    EXPECT_LE(frame->picturePanelHeight(), rightHeight / 2 + 8);
    // The picture box leaves the output controls room enough to show without scrolling.
    auto* controls = frame->findChild<QScrollArea*>(QStringLiteral("ScrollBox3"));
    // A scroll bar maximum of 0 means the controls fit and nothing scrolls.
    EXPECT_TRUE(test::waitFor("the output controls to fit without scrolling", [&] { return controls->verticalScrollBar()->maximum() == 0; }));

    test::TempFolder folder;
    // The folder "missing" is never created, so the write must fail with a message box.
    const auto target = folder.file("missing") / "logo.c";
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(target));
    child<QPushButton>("btnSave")->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Unable to write to")))
        << recorder.messages[0].text.toStdString();
    // The folder the user chose is stored even though writing failed.
    EXPECT_EQ(appSettings().readText("frmGrafikaSaveDLG", ""), (folder.path() / "missing").string() + "/");
    appSettings().writeInt("frGRpnl2", 300);
    appSettings().writeInt("frGRpnl3", 177);
}

// A screen reader toggles a check box without clicking it; the keyboard presses it. Both do what a
// click does, and a later click does the opposite of the state it finds.
TEST_F(GraphicsTab, CheckBoxesActOnTheirStateWhateverChangesIt) {
    open();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(3, 3));
    const auto normal = packed();
    auto* whiteBackground = child<QCheckBox>("CheckBox2");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(whiteBackground);
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->actionInterface(), nullptr);
    // The accessible toggle changes the check state without a click; the frame must still invert
    // the bytes and disable RadioButton1.
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(whiteBackground->isChecked());
    EXPECT_EQ(packed()[0], std::uint8_t(~normal[0]));
    EXPECT_FALSE(child<QRadioButton>("RadioButton1")->isEnabled());
    whiteBackground->setFocus();
    // Space on the focused box unchecks it, and the bytes go back to the first packing.
    QTest::keyClick(whiteBackground, Qt::Key_Space);
    EXPECT_FALSE(whiteBackground->isChecked());
    EXPECT_EQ(packed(), normal);
    // A click after those two changes checks the box again, acting on the state it finds.
    whiteBackground->click();
    EXPECT_EQ(packed()[0], std::uint8_t(~normal[0]));
}

TEST_F(GraphicsTab, SizeStatisticsFollowEveryOption) {
    open("16", "8");
    auto* normal = child<QLabel>("lbRleIN");
    const QString withHeader = normal->text();
    // setChecked alone, with no click, must update the byte count as well.
    child<QCheckBox>("cbxIncludeSize")->setChecked(false);
    const QString withoutHeader = normal->text();
    EXPECT_NE(withHeader, withoutHeader);
    child<QCheckBox>("cbxIncludeSize")->setChecked(true);
    EXPECT_EQ(normal->text(), withHeader);
    // Drawing changes the compressed size when the stroke ends, without a preview or a save.
    const QString compressed = child<QLabel>("lbRleOUT")->text();
    // Eight pixels, one every other column of row 3, change the RLE input enough that the
    // compressed size differs.
    for (int x = 0; x < 16; x += 2) QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(x, 3));
    EXPECT_NE(child<QLabel>("lbRleOUT")->text(), compressed) << "the statistics after drawing";
}

TEST_F(GraphicsTab, TableNameRefusesWhatCannotNameTheArray) {
    open();
    auto* name = child<QLineEdit>("Edit2");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("picture"));
    // A key event with key code 0 and only text, as an input method sends it; the field must
    // refuse the letter anyway.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u0107")); // no key code of its own
    QApplication::sendEvent(name, &typed);
    EXPECT_EQ(name->text(), QStringLiteral("picture"));
    // The refusal quotes the letter that was refused between quotation marks.
    EXPECT_TRUE(lastRefusal(name).contains(QStringLiteral("\u201E\u0107\u201D"))) << lastRefusal(name).toStdString();
    // A first digit is shown as a problem while it lasts, and Preview refuses it with the reason.
    name->setText(QStringLiteral("2logo"));
    // A leading digit is allowed in the field but marked in the tooltip, and Preview then refuses
    // with the same reason.
    EXPECT_TRUE(name->toolTip().contains(QStringLiteral("begins with a digit")));
    child<QPushButton>("btnPrev")->click();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_TRUE(recorder.messages.back().text.contains(QStringLiteral("begins with a digit")));
}

// Where "Tahoma" is not installed, the stamp's field names the installed family that draws instead.
TEST_F(GraphicsTab, StampFontIsAnInstalledFamilyAndSaysWhenItStandsIn) {
    open();
    auto* font = child<QComboBox>("FontCombo");
    // The field always shows a family that is installed; where Tahoma is absent, its tooltip says
    // so and names that family.
    EXPECT_TRUE(QFontDatabase::hasFamily(font->currentText())) << font->currentText().toStdString();
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        EXPECT_TRUE(font->toolTip().startsWith(QStringLiteral("Tahoma is not installed; ") + font->currentText()));
}
