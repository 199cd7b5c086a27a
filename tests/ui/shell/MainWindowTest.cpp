// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/OutputProfile.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <climits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/GraphicsFrame.h"
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace dotwerk;

namespace {

// Every test starts like a first start: no settings, no documents folder content.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::startAfresh(); }

    template <typename T>
    static T* find(const QWidget& window, const char* name) {
        return test::child<T>(window, name);
    }

    test::MessageRecorder recorder_;
    // Tests that expect no message box check that this list is empty.
    const std::vector<test::MessageRecorder::Message>& messages() const { return recorder_.messages; }
};

} // namespace

TEST_F(MainWindowTest, FirstStartCreatesTheProfileFolderWithStartValues) {
    MainWindow window;
    EXPECT_TRUE(QDir(profileFolder()).exists());
    EXPECT_TRUE(profileFolder().endsWith(QLatin1String("/Dotwerk/Profile/")));
    // With no profile files, the profile list starts with no entries.
    EXPECT_EQ(find<QComboBox>(window, "ComboBox2")->count(), 0);
    // The quick settings show other numbers than the active profile holds.
    EXPECT_EQ(window.activeProfile(), OutputProfile::startValues());
    EXPECT_EQ(find<QComboBox>(window, "ComboBox3")->currentText(), QStringLiteral("Tighest"));
    EXPECT_EQ(find<QLineEdit>(window, "Edit7")->text(), QStringLiteral("2"));
    EXPECT_EQ(find<QLineEdit>(window, "Edit1")->text(), QStringLiteral("3"));
    // Edit1 stays disabled until CheckBox3 is ticked; the quick-settings test ticks it and finds
    // Edit1 enabled.
    EXPECT_FALSE(find<QLineEdit>(window, "Edit1")->isEnabled());
    EXPECT_TRUE(find<QGroupBox>(window, "GroupBox1")->isEnabled());
    EXPECT_EQ(find<QComboBox>(window, "cboxFontSize")->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Dotwerk    ver.")));
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit1")->text().startsWith(QStringLiteral("/* source file */")));
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit2")->text().startsWith(QStringLiteral("/* header file */")));
    EXPECT_TRUE(messages().empty());
}

// The profile file is written after the window exists, so refillProfileList is needed before the
// list can see it.
TEST_F(MainWindowTest, ProfileSavedInTheFirstRunLoadsByNameAtOnce) {
    MainWindow window;
    OutputProfile saved = OutputProfile::startValues();
    saved.widthMode = 0;
    saved.interspacePixels = 7;
    saved.spacePixels = 4;
    saveProfile(toPath(profileFolder() + QStringLiteral("mine.ini")), saved);

    window.refillProfileList();
    auto* list = find<QComboBox>(window, "ComboBox2");
    ASSERT_EQ(list->count(), 1);
    window.loadProfileByName(list->itemText(0));
    EXPECT_EQ(window.activeProfile().interspacePixels, 7);
    EXPECT_EQ(find<QLineEdit>(window, "Edit7")->text(), QStringLiteral("7"));
    EXPECT_EQ(find<QLineEdit>(window, "Edit1")->text(), QStringLiteral("4"));
    // widthMode 0 shows as the first entry of ComboBox3.
    EXPECT_EQ(find<QComboBox>(window, "ComboBox3")->currentIndex(), 0);
}

// With a.ini and b.ini in the folder, stored number 1 shows b.ini, whose spacePixels is 20.
// Choosing index 0 and closing writes 0 back, and the close also stores the font size "12".
TEST_F(MainWindowTest, StoredProfileIsChosenAtStartAndStoredAtClose) {
    QDir().mkpath(profileFolder());
    for (const char* name : {"a.ini", "b.ini"}) {
        OutputProfile p;
        p.spacePixels = name[0] == 'a' ? 10 : 20;
        saveProfile(toPath(profileFolder() + QString::fromLatin1(name)), p);
    }
    appSettings().writeInt("ProfilNr", 1);
    {
        MainWindow window;
        EXPECT_EQ(find<QComboBox>(window, "ComboBox2")->currentText(), QStringLiteral("b.ini"));
        EXPECT_EQ(window.activeProfile().spacePixels, 20);
        find<QComboBox>(window, "ComboBox2")->setCurrentIndex(0);
        window.close();
    }
    EXPECT_EQ(appSettings().readInt("ProfilNr", -1), 0);
    EXPECT_EQ(appSettings().readText("fontsize", ""), "12");
}

// Stored numbers anyone may have edited: each control shows something it can show, and that is
// what the close writes back.
TEST_F(MainWindowTest, HostileStoredValuesAreClampedToTheirControls) {
    // The four stored numbers are written as they are. shownProfile and shownStyle are what the
    // controls must show, and the expected font index is worked out inside the loop. With two
    // profiles and style values up to 3, numbers such as 2 and 4 are one past the end.
    const struct {
        const char* what;
        int profile, font, style, lower;
        int shownProfile, shownStyle; // and the font: where the default font is
    } cases[] = {
        {"highest numbers", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
        {"lowest numbers", INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, 0},
        {"one past the end", 2, 100000, 4, 100000, 0, 0},
        {"minus one", -1, -1, -1, -1, 0, 0},
        {"valid ones stay", 1, 0, 3, 200, 1, 3},
    };
    // Each case starts afresh and first reads which font index a plain first start picks, since
    // that index depends on the fonts installed. Any stored font number other than 0 must come
    // back as that index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int defaultFont = 0;
        {
            test::startAfresh();
            MainWindow plain;
            defaultFont = find<QComboBox>(plain, "FontCombo")->currentIndex();
        }
        for (const char* name : {"a.ini", "b.ini"}) {
            OutputProfile p;
            p.spacePixels = name[0] == 'a' ? 10 : 20;
            saveProfile(toPath(profileFolder() + QString::fromLatin1(name)), p);
        }
        appSettings().writeInt("ProfilNr", c.profile);
        appSettings().writeInt("fontname", c.font);
        appSettings().writeInt("fontstyle", c.style);
        appSettings().writeInt("Spliter1", c.lower);
        int shownLower = 0;
        {
            MainWindow window;
            // At a known window height of 700, the lower splitter pane must end up between 40 and
            // 700 pixels.
            window.resize(900, 700);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_EQ(find<QComboBox>(window, "ComboBox2")->currentIndex(), c.shownProfile);
            EXPECT_EQ(window.activeProfile().spacePixels, c.shownProfile == 0 ? 10 : 20);
            EXPECT_EQ(find<QComboBox>(window, "FontCombo")->currentIndex(), c.font == 0 ? 0 : defaultFont);
            EXPECT_EQ(find<QComboBox>(window, "cboxFontStyle")->currentIndex(), c.shownStyle);
            // Both output panes keep a usable height.
            EXPECT_GE(find<QsciScintilla>(window, "SynEdit1")->height(), 20);
            EXPECT_GE(find<QsciScintilla>(window, "SynEdit2")->height(), 20);
            // value(1) gives 0 when the splitter has no second pane, and the bound checks below
            // then fail.
            shownLower = find<QSplitter>(window, "Splitter2")->sizes().value(1);
            window.close();
        }
        // The close writes back what the controls show, so the settings now hold the clamped
        // numbers.
        EXPECT_EQ(appSettings().readInt("ProfilNr", -7), c.shownProfile);
        EXPECT_EQ(appSettings().readInt("fontname", -7), c.font == 0 ? 0 : defaultFont);
        EXPECT_EQ(appSettings().readInt("fontstyle", -7), c.shownStyle);
        EXPECT_EQ(appSettings().readInt("Spliter1", -7), shownLower);
        EXPECT_GE(shownLower, 40);
        EXPECT_LE(shownLower, 700);
    }
}

// A settings file with a damaged line: the good lines stay in use, the damaged one is kept aside
// and the status bar names it and where it went.
TEST_F(MainWindowTest, ADamagedSettingsLineIsKeptAsideAndToldInTheStatusBar) {
    const auto file = appSettings().file();
    // The 17 bytes are the good line "t:fontstyle=2" with its newline, followed by 3 non-text
    // bytes. The length is given because a plain C string would end at the first NUL.
    const std::string damaged("t:fontstyle=2\n\0\0\xff", 17);
    std::filesystem::create_directories(file.parent_path());
    test::writeBytes(file, damaged);
    auto badFile = file;
    badFile += ".bad";
    {
        MainWindow window;
        QApplication::processEvents();
        auto* notice = find<QLabel>(window, "lbSettingsNotice");
        EXPECT_FALSE(notice->isHidden());
        EXPECT_TRUE(notice->text().contains(QString::fromStdString(badFile.string()))) << notice->text().toStdString();
        EXPECT_TRUE(notice->text().contains(QStringLiteral("line 2"))) << notice->text().toStdString();
        EXPECT_EQ(find<QComboBox>(window, "cboxFontStyle")->currentIndex(), 2);
        window.close();
    }
    // The .bad file holds only the damaged bytes plus a newline, 4 bytes in all. The good line
    // stays in use, so style 2 is shown and written back at the close.
    EXPECT_EQ(test::readBytes(badFile), std::string("\0\0\xff\n", 4));
    EXPECT_EQ(appSettings().readInt("fontstyle", -7), 2);
    EXPECT_TRUE(messages().empty());
}

// With no profiles, the close writes no ProfilNr, so the -7 default comes back, but it does store
// a positive Spliter1.
TEST_F(MainWindowTest, ClosingWithAnEmptyProfileListWritesNoProfileNumber) {
    MainWindow window;
    window.close();
    EXPECT_EQ(appSettings().readInt("ProfilNr", -7), -7);
    EXPECT_EQ(appSettings().readInt("Spliter1", -7) > 0, true);
    // The frame sizes are written only when their tab content exists.
    EXPECT_EQ(appSettings().readInt("frGRpnl2", -7), -7);
    EXPECT_EQ(appSettings().readInt("frkRGBpnl1", -7), -7);
}

TEST_F(MainWindowTest, GenerateWithEmptyTextOnlyColoursTheText) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* memo = find<QPlainTextEdit>(window, "Memo1");
    auto* source = find<QsciScintilla>(window, "SynEdit1");
    const QString before = source->text();
    // Text made only of spaces and line breaks counts as empty for the generate button.
    memo->setPlainText(QStringLiteral("  \r\n \n"));
    // What the user sees, not what the palette says: the tab widget's style sheet once hid it.
    auto shownColour = [memo] {
        QCoreApplication::processEvents();
        const QImage shot = memo->viewport()->grab().toImage();
        // The viewport is grabbed after pending events run, and one pixel is read 4 pixels in from
        // the bottom-right corner, away from any text. This tests the painted colour itself.
        return QColor(shot.pixel(shot.width() - 4, shot.height() - 4));
    };
    QTest::mouseClick(find<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(shownColour(), QColor(255, 223, 223));
    EXPECT_EQ(source->text(), before);
    memo->insertPlainText(QStringLiteral("A"));
    // Typing one letter brings back white without generating again.
    EXPECT_EQ(shownColour(), QColor(Qt::white));
}

TEST_F(MainWindowTest, AFontThatIsNotInstalledShowsRedWithANoteAndStillGenerates) {
    MainWindow window;
    auto* fonts = find<QComboBox>(window, "FontCombo");
    const auto textColour = [fonts] { return fonts->lineEdit()->palette().color(QPalette::Text); };
    const QColor usual = textColour();
    // A name one letter off an installed font turns the text red, and the tooltip names the
    // nearest installed font.
    fonts->setEditText(QStringLiteral("DejaVu Sanz"));
    EXPECT_EQ(textColour(), QColor(0xC0, 0, 0));
    EXPECT_TRUE(fonts->toolTip().contains(QStringLiteral("\"DejaVu Sanz\" is not installed"))) << fonts->toolTip().toStdString();
    EXPECT_TRUE(fonts->toolTip().contains(QStringLiteral("nearest installed ones: DejaVu Sans")));

    find<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("AB"));
    find<QPushButton>(window, "BitBtn2")->click();
    QTest::mouseClick(find<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    // Generating still works for a font that is not installed; the array name comes from the typed
    // name without its space plus the size 12.
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit1")->text().contains(QStringLiteral("DejaVuSanz12ptBitmaps")));
    EXPECT_TRUE(messages().empty());
    window.textTab()->fontEditWindow()->close();

    fonts->setEditText(QStringLiteral("dejavu sans")); // letter case does not matter
    EXPECT_EQ(textColour(), usual);
    EXPECT_TRUE(fonts->toolTip().isEmpty());
}

TEST_F(MainWindowTest, QuickSettingsGoIntoTheProfileWhenTicked) {
    MainWindow window;
    find<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("AB"));
    // Ticking CheckBox3 makes the quick settings go into the profile when generating: widthMode
    // becomes 1, "x" gives 0 and an empty Edit1 gives 3.
    QTest::mouseClick(find<QCheckBox>(window, "CheckBox3"), Qt::LeftButton);
    EXPECT_TRUE(find<QLineEdit>(window, "Edit1")->isEnabled());
    find<QLineEdit>(window, "Edit7")->setText(QStringLiteral("x"));
    find<QLineEdit>(window, "Edit1")->setText(QStringLiteral(""));
    window.generate();
    EXPECT_EQ(window.activeProfile().widthMode, 1);
    EXPECT_EQ(window.activeProfile().interspacePixels, 0);
    EXPECT_EQ(window.activeProfile().spacePixels, 3);
    // Both go into uint8_t fields of the font record.
    find<QLineEdit>(window, "Edit7")->setText(QStringLiteral("300"));
    find<QLineEdit>(window, "Edit1")->setText(QStringLiteral("-4"));
    window.generate();
    // 300 is clamped to 255 and -4 to 0.
    EXPECT_EQ(window.activeProfile().interspacePixels, 255);
    EXPECT_EQ(window.activeProfile().spacePixels, 0);
}

