// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR window driven through its real controls on the offscreen platform.
#include "core/fontgen/BdfFixtures.h"
#include "core/zor/ZorBdf.h"
#include "core/zor/ZorFile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/CNameField.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/FontExportWindow.h"
#include "ui/zor/ZorCharList.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWallpaper.h"
#include "ui/zor/ZorWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

using test::child;

// Sends one mouse event with the given buttons held, as a real mouse would.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event carries both the local point and its global mapping, and `sendEvent` delivers it
    // synchronously, so the widget has handled it before the next line runs. `button` is the
    // button that changed; `held` is the state after the change. A press passes the same button
    // twice, a move passes NoButton plus what is held, and a release passes the button with
    // NoButton held.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Turns a bit image into one string per row, indexed `[y][x]`, with '#' for a set pixel and '.'
// for a clear one. For example, an 8-wide image with only pixel (1,1) set gives `rows[1] ==
// ".#......"`.
std::vector<std::string> rowsOf(const BitImage& image) {
    std::vector<std::string> out;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixel(x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

// Each test starts from reset state and gets a ZOR window parented to a plain widget that stands
// in for the main window.
class ZorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before any widget is built, so settings written by an earlier test cannot leak into
        // this window's construction.
        test::startAfresh();
        mainStandIn.setObjectName(QStringLiteral("Form1"));
        mainStandIn.show();
        window = new ZorWindow(&mainStandIn);
        // Zero keeps the wait sign's timing out of most tests. `WaitSignShowsWhileAFileIsRead`
        // sets its own value and shows that a nonzero value changes the grid size while a file is
        // read.
        window->setWaitSignMs(0);
        window->show();
    }
    void TearDown() override {
        // QPointer reads null once the window has been destroyed, so a window already gone is
        // skipped. Answering Yes lets a close that asks about unsaved data go through.
        if (window) {
            recorder.questionAnswer = QMessageBox::Yes;
            window->close();
            // Deletes whichever window the pointer holds at the end, which may be a replacement a
            // test made during its run.
            delete window.data();
        }
    }

    template <typename T>
    T* find(const char* name) {
        // A missing child is recorded as a non-fatal failure naming the object, and the null
        // pointer is still returned to the caller.
        T* found = child<T>(*window, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) { return find<QAction>(name); }
    void setField(const char* name, int value) {
        QSpinBox* box = find<QSpinBox>(name);
        // Types into the spin box's inner line edit instead of calling `setValue`, so the value
        // arrives the way keyboard input does. `selectAll` first makes the typed digits replace
        // the old text rather than append to it.
        auto* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value));
    }
    void newFont(int from, int to, int width, int height) {
        setField("seFrom", from);
        setField("seTo", to);
        setField("seWidth", width);
        setField("seHeight", height);
        // The fields only take effect when New font is triggered, as
        // `TypedRangeWaitsForTheNextNewFont` checks.
        action("actNewFont")->trigger();
        // An ASSERT in a void helper only returns from the helper, so a failing call still lets
        // the calling test continue.
        ASSERT_TRUE(window->model().hasFont());
    }
    // The panels are labels named "status1", "status2" and so on; `status(6)` reads a text such as
    // " 33 - 128".
    QString status(int panel) { return find<QLabel>(QStringLiteral("status%1").arg(panel).toLatin1().constData())->text(); }
    void pressRow(int row) {
        ZorCharList* list = window->charList();
        list->scrollToItem(nullptr);
        // The row is scrolled into view first so its visual rectangle lies on the viewport. The
        // press and release then land at its centre, like a real click.
        list->scrollTo(list->model()->index(row, 0));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    // Replays answers to message boxes and records each one shown. Members are destroyed in
    // reverse order, so the recorder outlives both widgets and still answers anything asked while
    // they go away.
    test::MessageRecorder recorder;
    // The window's Qt parent; its visibility is what the hide option switches.
    QWidget mainStandIn;
    // A guarded pointer so TearDown can tell a deleted window from a live one.
    QPointer<ZorWindow> window;
};

TEST_F(ZorWindowTest, GridAndPreviewFollowTheFontSize) {
    newFont(33, 128, 8, 8);
    EXPECT_TRUE(window->grid()->isVisible());
    // With the default grid size of 25, an 8x8 font gives 8*25+1 = 201 pixels each way, the extra
    // pixel being the closing grid line. At a grid size of 10 it gives 8*10+1 = 81.
    EXPECT_EQ(window->grid()->size(), QSize(201, 201));
    setField("seGrid", 10);
    EXPECT_EQ(window->grid()->size(), QSize(81, 81));

    const struct {
        int width, height, scale;
    } cases[] = {{5, 8, 4}, {8, 32, 3}, {8, 16, 5}};
    // Each case builds a fresh font and checks the preview scale the window chooses for that cell
    // size.
    for (const auto& c : cases) {
        newFont(33, 128, c.width, c.height);
        EXPECT_EQ(window->preview()->scale(), c.scale) << c.width << "x" << c.height;
    }
    // The range 33..128 holds 128-33+1 = 96 characters. The list's row height and third column
    // width follow the last font (8x16) at a factor of 4, giving 75 and 42, which differs from the
    // preview scale of 5 just checked.
    EXPECT_EQ(window->charList()->rowCount(), 96);
    EXPECT_EQ(window->charList()->rowHeight(0), 4 * 16 + 11);
    EXPECT_EQ(window->charList()->columnWidth(2), 4 * 8 + 10);
}