TEST_F(MainWindowTest, RefreshThenGenerateFillsThePanes) {
    MainWindow window;
    find<QComboBox>(window, "FontCombo")->setCurrentText(QStringLiteral("DejaVu Sans"));
    find<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("AB"));
    auto* source = find<QsciScintilla>(window, "SynEdit1");
    QTest::mouseClick(find<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    // Generating before BitBtn2 leaves the starting text, because nothing has been rasterised yet.
    EXPECT_TRUE(source->text().startsWith(QStringLiteral("/* source file */"))); // nothing rasterised yet

    find<QPushButton>(window, "BitBtn2")->click(); // the window is never laid out, so no mouse position
    EXPECT_TRUE(find<QLabel>(window, "Label1")->text().endsWith(QStringLiteral(" px")));
    QTest::mouseClick(find<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    EXPECT_TRUE(source->text().contains(QStringLiteral("const uint8_t DejaVuSans12ptBitmaps[] PROGMEM")))
        << source->text().toStdString();
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit2")->text().contains(QStringLiteral("FONT_INFO")));
    EXPECT_TRUE(messages().empty());
    window.textTab()->fontEditWindow()->close();
}

TEST_F(MainWindowTest, SavingThePaneWritesWindows1250WithCrLf) {
    test::TempFolder dir;
    MainWindow window;
    find<QsciScintilla>(window, "SynEdit1")->setText(QStringLiteral("// ą\nint x;\n"));
    const QString path = QString::fromStdString(dir.file("out.c").string());
    ASSERT_TRUE(window.saveSourcePaneTo(path));
    // "ą" becomes the single byte 0xB9, and each \n becomes \r\n. The file's folder is stored as
    // SaveInitDir.
    EXPECT_EQ(test::readBytes(dir.file("out.c")), "// \xB9\r\nint x;\r\n");
    EXPECT_EQ(appSettings().readText("SaveInitDir", ""), dir.path().string());

    // A file that cannot be written: an error box, and the stored folder stays.
    EXPECT_FALSE(window.saveHeaderPaneTo(QString::fromStdString((dir.path() / "no" / "such" / "x.h").string())));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].caption, QStringLiteral(" BŁĄD !"));
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("No such file or directory"))) << messages()[0].text.toStdString();
    EXPECT_EQ(appSettings().readText("SaveInitDir", ""), dir.path().string());
}

TEST_F(MainWindowTest, ClearAllEmptiesThePanes) {
    MainWindow window;
    // Button2 empties both output panes.
    QTest::mouseClick(find<QPushButton>(window, "Button2"), Qt::LeftButton);
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit1")->text().isEmpty());
    EXPECT_TRUE(find<QsciScintilla>(window, "SynEdit2")->text().isEmpty());
}

// A tab's content is made when the tab is first shown and then kept with the work in it.
TEST_F(MainWindowTest, TabsKeepTheirContentAndColourTheHeader) {
    MainWindow window;
    auto* tabs = find<QTabWidget>(window, "PageControl1");
    auto* header = find<QLabel>(window, "lbInputHeader");
    // The graphics frame does not exist until tab 1 is first shown. QPointer would read null if
    // the frame were deleted, so comparing it shows the same object is kept across tab changes.
    EXPECT_EQ(window.graphicsFrame(), nullptr);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(header->text(), QStringLiteral("Grafika rastrowa monochromatyczna"));
    ASSERT_NE(window.graphicsFrame(), nullptr);
    // On tabs 1 and 2 the output panel is hidden; on tab 0 it shows again, and the header reads
    // "Input".
    EXPECT_FALSE(find<QWidget>(window, "pnlOutput")->isVisibleTo(&window)); // the tab fills the window
    const QPointer<QWidget> first = window.graphicsFrame();
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(window.graphicsFrame(), first.data());
    tabs->setCurrentIndex(2);
    EXPECT_EQ(window.graphicsFrame(), first.data());
    ASSERT_NE(window.rgbFrame(), nullptr);
    const QPointer<QWidget> rgb = window.rgbFrame();
    EXPECT_EQ(header->text(), QStringLiteral("Konwersja RGB plików graficznych"));
    EXPECT_FALSE(find<QWidget>(window, "pnlOutput")->isVisibleTo(&window));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(window.rgbFrame(), rgb.data());
    EXPECT_EQ(header->text(), QStringLiteral("Input"));
    EXPECT_TRUE(find<QWidget>(window, "pnlOutput")->isVisibleTo(&window));
}