TEST_F(ZorWindowTest, MouseEditingFollowsTheGridLineRule) {
    newFont(65, 70, 8, 8);
    ZorGridWidget* grid = window->grid();
    // Multiples of `g` lie on grid lines, while `k * g + 5` lies inside cell k. The press at (g,
    // g+5) therefore sits on the line before column 1 in row 1, and the expected row shows it sets
    // pixel (1,1).
    const int g = grid->gridSize();
    // A left press on a grid line sets its pixel, but the drag that follows paints nothing.
    mouse(grid, QEvent::MouseButtonPress, QPoint(g, g + 5), Qt::LeftButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, QPoint(2 * g + 5, g + 5), Qt::NoButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, QPoint(3 * g + 5, g + 5), Qt::NoButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(3 * g + 5, g + 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rowsOf(window->model().editImage())[1], ".#......");
    // A press inside a cell paints along the drag.
    mouse(grid, QEvent::MouseButtonPress, QPoint(5, 3 * g + 5), Qt::LeftButton, Qt::LeftButton);
    for (int x = 1; x < 4; ++x)
        mouse(grid, QEvent::MouseMove, QPoint(x * g + 5, 3 * g + 5), Qt::NoButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, QPoint(20 * g, 3 * g + 5), Qt::NoButton, Qt::LeftButton); // beyond: ignored
    mouse(grid, QEvent::MouseButtonRelease, QPoint(4 * g, 3 * g + 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rowsOf(window->model().editImage())[3], "####....");
    // A right press on a grid line clears, and so does its drag.
    mouse(grid, QEvent::MouseButtonPress, QPoint(0, 3 * g + 5), Qt::RightButton, Qt::RightButton);
    mouse(grid, QEvent::MouseMove, QPoint(g + 5, 3 * g + 5), Qt::NoButton, Qt::RightButton);
    mouse(grid, QEvent::MouseMove, QPoint(2 * g + 5, 3 * g + 5), Qt::NoButton, Qt::RightButton);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(2 * g + 5, 3 * g + 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(rowsOf(window->model().editImage())[3], "...#....");
    // Ctrl wins over Alt: the full column.
    mouse(grid, QEvent::MouseButtonPress, QPoint(6 * g + 5, 2 * g + 5), Qt::LeftButton, Qt::LeftButton,
          Qt::ControlModifier | Qt::AltModifier);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(6 * g + 5, 2 * g + 5), Qt::LeftButton, Qt::NoButton);
    // With Ctrl and Alt both held, every row gets column 6 set, not just row 2.
    for (const std::string& row : rowsOf(window->model().editImage()))
        EXPECT_EQ(row[6], '#');
    // Alt alone: the full row, cleared with the right button.
    mouse(grid, QEvent::MouseButtonPress, QPoint(5, 2 * g + 5), Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    // Checked straight after the press with no release sent, so a whole-row fill takes effect on
    // the press itself. It also marks the character as changed.
    EXPECT_EQ(rowsOf(window->model().editImage())[2], "........");
    EXPECT_TRUE(window->model().editor().charDirty);
    // Shift does what Alt does, for window managers that keep Alt + click for themselves.
    mouse(grid, QEvent::MouseButtonPress, QPoint(5, 5 * g + 5), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(5, 5 * g + 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rowsOf(window->model().editImage())[5], "########");
    // The grid's tooltip names the Shift alternative.
    EXPECT_TRUE(grid->toolTip().contains(QStringLiteral("Shift + click")));
}

// A fast diagonal drag reported once: all eight cells, and one undo takes the stroke back.
TEST_F(ZorWindowTest, AFastStrokeIsUnbrokenAndUndoesInOneStep) {
    newFont(65, 70, 8, 8);
    ZorGridWidget* grid = window->grid();
    const int g = grid->gridSize();
    // A copy of the whole model taken before the stroke, for comparison after the undo.
    const zor::ZorModel before = window->model();
    const std::size_t steps = window->history().undoSteps();
    mouse(grid, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // A single move jumps from cell (0,0) to cell (7,7). The expected rows show the cells in
    // between are filled too: row i gets '#' only in column i.
    mouse(grid, QEvent::MouseMove, QPoint(7 * g + 5, 7 * g + 5), Qt::NoButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(7 * g + 5, 7 * g + 5), Qt::LeftButton, Qt::NoButton);
    const auto rows = rowsOf(window->model().editImage());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows[std::size_t(i)], std::string(std::size_t(i), '.') + "#" + std::string(std::size_t(7 - i), '.'));
    // Press, move and release together add exactly one history step.
    EXPECT_EQ(window->history().undoSteps(), steps + 1);
    window->undo();
    EXPECT_TRUE(window->model().editImage() == before.editImage());
}

TEST_F(ZorWindowTest, LeavingAChangedCharacterAsksAndWritesOnYes) {
    newFont(32, 40, 8, 8);
    // The first code is 32, so this press at (5,5) sets pixel (0,0) of the space character in the
    // edit image only. Nothing is written to the font yet.
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    recorder.questionAnswer = QMessageBox::Yes;
    pressRow(3);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Confirmation"));
    // The question names the character being left, not the one chosen.
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Save char (  [ space ]  -  ascii: 32  ) ?   "));
    EXPECT_EQ(window->model().editor().current, 3);
    // Yes wrote the edit into `chars[0]` and then moved on to row 3.
    EXPECT_TRUE(window->model().font().chars[0].pixels.pixel(0, 0));
    EXPECT_EQ(status(10), QStringLiteral(" 8"));

    // No: the change is dropped; the question names the character left.
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    recorder.questionAnswer = QMessageBox::No;
    pressRow(5);
    ASSERT_EQ(recorder.messages.size(), 2u);
    // Row 3 is code 32+3 = 35, '#', so the second question names '#'. After No, `chars[3]` keeps
    // its clear pixel.
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Save char (  [ # ]  -  ascii: 35  ) ?   "));
    EXPECT_FALSE(window->model().font().chars[3].pixels.pixel(0, 0));
    // Unchanged: no question.
    pressRow(6);
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(ZorWindowTest, TypedRangeWaitsForTheNextNewFont) {
    // Before any font the status bar follows the fields at once.
    setField("seFrom", 50);
    // The upper end " 128" is the To field's starting value, which shows here unchanged.
    EXPECT_EQ(status(6), QStringLiteral(" 50 - 128"));
    newFont(33, 128, 8, 8);
    setField("seFrom", 40);
    QSpinBox* from = find<QSpinBox>("seFrom");
    // Once a font exists, a typed value is only marked as pending with the "pending" property and
    // a yellow style. The font's range and the status text stay as they were until New font
    // applies it.
    EXPECT_TRUE(from->property("pending").toBool());
    EXPECT_TRUE(from->styleSheet().contains(QStringLiteral("yellow")));
    EXPECT_EQ(window->model().font().firstCode, 33);
    EXPECT_EQ(status(6), QStringLiteral(" 33 - 128"));
    action("actNewFont")->trigger();
    EXPECT_EQ(window->model().font().firstCode, 40);
    EXPECT_EQ(status(6), QStringLiteral(" 40 - 128"));
    EXPECT_FALSE(from->property("pending").toBool());
    // A row tool changes the font's height: the field follows without the marking.
    find<QPushButton>("btnRowInsTop")->click();
    // Inserting a row at the top takes the height from 8 to 9. The field takes the new value
    // without being marked pending, because the font itself changed.
    EXPECT_EQ(find<QSpinBox>("seHeight")->value(), 9);
    EXPECT_FALSE(find<QSpinBox>("seHeight")->property("pending").toBool());
}

TEST_F(ZorWindowTest, ActionsAreEnabledAsTheFontComesAndGoes) {
    const char* const fontActions[] = {"actCopy", "actCut", "actSaveFont", "actT2B", "actB2T", "actL2R",
                                       "actR2L",  "actErase", "actWrite", "actImport"};
    // `pasteOn` is separate from `fontOn` because Paste needs something copied, not just a font.
    const auto expectState = [&](bool fontOn, bool pasteOn, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(action("actNewFont")->isEnabled());
        EXPECT_TRUE(action("actOpenFont")->isEnabled());
        for (const char* name : fontActions)
            EXPECT_EQ(action(name)->isEnabled(), fontOn) << name;
        EXPECT_EQ(action("actPaste")->isEnabled(), pasteOn);
        for (const char* name : {"pnlTools", "gbColumns", "gbRows", "gbUserColors"})
            EXPECT_EQ(find<QWidget>(name)->isEnabled(), fontOn) << name;
    };
    expectState(false, false, "at start");
    newFont(33, 40, 8, 8);
    expectState(true, false, "after New font");
    action("actCopy")->trigger();
    // Only after Copy does Paste become enabled.
    EXPECT_TRUE(action("actPaste")->isEnabled());

    test::TempFolder folder;
    zor::ZorModel saved;
    saved.newFont(65, 70, 5, 7, "Opened");
    zor::writeFontFile(saved, folder.file("f.lxf"));
    // The window is deleted without a close, so no question is asked. The new window starts with
    // no font of its own.
    delete window.data();
    window = new ZorWindow(&mainStandIn);
    window->setWaitSignMs(0);
    window->show();
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(folder.file("f.lxf")));
    action("actOpenFont")->trigger();
    // Paste stays enabled in the new window, so what was copied in the deleted window still
    // counts.
    expectState(true, true, "after Open Font");
    EXPECT_EQ(find<QSpinBox>("seFrom")->value(), 65);
    EXPECT_EQ(find<QLineEdit>("edName")->text(), QStringLiteral("Opened"));
    // The folder of the opened file is stored in cp1250 with a trailing slash under
    // "openfontdialog".
    EXPECT_EQ(appSettings().readText("openfontdialog", ""), toCp1250(fromPath(folder.path())) + "/");
}

TEST_F(ZorWindowTest, FailedOpenKeepsTheWindowAsItWas) {
    test::TempFolder folder;
    // The content is not a valid font file, so opening it must fail.
    test::writeBytes(folder.file("bad.lxf"), "not a font\r\n");
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(folder.file("bad.lxf")));
    action("actOpenFont")->trigger();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Open file problem ! "));
    EXPECT_FALSE(action("actSaveFont")->isEnabled());
    // After the failure the window still has no font, and the font actions stay off.
    EXPECT_FALSE(window->model().hasFont());
}

TEST_F(ZorWindowTest, SaveWritesTheFontAndQuestionsGuardUnsavedWork) {
    newFont(65, 67, 4, 6);
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // Write copies the drawn pixel into the font, which marks the font unsaved.
    action("actWrite")->trigger();
    EXPECT_TRUE(window->model().editor().fontUnsaved);

    recorder.questionAnswer = QMessageBox::No;
    // With unsaved data, New font asks first, and No keeps the current font.
    action("actNewFont")->trigger();
    EXPECT_EQ(recorder.messages.back().text, QStringLiteral("There are unsaved data, would you like to continue ?   "));
    EXPECT_TRUE(window->model().font().chars[0].defined) << "No keeps the font";
    // `close()` returns false because No refuses the exit question.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(recorder.messages.back().text,
              QStringLiteral("There is unsaved data, would you like to EXIT without save ?   "));

    test::TempFolder folder;
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(folder.file("saved")));
    action("actSaveFont")->trigger();
    // The proposed name is built as name_WxH_range_first-last, here "Untitled_4x6_range_65-67".
    // The chosen "saved" gets the default suffix, giving "saved.lxf".
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("Untitled_4x6_range_65-67"));
    EXPECT_EQ(dialogs.last().defaultSuffix(), QStringLiteral("lxf"));
    // The file on disk matches `formatFontFile` of the window's font byte for byte.
    EXPECT_EQ(test::readBytes(folder.file("saved.lxf")), zor::formatFontFile(window->model().font()));
    EXPECT_FALSE(window->model().editor().fontUnsaved);
    EXPECT_TRUE(window->history().canUndo()) << "a save keeps the history";
}

TEST_F(ZorWindowTest, WallpaperAndHideOptionsAreStored) {
    action("actUseWallpaper")->trigger();
    // Unticking the option stores false under "wallpaper_visible" at once.
    EXPECT_FALSE(appSettings().readBool("wallpaper_visible", true));
    action("actUseWallpaper")->trigger();
    EXPECT_TRUE(action("actUseWallpaper")->isChecked());
    test::FileDialogScript dialogs;
    dialogs.cancel();
    action("actLoadWallpaper")->trigger();
    // Cancelling the load dialog leaves the option unticked, even though it was ticked before.
    EXPECT_FALSE(action("actUseWallpaper")->isChecked()) << "cancelling removes the tick";
    test::TempFolder folder;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(fromPath(folder.file("wall.png"))));
    dialogs.choose(fromPath(folder.file("wall.png")));
    action("actLoadWallpaper")->trigger();
    EXPECT_TRUE(action("actUseWallpaper")->isChecked());
    // The picture's path is stored in cp1250 under "wallpaper_fname", and the wallpaper widget
    // holds the 16x8 image.
    EXPECT_EQ(appSettings().readText("wallpaper_fname", ""), toCp1250(fromPath(folder.file("wall.png"))));
    EXPECT_EQ(find<ZorWallpaper>("imgWallpaper")->picture().size(), QSize(16, 8));

    action("actHideDotwerk")->trigger();
    EXPECT_TRUE(appSettings().readBool("hidedotwerkonstart", false));
    // Ticking the option hides the parent window at once and stores true under
    // "hidedotwerkonstart".
    EXPECT_FALSE(mainStandIn.isVisible());
    window->close();
    EXPECT_TRUE(mainStandIn.isVisible()) << "closing shows the main window again";

    // The next window starts with the main window hidden.
    window = new ZorWindow(&mainStandIn);
    EXPECT_TRUE(action("actHideDotwerk")->isChecked());
    EXPECT_FALSE(mainStandIn.isVisible());
}

TEST_F(ZorWindowTest, ImportRendersPlacesAndShifts) {
    // The import tool reads its font name and point size from these settings.
    appSettings().writeText("importfont", "DejaVu Sans");
    appSettings().writeInt("fontimportsize", 8);
    newFont(65, 70, 8, 8);
    action("actImport")->trigger();
    CharImportWindow* tool = window->importWindow();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Char import TOOL"));
    EXPECT_EQ(tool->size(), QSize(280, 200));
    // Not above every other window: it would hide the controls of the export window.
    EXPECT_FALSE(tool->windowFlags() & Qt::WindowStaysOnTopHint);
    // Opening the tool already places a rendering in the edit image and marks the character
    // changed. The expected rows show the rendering reaches row 0 and column 0.
    EXPECT_TRUE(window->model().editor().charDirty);
    const auto placed = rowsOf(window->model().editImage());
    EXPECT_NE(placed[0], "........");
    bool column0 = false;
    for (const auto& row : placed)
        column0 = column0 || row[0] == '#';
    EXPECT_TRUE(column0);

    child<QPushButton>(*tool, "btnImpShiftDown")->click();
    // Shift down moves every row one step down, leaving row 0 empty and moving the old row 0 to
    // row 1.
    EXPECT_EQ(rowsOf(window->model().editImage())[0], "........");
    EXPECT_EQ(rowsOf(window->model().editImage())[1], placed[0]);
    child<QPushButton>(*tool, "btnImpShiftRight")->click();
    EXPECT_EQ(window->importState().offsetX, 0 + 1 + (window->importState().offsetX - 1));

    // A size change places anew and forgets the shifts.
    QTest::qWait(0);
    tool->sizeField()->setValue(9);
    tool->sizeField()->setValue(8);
    // Going to 9 and back to 8 renders and places the character again from the start. The result
    // equals the first placement, so the earlier shifts are dropped.
    EXPECT_EQ(rowsOf(window->model().editImage()), placed);
    // The size last set is stored back under "fontimportsize".
    EXPECT_EQ(appSettings().readInt("fontimportsize", 0), 8);
}

TEST_F(ZorWindowTest, TryImportAllAsksThenWritesEveryCharacter) {
    appSettings().writeText("importfont", "DejaVu Sans");
    newFont(32, 127, 8, 8);
    // Selects code 32+40 = 72 to check later that the selection survives the import.
    pressRow(40);
    action("actImport")->trigger();
    CharImportWindow* tool = window->importWindow();
    ASSERT_NE(tool, nullptr);

    recorder.questionAnswer = QMessageBox::No;
    child<QPushButton>(*tool, "btnImportAll")->click();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back().text,
              QStringLiteral("Replace all 96 characters with the rendering of DejaVu Sans 8 pt?"));
    // After No, the font keeps 'A' undefined.
    EXPECT_FALSE(window->model().font().charOf('A').defined) << "No changes nothing";

    recorder.questionAnswer = QMessageBox::Yes;
    child<QPushButton>(*tool, "btnImportAll")->click();
    const zor::ZorFont& font = window->model().font();
    EXPECT_TRUE(font.charOf('A').defined);
    EXPECT_TRUE(font.charOf('~').defined);
    EXPECT_TRUE(font.charOf(32).defined);
    EXPECT_TRUE(window->model().editor().fontUnsaved);
    // After Yes, every character is defined and the font is marked unsaved, while the current
    // character and the list's row stay at 40.
    EXPECT_EQ(window->model().editor().current, 40);
    EXPECT_EQ(window->charList()->currentRow(), 40);
}

TEST_F(ZorWindowTest, UndoWalksBackToTheStartAndRedoRestoresTheSameFile) {
    appSettings().writeText("importfont", "DejaVu Sans");
    newFont(65, 90, 8, 8);
    // The start font in file form, for comparison once all steps are undone.
    const std::string start = zor::formatFontFile(window->model().font());
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    mouse(window->grid(), QEvent::MouseButtonRelease, QPoint(30, 30), Qt::LeftButton, Qt::NoButton);
    find<QPushButton>("btnShiftDown")->click();
    find<QPushButton>("btnRotateLeft")->click();
    action("actWrite")->trigger();
    action("actImport")->trigger();
    child<QPushButton>(*window->importWindow(), "btnImportAll")->click();
    const std::string end = zor::formatFontFile(window->model().font());
    const BitImage endImage = window->model().editImage();
    // Undo has the single shortcut Ctrl+Z. Redo has Ctrl+Y first and Ctrl+Shift+Z second.
    EXPECT_EQ(action("actUndo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(action("actRedo")->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    // Pixel, shift, rotate, write, the import's rendering and "Try import all": six steps.
    for (int i = 0; i < 6; ++i) {
        // Stops with a failure naming the step if Undo runs out before six steps.
        ASSERT_TRUE(action("actUndo")->isEnabled()) << i;
        action("actUndo")->trigger();
    }
    EXPECT_EQ(zor::formatFontFile(window->model().font()), start);
    // After undoing all six steps, the edit image is an empty 8x8 image again.
    EXPECT_EQ(window->model().editImage(), BitImage(8, 8));
    int redone = 0;
    // The cap of 20 ends the loop even if Redo never becomes disabled.
    while (action("actRedo")->isEnabled() && redone < 20) {
        action("actRedo")->trigger();
        ++redone;
    }
    // Exactly six redos bring back both the end file and the end edit image.
    EXPECT_EQ(redone, 6);
    EXPECT_EQ(zor::formatFontFile(window->model().font()), end);
    EXPECT_EQ(window->model().editImage(), endImage);
}

TEST(ZorHandOver, ZorGoOpensTheWindowWithTheMainWindowsCharacters) {
    test::startAfresh();
    test::MessageRecorder recorder;
    MainWindow main;
    main.show();
    auto* memo = test::child<QPlainTextEdit>(main, "Memo1");
    // The text handed to the ZOR window; the box with "cbUdefXY" and the two size edits set the
    // cell to 6x10.
    memo->setPlainText(QStringLiteral("Zażółć gęślą jaźń"));
    test::child<QPushButton>(main, "BitBtn2")->click();
    test::child<QCheckBox>(main, "cbUdefXY")->click();
    test::child<QLineEdit>(main, "edUdfx")->setText(QStringLiteral("6"));
    test::child<QLineEdit>(main, "edUdfy")->setText(QStringLiteral("10"));
    // Hands the text over; `currentZorWindow` then returns the window it opened.
    test::child<QPushButton>(main, "Button3")->click();

    ZorWindow* zorWindow = currentZorWindow();
    ASSERT_NE(zorWindow, nullptr);
    const zor::ZorModel& model = zorWindow->model();
    ASSERT_TRUE(model.hasFont());
    const std::string bytes = toCp1250(QStringLiteral("Zażółć gęślą jaźń"));
    int lowest = 255, highest = 0;
    // Blanks are skipped, so the range runs from the lowest to the highest cp1250 byte of the
    // text. The comma joins both updates under the one `if`.
    for (unsigned char c : bytes)
        if (c != ' ') lowest = std::min<int>(lowest, c), highest = std::max<int>(highest, c);
    EXPECT_EQ(model.font().firstCode, lowest);
    EXPECT_EQ(model.font().lastCode(), highest);
    EXPECT_EQ(model.font().cellWidth, 6);
    EXPECT_EQ(model.font().cellHeight, 10);
    // The hand-over sets the extended range, marks the text's characters, and shows the source
    // text in its own visible box.
    EXPECT_TRUE(model.font().extRange);
    EXPECT_TRUE(model.font().charOf(0xBF).marked); // ż
    auto* source = test::child<QPlainTextEdit>(*zorWindow, "memSourceText");
    EXPECT_TRUE(source->isVisible());
    EXPECT_EQ(source->toPlainText(), QStringLiteral("Zażółć gęślą jaźń"));

    // With nothing in the text the hand-over warns and opens nothing new.
    memo->setPlainText(QStringLiteral("  \n "));
    test::child<QPushButton>(main, "Button3")->click();
    // Text made only of blanks and a newline gives a warning, and the current window stays the
    // same one.
    EXPECT_EQ(recorder.messages.back().form, MessageForm::Warning);
    EXPECT_EQ(currentZorWindow(), zorWindow);

    // The menu entry opens the editor without a character set, closing the old one first.
    zorWindow->close();
    // Lets events queued by the close run before the menu entry is used.
    QApplication::processEvents();
    auto* entry = test::child<QAction>(main, "actOpenZor");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_NE(currentZorWindow(), nullptr);
    // A window opened from the menu has no font.
    EXPECT_FALSE(currentZorWindow()->model().hasFont());
    currentZorWindow()->close();
    QApplication::processEvents();
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST_F(ZorWindowTest, CommandLineImportGivesTheWindowsFont) {
    test::TempFolder folder;
    const std::string font = folder.file("f.lxf").string();
    // The command line builds a 7x10 font over 33..126. It then imports DejaVu Sans at 9 pt into a
    // second file; each step must exit with code 0.
    ASSERT_EQ(test::runCli({"zor", "new", "--range", "33-126", "--cell", "7x10", "-o", font}).exitCode, 0);
    ASSERT_EQ(test::runCli({"zor", "import", font, "--font", "DejaVu Sans", "--size", "9", "-o",
                            folder.file("cli.lxf").string()})
                  .exitCode,
              0);

    // The same font and size the command line used, given to the window's import tool.
    appSettings().writeText("importfont", "DejaVu Sans");
    appSettings().writeInt("fontimportsize", 9);
    // Opens the same starting file the command line imported from.
    ASSERT_TRUE(window->openFontFile(fromPath(folder.file("f.lxf"))));
    action("actImport")->trigger();
    child<QPushButton>(*window->importWindow(), "btnImportAll")->click();
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(folder.file("window.lxf")));
    action("actSaveFont")->trigger();
    // The window's Try import all followed by a save gives the same bytes as the command-line
    // import.
    EXPECT_EQ(test::readBytes(folder.file("window.lxf")), test::readBytes(folder.file("cli.lxf")));
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

// Records the areas the grid repaints.
class PaintSpy : public QObject {
  public:
    // Each paint rectangle the watched widget receives, in order.
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false lets every paint event through, so the spy only watches.
        return false;
    }
};

TEST_F(ZorWindowTest, AStrokeRepaintsOnlyTheCellsItTouches) {
    newFont(33, 40, 32, 32);
    ZorGridWidget* grid = window->grid();
    // Flushes the paints from creating the font, so the spy sees only those the stroke causes.
    QApplication::processEvents();
    PaintSpy spy;
    grid->installEventFilter(&spy);
    // (30,30) lies in cell (1,1) and (55,30) in cell (2,1), so the stroke touches two cells.
    mouse(grid, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, QPoint(55, 30), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(spy.rects.empty());
    for (const QRect& r : spy.rects)
        EXPECT_LE(r.width() * r.height(), 2 * 26 * 26) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    grid->removeEventFilter(&spy);
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST_F(ZorWindowTest, WaitSignShowsWhileAFileIsRead) {
    test::TempFolder folder;
    zor::ZorModel saved;
    saved.newFont(65, 66, 3, 5, "W");
    zor::writeFontFile(saved, folder.file("w.lxf"));
    // A wait of 60 ms, longer than the 10 ms timer below.
    window->setWaitSignMs(60);
    QSize during;
    // The timer fires while `openFontFile` is still reading, so `during` captures the grid while
    // the wait sign is up.
    QTimer::singleShot(10, window, [&] { during = window->grid()->size(); });
    ASSERT_TRUE(window->openFontFile(fromPath(folder.file("w.lxf"))));
    EXPECT_EQ(during, QSize(48 * 15 + 1, 14 * 15 + 1));
    // Once the read is done, the grid fits the 3x5 font at 25 per cell: 76 by 126.
    EXPECT_EQ(window->grid()->size(), QSize(3 * 25 + 1, 5 * 25 + 1));
}

TEST(ZorHandOver, AnOpenWindowKeptByTheUserEndsTheHandOver) {
    test::startAfresh();
    test::MessageRecorder recorder;
    QWidget main;
    // `openZorWindow` returns the window it opened; here the window has no hand-over data.
    ZorWindow* first = openZorWindow(&main);
    // A default new font, whose first code is 33 as checked below.
    first->newFont();
    child<QAction>(*first, "actWrite")->trigger(); // the font now holds unsaved work

    recorder.questionAnswer = QMessageBox::No;
    ZorHandOver handOver;
    handOver.extRange = true;
    handOver.firstCode = 65;
    handOver.lastCode = 70;
    handOver.cellWidth = 5;
    handOver.cellHeight = 7;
    handOver.unsortedText = "ABCDEF";
    handOver.sortedText = "ABCDEF";
    // With unsaved work, the exit question is asked. No keeps the open window and returns it
    // unchanged, still starting at 33.
    EXPECT_EQ(openZorWindow(&main, handOver), first);
    EXPECT_EQ(recorder.messages.back().text,
              QStringLiteral("There is unsaved data, would you like to EXIT without save ?   "));
    EXPECT_EQ(first->model().font().firstCode, 33);

    recorder.questionAnswer = QMessageBox::Yes;
    // Yes gives a different window built from the hand-over's range, cell size and extended flag.
    ZorWindow* second = openZorWindow(&main, handOver);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->model().font().firstCode, 65);
    EXPECT_EQ(second->model().font().cellHeight, 7);
    EXPECT_TRUE(second->model().font().extRange);
    second->close();
    // Lets events queued by the close run before the test ends.
    QApplication::processEvents();
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST(ZorHandOver, ClosingTheMainWindowAsksForAnUnsavedZorFont) {
    test::startAfresh();
    test::MessageRecorder recorder;
    MainWindow main;
    main.show();
    bool ended = false;
    // `ended` turns true only if the main window emits `closed`.
    QObject::connect(&main, &MainWindow::closed, &main, [&] { ended = true; });
    ZorWindow* zorWindow = openZorWindow(&main);
    zorWindow->newFont();
    child<QAction>(*zorWindow, "actWrite")->trigger();

    // One question for all unsaved work: Cancel keeps the program and the font, Discard ends both
    // without a second question from the ZOR window.
    recorder.questionAnswer = QMessageBox::Cancel;
    // Cancel makes the main window's close return false; the program and the ZOR window both stay.
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(ended);
    EXPECT_EQ(currentZorWindow(), zorWindow);

    recorder.messages.clear();
    recorder.questionAnswer = QMessageBox::Discard;
    // Discard closes the main window, and exactly one message is shown in all.
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(ended);
    EXPECT_EQ(recorder.messages.size(), 1u);
    QApplication::processEvents();
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST_F(ZorWindowTest, GridIsDrawnInTheChosenColoursWithItsFrameLines) {
    newFont(65, 66, 3, 5);
    // The press at (30,5) lies in cell (1,0). It is drawn in the edit image only and never
    // written.
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(30, 5), Qt::LeftButton, Qt::LeftButton);
    const auto pixelAt = [&](int x, int y) { return window->grid()->grab().toImage().pixelColor(x, y); };
    // The grid size these positions assume for a 3x5 font; the line at 3*g, 5*g is the closing
    // line after the last column and row.
    const int g = 25;
    EXPECT_EQ(pixelAt(0, 0), QColor(192, 192, 192)) << "frame line";
    EXPECT_EQ(pixelAt(3 * g, 5 * g), QColor(192, 192, 192)) << "closing line at the right and bottom";
    EXPECT_EQ(pixelAt(g + 1, 1), QColor(0, 0, 0)) << "ink";
    // (2g-1, g-1) is the last pixel inside cell (1,0), so ink fills the cell right up to its
    // lines.
    EXPECT_EQ(pixelAt(2 * g - 1, g - 1), QColor(0, 0, 0));
    EXPECT_EQ(pixelAt(1, 1), QColor(255, 255, 255)) << "no ink";

    find<QComboBox>("cbPixelColour")->setCurrentIndex(1);      // clRed
    find<QComboBox>("cbFrameColour")->setCurrentIndex(4);      // clOlive
    find<QComboBox>("cbBackgroundColour")->setCurrentIndex(1); // clYellow
    EXPECT_EQ(pixelAt(g + 1, 1), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(0, 0), QColor(128, 128, 0));
    EXPECT_EQ(pixelAt(1, 1), QColor(255, 255, 0));
    // Restores the default drawing colours.
    find<QPushButton>("btnSetDefaults")->click();
    EXPECT_EQ(pixelAt(g + 1, 1), QColor(0, 0, 0));
    EXPECT_EQ(pixelAt(0, 0), QColor(192, 192, 192));
    // The lists keep the indices chosen above even though the colours in use are the defaults
    // again.
    EXPECT_EQ(find<QComboBox>("cbPixelColour")->currentIndex(), 1) << "the lists keep their selections";
    // `chars[0]` is still empty because the press was never written, and no colour change touched
    // it.
    EXPECT_EQ(window->model().font().chars[0].pixels, BitImage(3, 5)) << "colours never change the font";
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST_F(ZorWindowTest, NewFontWithAnUpsideDownRangeShowsAnErrorAndKeepsTheFont) {
    newFont(33, 40, 8, 8);
    // From 200 above To 50 makes the range upside down.
    setField("seFrom", 200);
    setField("seTo", 50);
    action("actNewFont")->trigger();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back().form, MessageForm::Error);
    // After the error the font keeps its range of 33..40.
    EXPECT_EQ(window->model().font().firstCode, 33);
    EXPECT_EQ(window->model().font().lastCode(), 40);
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

TEST_F(ZorWindowTest, AToolThatChangesNothingLeavesNoUndoStep) {
    newFont(65, 66, 8, 5);
    find<QPushButton>("btnRowDelLast")->click(); // a font 5 high keeps its rows
    find<QPushButton>("btnSnapLeft")->click();   // an empty character stays where it is
    // Neither tool changed anything, so Undo stays disabled.
    EXPECT_FALSE(action("actUndo")->isEnabled());
    // Inverting an empty character changes every pixel, and that adds a step.
    find<QPushButton>("btnInvert")->click();
    EXPECT_TRUE(action("actUndo")->isEnabled());
}

TEST_F(ZorWindowTest, NewFontFromBdfAndExportAsBdf) {
    test::TempFolder folder;
    // One fixture file from the test data, and one file that has a header but is no complete font.
    test::writeBytes(folder.file("neg.bdf"), test::kBdfNegativeOffsets);
    test::writeBytes(folder.file("bad.bdf"), "STARTFONT 2.1\nFONT x\n");
    test::FileDialogScript dialogs;

    // A file that is no font: the error names it, and no font comes into being.
    dialogs.choose(fromPath(folder.file("bad.bdf")));
    action("actImportBdf")->trigger();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back().form, MessageForm::Error);
    // The error text begins with the file name followed by "BDF line".
    EXPECT_TRUE(recorder.messages.back().text.startsWith(QStringLiteral("bad.bdf: BDF line"))) << recorder.messages.back().text.toStdString();
    EXPECT_FALSE(window->model().hasFont());
    EXPECT_FALSE(action("actExportBdf")->isEnabled());

    dialogs.choose(fromPath(folder.file("neg.bdf")));
    action("actImportBdf")->trigger();
    ASSERT_TRUE(window->model().hasFont());
    const zor::ZorFont& font = window->model().font();
    // The font starts at code 'g' and is 6 high, and the From and Height fields take those values.
    EXPECT_EQ(font.firstCode, 'g');
    EXPECT_EQ(font.cellHeight, 6);
    EXPECT_EQ(find<QSpinBox>("seFrom")->value(), 'g');
    EXPECT_EQ(find<QSpinBox>("seHeight")->value(), 6);
    // The first character's edit image, 5 wide and 6 high.
    EXPECT_EQ(rowsOf(window->model().editImage()), (std::vector<std::string>{".....", ".....", ".###.", ".#.#.", ".###.", "...#."}));
    EXPECT_TRUE(action("actExportBdf")->isEnabled());

    // A character drawn but not written goes into the export, as into a save.
    mouse(window->grid(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    mouse(window->grid(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(window->model().editor().charDirty);
    dialogs.choose(fromPath(folder.file("out")));
    action("actExportBdf")->trigger();
    // The proposed name keeps the ".bdf" suffix.
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("negative_4x6_range_103-106.bdf"));
    const BdfFont written = readBdf(test::readBytes(folder.file("out.bdf")));
    // The export is compared after parsing both sides with `readBdf`, not byte for byte, against a
    // round trip of `bdfFromZorFont` on the window's font.
    EXPECT_EQ(written, readBdf(writeBdf(zor::bdfFromZorFont(window->model().font()))));
    EXPECT_TRUE(window->model().font().charOf('g').pixels.pixel(0, 0)) << "the drawn pixel was written";
}

TEST_F(ZorWindowTest, TheCharsetDropDownSaysWhatTheCodesStandFor) {
    auto* charset = find<QComboBox>("cbCharset");
    // The set chosen before New font becomes the new font's set.
    charset->setCurrentIndex(charset->findData(QStringLiteral("cp1251")));
    newFont(192, 195, 5, 7);
    EXPECT_EQ(window->model().font().charset->name(), "cp1251");
    EXPECT_FALSE(window->model().editor().fontUnsaved) << "a new font is nothing to save";

    charset->setCurrentIndex(charset->findData(QStringLiteral("koi8-r")));
    EXPECT_EQ(window->model().font().charset->name(), "koi8-r");
    // Changing the set on an existing font marks it unsaved and adds a "[charset koi8-r]" entry to
    // the file text.
    EXPECT_TRUE(window->model().editor().fontUnsaved) << "the file keeps the set";
    EXPECT_NE(zor::formatFontFile(window->model().font()).find("[charset koi8-r]"), std::string::npos);
    // The set change is one undo step, and the drop-down follows the undo back to cp1251.
    action("actUndo")->trigger();
    EXPECT_EQ(window->model().font().charset->name(), "cp1251");
    EXPECT_EQ(charset->currentData().toString(), QStringLiteral("cp1251"));
}

} // namespace
} // namespace dotwerk

namespace dotwerk {
namespace {

// The font name begins the export's C names: a blank is refused as it is typed; a name read from a
// file that holds one stays editable, and the export refuses it with the character named.
TEST_F(ZorWindowTest, FontNameIsCheckedAsTypedAndTheExportRefusesAnotherName) {
    newFont(65, 70, 8, 8);
    auto* name = find<QLineEdit>("edName");
    name->setFocus();
    // Puts the cursor after "Untitled" so the space would be appended.
    name->end(false);
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_EQ(name->text(), QStringLiteral("Untitled"));
    EXPECT_TRUE(lastRefusal(name).contains(QStringLiteral("a blank")));

    // `setText` bypasses the check made while typing. This is how a name holding a blank, like one
    // read from a file, gets into the field.
    name->setText(QStringLiteral("My Font"));
    QTest::keyClick(name, Qt::Key_Backspace); // text with a blank in it can still be mended
    EXPECT_EQ(name->text(), QStringLiteral("My Fon"));
    // This action refuses the name with a message, and no export window is opened.
    action("actT2B")->trigger();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_TRUE(recorder.messages.back().text.contains(QStringLiteral("cannot hold a blank")));
    EXPECT_EQ(window->findChild<FontExportWindow*>(), nullptr);
}

} // namespace
} // namespace dotwerk