TEST_F(MainWindowTest, ShowBitmapClickIsStoredAtOnce) {
    MainWindow window;
    auto* box = find<QCheckBox>(window, "CheckBox2");
    EXPECT_TRUE(box->isChecked());
    // The click is stored without closing the window, so a second window built at once reads it.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(appSettings().readBool("ShowBitMap", true));
    MainWindow second;
    EXPECT_FALSE(find<QCheckBox>(second, "CheckBox2")->isChecked());
}

TEST(Utilities, ChildrenEnabledOnlyForContainers) {
    QGroupBox group;
    auto* edit = new QLineEdit(&group);
    auto* inner = new QLineEdit(edit);
    // The group box itself stays enabled while its child edit is disabled. Called on a line edit,
    // the function leaves that edit's own child alone.
    setChildrenEnabled(&group, false);
    EXPECT_TRUE(group.isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    setChildrenEnabled(&group, true);
    setChildrenEnabled(edit, false); // an edit box is no container
    EXPECT_TRUE(inner->isEnabled());
}

TEST(Utilities, CheckedSilentlyRunsNoClickAction) {
    QCheckBox box;
    int clicks = 0;
    // Both clicked and toggled add to the count, so 0 means neither signal was sent.
    QObject::connect(&box, &QCheckBox::clicked, &box, [&] { ++clicks; });
    QObject::connect(&box, &QCheckBox::toggled, &box, [&] { ++clicks; });
    setCheckedSilently(&box, true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 0);
}

TEST(Utilities, WaitPumpingKeepsHandlingEvents) {
    bool fired = false;
    // A 5 ms single-shot timer must fire during a 30 ms waitPumping, which shows events are
    // handled during the wait. The elapsed time must still be at least 30 ms.
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    waitPumping(30);
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_TRUE(fired);
}
