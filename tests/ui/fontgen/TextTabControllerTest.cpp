// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/TextTabController.h"
#include "core/fontgen/BdfFixtures.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/OutputProfile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/shell/CodePane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace dotwerk {
namespace {

// The controls of the "Tekst" tab and the output panel, built the way the main window builds them.
struct TextTab {
    // Each control is created with the object name the real window gives it, added to one vertical
    // layout on a plain QWidget, and given the start values every test begins from: DejaVu Sans at
    // 12, cells of 8 by 8, a down space of 1, horizontal orientation and no bitmap preview. The
    // controller is made only after all the widgets are stored, and the range and character set
    // lists are filled through it, so tests find them already populated.
    TextTab() {
        auto* layout = new QVBoxLayout(&window);
        // The generic lambda returns the same pointer type it was given, so a new QComboBox comes
        // back as a QComboBox* and can be stored in the matching field and used for further setup
        // calls.
        auto add = [&](auto* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        w.window = &window;
        w.fontCombo = add(new QComboBox, "FontCombo");
        // Editable, so setEditText can put in any family name, including ones that are not list
        // entries, as the tests do for Liberation Serif and DejaVu Math TeX Gyre.
        w.fontCombo->setEditable(true);
        w.fontCombo->setEditText(QStringLiteral("DejaVu Sans"));
        w.fontStyle = add(new QComboBox, "cboxFontStyle");
        // The tests choose styles by index, so the order counts: the generate test pairs index 0
        // with --style regular, 2 with italic and 3 with bolditalic.
        w.fontStyle->addItems({QStringLiteral("brak"), QStringLiteral("pogrubienie"),
                               QStringLiteral("kursywa"), QStringLiteral("kursywa+pogrubienie")});
        w.fontSize = add(new QComboBox, "cboxFontSize");
        w.fontSize->setEditable(true);
        w.fontSize->setEditText(QStringLiteral("12"));
        w.sizeUnit = add(new QComboBox, "cboxSizeUnit");
        // Index 0 is pt and index 1 is px; the size tests pick the unit by index and expect "pt"
        // back after a font file is dropped.
        w.sizeUnit->addItems({QStringLiteral("pt"), QStringLiteral("px")});
        w.fontFileButton = add(new QPushButton, "btnFontFile");
        w.fontFileLabel = add(new QLabel, "lbFontFile");
        w.merge = add(new QLineEdit, "edMerge");
        w.installedFont = add(new QPushButton, "btnInstalledFont");
        // Left empty here and filled by fillRangeList in the constructor; the tests expect nine
        // entries, with index 1 adding digits and index 8 the characters 33 to 255.
        w.rangeCombo = add(new QComboBox, "ComboBox1");
        // Filled by fillCharsetList; tests find entries by their item data, such as "cp1251" or
        // "unicode", rather than by position.
        w.charset = add(new QComboBox, "cboxCharset");
        w.memo = add(new QPlainTextEdit, "Memo1");
        w.heightLabel = add(new QLabel(QStringLiteral("...")), "Label1");
        w.showBitmap = add(new QCheckBox, "CheckBox2");
        // Unticked, so rasterising fills the edit window's strip without showing that window; the
        // first test checks it stays hidden.
        w.showBitmap->setChecked(false);
        // The cell width text "8" is what zorGo later hands over as cellWidth 8.
        w.charSizeX = add(new QLineEdit(QStringLiteral("8")), "edUdfx");
        w.charSizeY = add(new QLineEdit(QStringLiteral("8")), "edUdfy");
        w.importTo = add(new QCheckBox, "cbUdefXY");
        w.zorGo = add(new QPushButton, "Button3");
        w.downSpace = add(new QLineEdit(QStringLiteral("1")), "Edit2");
        w.binaryVersion = add(new QCheckBox, "CheckBox1");
        w.horizontal = add(new QRadioButton, "RadioButton1");
        w.horizontal->setChecked(true);
        w.vertical = add(new QRadioButton, "RadioButton2");
        w.topBit0 = add(new QCheckBox, "cbTopBit0");
        w.layout = add(new QComboBox, "cboxLayout");
        // The layout index order is relied on: 0 is the table layout in which vertical bytes and
        // the binary version stay enabled, 1 gives --layout compact and 2 gives --format gfx.
        w.layout->addItems({QStringLiteral("table"), QStringLiteral("compact"), QStringLiteral("gfx")});
        w.rle = add(new QCheckBox, "cbRle");
        w.sdPointer = add(new QCheckBox, "CheckBox4");
        w.bitsPerPixel = add(new QComboBox, "cboxBpp");
        // The first entry, one bit per pixel, is the start value; the grey glyph test switches to
        // "4" by text.
        w.bitsPerPixel->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
        w.flashCost = add(new QLabel, "lbFlash");
        // The code panes are made by createCodePane and are not placed in the layout; the
        // companion pane's parent is companionArea, so hiding that area is what the SD card test
        // sees as a hidden companion.
        w.sourcePane = createCodePane(&window, QStringLiteral("SynEdit1"));
        w.headerPane = createCodePane(&window, QStringLiteral("SynEdit2"));
        w.companionArea = add(new QWidget, "pnlCompanion");
        w.companionPane = createCodePane(w.companionArea, QStringLiteral("SynEdit3"));
        w.sourceFontName = add(new QLabel(QStringLiteral("*.c")), "lbSourceFontName");
        w.refresh = add(new QPushButton, "BitBtn2");
        // The widget set and the profile member are handed to the controller here; the generate
        // test changes profile fields afterwards and still expects the window and the command line
        // given the saved profile to agree.
        controller = std::make_unique<TextTabController>(w, profile);
        controller->fillRangeList();
        controller->fillCharsetList();
    }
    // Test texts are written as Windows-1250 bytes and converted before they reach the memo, so a
    // single byte above 127 in a literal stands for a letter of that code page, not for UTF-8.
    void setText(const std::string& cp1250) { w.memo->setPlainText(fromCp1250(cp1250)); }
    // Both panes are read back as bytes so they can be compared byte for byte with the files the
    // command line writes.
    std::string source() const { return codePaneBytes(w.sourcePane); }
    std::string header() const { return codePaneBytes(w.headerPane); }
    // What "Copy command line" stands for, run, writes what the panes show.
    void expectTheCommandLineWritesThePanes() const {
        test::TempFolder folder;
        AssetOptions options = controller->assetExport().options;
        std::string sourceFile, headerFile;
        for (auto& option : options) {
            if (option.key != "out-c" && option.key != "out-h") continue;
            // Each output path is moved into the temporary folder under the name the option
            // already had, so the run writes nowhere else and the test knows which files to read
            // back.
            option.value = folder.file(option.value).string();
            (option.key == "out-c" ? sourceFile : headerFile) = option.value;
        }
        // assetArguments turns the options into separate arguments; the "font" subcommand has to
        // come first, as in every other runCli call here.
        std::vector<std::string> args = assetArguments(options);
        args.insert(args.begin(), "font");
        const auto cli = test::runCli(args);
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        // A header output must always be present, while the source output may be missing, which is
        // the GFX case.
        ASSERT_FALSE(headerFile.empty());
        // GFX writes the header alone.
        EXPECT_EQ(source(), sourceFile.empty() ? std::string() : test::readBytes(sourceFile));
        EXPECT_EQ(header(), test::readBytes(headerFile));
    }

    // window is declared first, so it is destroyed last: the controller and the stored widget
    // pointers go away before the widgets they point at, which the window owns through the layout.
    QWidget window;
    TextTabWidgets w;
    OutputProfile profile = OutputProfile::startValues();
    std::unique_ptr<TextTabController> controller;
};

// Each test starts from fresh state, and messages collects every message box raised, so a test can
// require that none appeared or check the exact one that did.
class TextTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::startAfresh();
        // SOURCE_DATE_EPOCH, the reproducible-builds variable, is pinned so any time stamp the
        // generator writes is the same in the window and in the command-line runs it is compared
        // with.
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    }
    // Removed again, so the pinned value does not leak into tests outside this fixture.
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    test::MessageRecorder messages;
};

TEST_F(TextTabTest, RangesRasteriseIntoTheStripAndShowTheBand) {
    TextTab tab;
    ASSERT_EQ(tab.w.rangeCombo->count(), 9);
    tab.w.rangeCombo->setCurrentIndex(1);
    // Each addRange appends the range's characters to the memo and rasterises, so calling it twice
    // gives a text with every digit twice.
    tab.controller->addRange();
    tab.controller->addRange();
    EXPECT_EQ(tab.w.memo->toPlainText(), QStringLiteral("01234567890123456789"));
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    // 20 characters in the memo but 10 glyphs: a character that repeats is drawn only once.
    ASSERT_EQ(strip.size(), 10u);
    EXPECT_EQ(strip[0].code, '0');
    // The height label shows the band's glyph height followed by " px", and each glyph picture in
    // the strip has exactly that height.
    EXPECT_EQ(tab.w.heightLabel->text(), QStringLiteral("%1 px").arg(tab.controller->band().glyphHeight()));
    for (const auto& g : strip)
        EXPECT_EQ(g.picture.height(), tab.controller->band().glyphHeight());
    EXPECT_FALSE(tab.controller->fontEditWindow()->isVisible()); // "Pokazuj Bitmapę" not ticked

    // A blank text changes nothing: the strip keeps its glyphs.
    tab.setText("  \n ");
    // Rasterising a text of spaces and line breaks leaves the earlier ten glyphs in place and
    // raises no message.
    tab.controller->rasterise();
    EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), 10u);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TextTabTest, ARasterisingStartedDuringARunIsIgnored) {
    TextTab tab;
    tab.setText("AB");
    bool nestedCalled = false;
    // Runs while the first run lets pending events through; a second run with a bad size would
    // report an error if it were not ignored.
    QTimer::singleShot(0, &tab.window, [&] {
        nestedCalled = true;
        // A size of "twelve" makes a normal rasterise raise an error, as the error test shows, so
        // an empty message list proves the nested call did nothing.
        tab.w.fontSize->setEditText(QStringLiteral("twelve"));
        tab.controller->rasterise();
        // The size goes back to 12 before the outer run continues, so that run still rasterises at
        // a valid size.
        tab.w.fontSize->setEditText(QStringLiteral("12"));
    });
    tab.controller->rasterise();
    // Nothing else in this test processes events, so a true flag shows the nested call happened
    // during the outer run.
    EXPECT_TRUE(nestedCalled);
    EXPECT_TRUE(messages.messages.empty());
    // The two glyphs for "AB" come from the outer run alone.
    EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), 2u);
}

// "Generuj" in the window and dotwerk-cli with the same inputs write the same texts, at small and
// large sizes, for faces as they are and for styles the font configuration makes up.
TEST_F(TextTabTest, GenerateInTheWindowEqualsTheCommandLine) {
    // style is the index into the style combo and styleName the matching --style word; widthMode 0
    // goes with --width fixed and 1 with --width tight, as the runs below pair them.
    struct Run {
        const char* font;
        const char* size;
        int style;
        const char* styleName;
        bool vertical;
        int widthMode;
        std::vector<std::string> cliArgs;
        const char* fileName;
    };
    for (const Run& run : {Run{"DejaVu Sans", "12", 0, "regular", false, 0, {"--orientation", "horizontal", "--width", "fixed"}, "DejaVuSans12pt.c"},
                           Run{"DejaVu Sans", "12", 0, "regular", true, 1, {"--orientation", "vertical", "--width", "tight"}, "DejaVuSans12pt.c"},
                           Run{"Liberation Serif", "72", 2, "italic", false, 1, {"--width", "tight"}, "LiberationSerif72pt_italic.c"},
                           Run{"DejaVu Math TeX Gyre", "90", 3, "bolditalic", true, 0, {"--orientation", "vertical", "--width", "fixed"}, "DejaVuMathTeXGyre90pt_bolditalic.c"}}) {
        // A fresh tab per run, so no state from an earlier run reaches the next one.
        SCOPED_TRACE(std::string(run.font) + " " + run.size);
        TextTab tab;
        tab.profile.widthMode = run.widthMode;
        // Large sizes pass 65535 bytes of glyphs: their offsets need the wider type a profile gives.
        const bool wide = std::string_view(run.size) != "12";
        // "Wide" means any size other than 12, that is the 72 and 90 runs here.
        if (wide) tab.profile.type16 = "uint32_t";
        tab.w.fontCombo->setEditText(QString::fromLatin1(run.font));
        tab.w.fontSize->setEditText(QString::fromLatin1(run.size));
        tab.w.fontStyle->setCurrentIndex(run.style);
        tab.w.vertical->setChecked(run.vertical);
        // The text holds ranges 0 and 5, the same characters --range 0 --range 5 gives the command
        // line.
        tab.setText(rangeCharacters(0) + rangeCharacters(5));
        tab.controller->rasterise();
        tab.controller->generate();
        // The streamed text is built only when the assertion fails, so front() is never read from
        // an empty list.
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
        // The file name label joins family, size and unit, with the style appended for styled runs
        // and spaces dropped from the family name.
        EXPECT_EQ(tab.w.sourceFontName->text(), QString::fromLatin1(run.fileName));

        test::TempFolder folder;
        std::vector<std::string> args = {"font",
                                         "--font",
                                         run.font,
                                         "--size",
                                         run.size,
                                         "--style",
                                         run.styleName,
                                         "--range",
                                         "0",
                                         "--range",
                                         "5",
                                         "--out-c",
                                         folder.file("f.c").string(),
                                         "--out-h",
                                         folder.file("lx_fonts.h").string()};
        // The orientation and width arguments of the run are added after the common ones.
        args.insert(args.end(), run.cliArgs.begin(), run.cliArgs.end());
        if (wide) {
            // The changed profile is saved and passed with --profile, so the command line uses the
            // same wider offset type as the window.
            saveProfile(folder.file("wide.ini"), tab.profile);
            args.insert(args.end(), {"--profile", folder.file("wide.ini").string()});
        }
        const auto cli = test::runCli(args);
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        EXPECT_EQ(tab.source(), test::readBytes(folder.file("f.c")));
        EXPECT_EQ(tab.header(), test::readBytes(folder.file("lx_fonts.h")));
    }
}

// Grey glyphs: the strip and the editor show levels, "Generuj" packs them as the command line does,
// and the flash figure beside "Generuj" follows every change and says what --stats says.
TEST_F(TextTabTest, GreyGlyphsAndTheFlashFigure) {
    TextTab tab;
    tab.w.fontSize->setEditText(QStringLiteral("24"));
    tab.setText("Ag");
    // The flash figure is not read at once; the helper polls until the label has the "Flash: … B"
    // form and then returns it.
    const auto flashShown = [&] {
        EXPECT_TRUE(test::waitFor("the flash figure", [&] {
            const QString shown = tab.w.flashCost->text();
            return shown.endsWith(QStringLiteral(" B")) && shown.startsWith(QStringLiteral("Flash: "));
        }));
        return tab.w.flashCost->text();
    };
    const QString oneBit = flashShown();
    // Changing the bit depth must change the figure, so the test waits for any text other than the
    // one-bit figure.
    tab.w.bitsPerPixel->setCurrentText(QStringLiteral("4"));
    EXPECT_TRUE(test::waitFor("the 4-bit flash figure", [&] { return tab.w.flashCost->text() != oneBit; }));
    const QString fourBits = tab.w.flashCost->text();

    tab.controller->rasterise();
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    ASSERT_EQ(strip.size(), 2u);
    int greys = 0;
    // A pixel that is neither white nor black is a grey level; each bool adds 0 or 1 to the count.
    for (const Rgb p : strip[0].picture.pixels()) greys += p != kWhite && p != kBlack;
    EXPECT_GT(greys, 0);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
    // This line only checks a marker the window writes for this output; the full byte comparison
    // with the command line follows.
    EXPECT_NE(tab.source().find("    65,// bits and byte orientation"), std::string::npos);

    test::TempFolder folder;
    // --stats makes the command line report its figures on standard error, which is read below.
    const auto cli = test::runCli({"font", "--font", "DejaVu Sans", "--size", "24", "--chars", "Ag", "--bpp", "4",
                                   "--stats", "--out-c", folder.file("f.c").string()});
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(tab.source(), test::readBytes(folder.file("f.c")));
    // The 7 skips "flash: " itself; for example, if stderr held "flash: 1234 B", figure starts at
    // "1234 B" and the cut at the first space leaves "1234", so the label must read "Flash: 1234
    // B".
    const auto figure = cli.err.substr(cli.err.find("flash: ") + 7);
    EXPECT_EQ(fourBits, QStringLiteral("Flash: %1 B").arg(QString::fromStdString(figure.substr(0, figure.find(' ')))));
}

TEST_F(TextTabTest, SdCardRunAndCancelledDialog) {
    TextTab tab;
    test::TempFolder folder;
    test::FileDialogScript dialogs;
    // The scripted dialog answers the next save request with chosen.bin in the temporary folder.
    dialogs.choose(fromPath(folder.file("chosen.bin")));
    tab.setText("AC");
    tab.controller->rasterise();
    // The binary version is ticked only after rasterising; generate then asks where to write the
    // file.
    tab.w.binaryVersion->setChecked(true);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty());
    // The proposed name is checked separately from the written one, which the companion pane must
    // use.
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("DejaV12.bin"));
    EXPECT_TRUE(dialogs.last().filters.isEmpty());
    const std::string file = test::readBytes(folder.file("chosen.bin"));
    // The size is checked first so the following substr reads bytes that exist.
    ASSERT_GT(file.size(), 11u);
    EXPECT_EQ(file.substr(0, 2), std::string("\x0B\x00", 2));
    EXPECT_FALSE(tab.w.companionArea->isHidden());
    // The name table names the file that was written, not the one proposed.
    EXPECT_NE(codePaneBytes(tab.w.companionPane).find("{\"chosen.bin\"},"), std::string::npos);
    // The folder of the chosen file is remembered as "FontDir".
    EXPECT_EQ(appSettings().readText("FontDir", ""), folder.path().string());

    // Cancelled: the normal texts, no file, the companion hidden and empty, "FontDir" kept.
    dialogs.cancel();
    // The file is removed first, so its absence afterwards proves the cancelled run wrote nothing.
    std::filesystem::remove(folder.file("chosen.bin"));
    tab.controller->generate();
    EXPECT_FALSE(std::filesystem::exists(folder.file("chosen.bin")));
    EXPECT_TRUE(tab.w.companionArea->isHidden());
    EXPECT_TRUE(tab.w.companionPane->text().isEmpty());
    // After the cancel the source pane holds the ordinary C output again, with the bitmap array
    // line.
    EXPECT_NE(tab.source().find("DejaVuSans12ptBitmaps, // Character bitmap array "), std::string::npos);
}

TEST_F(TextTabTest, GeneratorErrorsGoToTheErrorBox) {
    TextTab tab;
    // The source pane stays empty because no strip exists to generate from.
    tab.controller->generate(); // nothing rasterised yet: nothing happens
    EXPECT_EQ(tab.w.sourcePane->text(), QString());
    tab.setText("AB");
    tab.controller->rasterise();
    // The size is spoiled after a good rasterise, so the error comes from generating, not from
    // drawing.
    tab.w.fontSize->setEditText(QStringLiteral("twelve"));
    tab.controller->generate();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("Wystąpił błąd! procedura GenerujKodC.\r\n\r\n")));
    // After the failure the source pane shows the waiting text instead of any partial output.
    EXPECT_EQ(tab.w.sourcePane->text(), QStringLiteral(" \n       czekaj..."));

    // The same size inside a rasterising, and in a band measurement of its own (which changes nothing).
    messages.messages.clear();
    // Rasterising with the same bad size reports an error under the same heading and keeps the two
    // glyphs drawn earlier.
    tab.controller->rasterise();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QStringLiteral("Wystąpił błąd! procedura GenerujKodC.")));
    EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), 2u);
    messages.messages.clear();
    const QString heightShown = tab.w.heightLabel->text();
    // Measuring the band alone names the bad size text in its message and leaves the height label
    // as it was.
    tab.controller->measureBand();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("twelve")));
    EXPECT_EQ(tab.w.heightLabel->text(), heightShown);

    // More characters than glyphs in the strip.
    messages.messages.clear();
    tab.w.fontSize->setEditText(QStringLiteral("12"));
    tab.setText("ABC");
    // The strip still holds the two glyphs of "AB" while the text now has three characters, and
    // generate reports that as an error.
    tab.controller->generate();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
}

TEST_F(TextTabTest, NationalListAndImportMode) {
    // The national characters setting is on only for the tab in the block below, which is
    // destroyed before the setting is turned off.
    appSettings().writeBool("national_chars", true);
    {
        TextTab tab;
        // Reading the national characters writes national_characters.txt into the app folder,
        // which is then checked.
        tab.controller->readNationalCharacters();
        EXPECT_TRUE(std::filesystem::exists(toPath(appFolder()) / "national_characters.txt"));
        ASSERT_EQ(tab.w.rangeCombo->count(), 9);
        tab.w.rangeCombo->setCurrentIndex(0);
        tab.w.importTo->setChecked(true); // keeps addRange from rasterising
        tab.controller->addRange();
        EXPECT_EQ(tab.w.memo->toPlainText(), QStringLiteral("Wszystkie"));
    }
    // Turned off before the second tab is built, so that tab starts without the national list.
    appSettings().writeBool("national_chars", false);

    TextTab tab;
    tab.w.importTo->setChecked(true);
    // In import mode the cell size fields are enabled and the font choice and refresh are
    // disabled.
    tab.controller->importToClicked();
    EXPECT_TRUE(tab.w.charSizeX->isEnabled());
    EXPECT_FALSE(tab.w.fontCombo->isEnabled());
    EXPECT_FALSE(tab.w.refresh->isEnabled());

    std::vector<TextTabController::ZorHandOver> handed;
    // The opener is replaced by a recorder, so each hand-over is kept for checking instead of
    // opening anything.
    tab.controller->setZorOpener([&](const TextTabController::ZorHandOver& h) { handed.push_back(h); });
    tab.setText(" \n ");
    // A text of blanks gives one warning and hands nothing over.
    tab.controller->zorGo();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Warning);
    EXPECT_TRUE(handed.empty());
    tab.setText("Z\nA");
    tab.controller->zorGo();
    ASSERT_EQ(handed.size(), 1u);
    // "Z\nA" hands over codes from 65 to 90, the lowest and highest codes present; the text keeps
    // the typed order with the line break dropped, and the cell width comes from the "8" in
    // charSizeX.
    EXPECT_EQ(handed[0].firstCode, 65);
    EXPECT_EQ(handed[0].lastCode, 90);
    EXPECT_EQ(handed[0].unsortedText, "ZA");
    EXPECT_EQ(handed[0].cellWidth, 8);
}

// Every character of "Wszystkie znaki od 33 do 255" survives the text box, the no-break space (160)
// included: adding the range twice keeps it, and the window writes what dotwerk-cli writes.
TEST_F(TextTabTest, FullRangeKeepsTheNoBreakSpace) {
    TextTab tab;
    tab.w.rangeCombo->setCurrentIndex(8);
    tab.controller->addRange();
    tab.controller->addRange();
    // Two no-break spaces show that each of the two additions kept its own.
    EXPECT_EQ(exactText(tab.w.memo).count(QChar(0xA0)), 2);
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    // 223 glyphs is one per code from 33 to 255: 255 − 33 + 1.
    ASSERT_EQ(strip.size(), 223u);
    // The strip starts at code 33 with one glyph per code, so code 160 is at index 127.
    EXPECT_EQ(strip[160 - 33].code, 160);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();

    test::TempFolder folder;
    // --range 8 on the command line is the same full range the window added.
    const auto cli = test::runCli({"font", "--font", "DejaVu Sans", "--size", "12", "--range", "8", "--orientation",
                                   "horizontal", "--width", "fixed", "--out-c", folder.file("f.c").string(),
                                   "--out-h", folder.file("lx_fonts.h").string()});
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(tab.source(), test::readBytes(folder.file("f.c")));
    EXPECT_EQ(tab.header(), test::readBytes(folder.file("lx_fonts.h")));
}

// The character set drop-down is --charset: a code page's range gives its own letters, a Unicode set
// with codes above 255 writes blocks, and each time the window writes what dotwerk-cli writes.
TEST_F(TextTabTest, TheCharacterSetChosenIsTheCommandLinesCharset) {
    struct Run {
        const char* charset;
        // A range of -1 means the memo is filled with utf8 and rasterised directly instead of
        // adding a range.
        int range; // -1: the text below
        const char* utf8;
        std::vector<std::string> cliChars;
    };
    for (const Run& run : {Run{"cp1251", 8, "", {"--range", "8"}},
                           Run{"unicode", -1, "AB\xC2\xB0\xE2\x86\x90\xE2\x86\x91", {"--chars", "AB\xC2\xB0\xE2\x86\x90\xE2\x86\x91"}}}) {
        SCOPED_TRACE(run.charset);
        TextTab tab;
        // The entry is found by its item data, and the assertion stops the run if the set is not
        // offered.
        const int entry = tab.w.charset->findData(QString::fromLatin1(run.charset));
        ASSERT_GE(entry, 0);
        tab.w.charset->setCurrentIndex(entry);
        // The controller's character set follows the combo at once, without a rasterise in
        // between.
        EXPECT_EQ(tab.controller->characterSet().name(), run.charset);
        if (run.range >= 0) {
            tab.w.rangeCombo->setCurrentIndex(run.range);
            tab.controller->addRange();
        } else {
            // The UTF-8 text goes straight into the memo, since setText would read it as
            // Windows-1250.
            tab.w.memo->setPlainText(QString::fromUtf8(run.utf8));
            tab.controller->rasterise();
        }
        if (run.range >= 0) EXPECT_TRUE(tab.w.memo->toPlainText().contains(QChar(0x0416))); // Ж
        tab.controller->generate();
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();

        test::TempFolder folder;
        std::vector<std::string> args = {"font", "--font", "DejaVu Sans", "--size", "12", "--charset", run.charset,
                                         "--orientation", "horizontal", "--width", "fixed", "--out-c",
                                         folder.file("f.c").string(), "--out-h", folder.file("lx_fonts.h").string()};
        args.insert(args.end(), run.cliChars.begin(), run.cliChars.end());
        const auto cli = test::runCli(args);
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        EXPECT_EQ(tab.source(), test::readBytes(folder.file("f.c")));
        EXPECT_EQ(tab.header(), test::readBytes(folder.file("lx_fonts.h")));
    }

    // A character the set lacks is named, and nothing is rasterised.
    TextTab tab;
    // Windows-1251 is chosen, and the text below holds one character outside that set.
    tab.w.charset->setCurrentIndex(tab.w.charset->findData(QStringLiteral("cp1251")));
    tab.w.memo->setPlainText(QString::fromUtf8("A\xC4\x85"));
    tab.controller->rasterise();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QString::fromUtf8("Windows-1251 cannot represent \"\xC4\x85\"")))
        << messages.messages[0].text.toStdString();
    // The strip stays empty: the whole text is refused, not just the unknown character.
    EXPECT_TRUE(tab.controller->fontEditWindow()->strip().empty());
}

// A font file is the source: a BDF is drawn as it is, at its own size (which cannot be changed), the
// command line the window gives names the file and writes what the window writes, and the installed
// family comes back as it was.
TEST_F(TextTabTest, AFontFileIsTheSourceAndTheCommandLineNamesIt) {
    test::TempFolder folder;
    test::writeBytes(folder.file("prop.bdf"), test::kBdfProportional);
    TextTab tab;
    // The size is set before the file is chosen, so the test can check later that dropping the
    // file restores 10.5 pt.
    tab.w.fontSize->setEditText(QStringLiteral("10.5"));
    {
        // The scripted dialog lives only in this block, so its answer cannot reach a later dialog.
        test::FileDialogScript dialogs;
        dialogs.choose(fromPath(folder.file("prop.bdf")));
        tab.w.fontFileButton->click();
        EXPECT_TRUE(dialogs.last().filters.front().contains(QStringLiteral("*.bdf")));
    }
    ASSERT_NE(tab.controller->fontFile(), nullptr);
    // The BDF's own size replaces the field: 7 in px, with the field disabled and its tooltip
    // naming that size.
    EXPECT_EQ(tab.w.fontSize->currentText(), QStringLiteral("7"));
    EXPECT_EQ(tab.w.sizeUnit->currentText(), QStringLiteral("px"));
    EXPECT_FALSE(tab.w.fontSize->isEnabled());
    EXPECT_TRUE(tab.w.fontSize->toolTip().contains(QStringLiteral("own size, 7 px")));
    EXPECT_FALSE(tab.w.fontCombo->isEnabled());
    EXPECT_TRUE(tab.w.fontFileLabel->text().startsWith(QStringLiteral("prop.bdf")));

    tab.setText("mi.");
    tab.controller->rasterise();
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
    // The family's quotes leave a valid C name.
    EXPECT_EQ(tab.w.sourceFontName->text(), QStringLiteral("Prop_Test_7px.c"));
    // The command line names the file with --font-file and has no --px, since the size comes from
    // the file.
    const std::string line = assetCommandLine("font", tab.controller->assetExport().options);
    EXPECT_NE(line.find("--font-file " + folder.file("prop.bdf").string()), std::string::npos) << line;
    EXPECT_EQ(line.find("--px"), std::string::npos) << line;
    tab.expectTheCommandLineWritesThePanes();
    {
        // The manifest section names the file relative to the manifest, and build writes the same.
        const std::string manifest = folder.file("dotwerk.ini").string();
        const test::FileDialogAnswer dialogs([&](const FileRequest&) { return QString::fromStdString(manifest); });
        // addToManifest returns a non-empty result when it has written the section into the chosen
        // manifest.
        ASSERT_FALSE(tab.controller->addToManifest().isEmpty());
        EXPECT_NE(test::readBytes(folder.file("dotwerk.ini")).find("font-file = prop.bdf"), std::string::npos);
        // The build subcommand writes the output next to the manifest, and that file must equal
        // the source pane.
        const auto build = test::runCli({"build", manifest});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        EXPECT_EQ(test::readBytes(folder.file("Prop_Test_7px.c")), tab.source());
    }

    // A character the file lacks is named instead of drawn empty.
    tab.setText("mA");
    tab.controller->rasterise();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("has no glyph for \"A\""))) << messages.messages[0].text.toStdString();
    messages.messages.clear();

    // A file that is no font leaves the source as it was.
    test::writeBytes(folder.file("bad.bdf"), "STARTFONT 2.1\nFONTBOUNDINGBOX 5 x 0 0\n");
    // The header gives a bounding box but no glyphs; useFontFile refuses it with one message and
    // keeps prop.bdf as the source.
    EXPECT_FALSE(tab.controller->useFontFile(fromPath(folder.file("bad.bdf"))));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(tab.controller->fontFile()->path, folder.file("prop.bdf").string());
    messages.messages.clear();

    // Going back to the installed family restores the size and unit from before the file, enables
    // both fields again and hides this button.
    tab.w.installedFont->click();
    EXPECT_EQ(tab.controller->fontFile(), nullptr);
    EXPECT_EQ(tab.w.fontSize->currentText(), QStringLiteral("10.5"));
    EXPECT_EQ(tab.w.sizeUnit->currentText(), QStringLiteral("pt"));
    EXPECT_TRUE(tab.w.fontSize->isEnabled());
    EXPECT_TRUE(tab.w.fontCombo->isEnabled());
    EXPECT_FALSE(tab.w.installedFont->isVisible());
}

// Sizes in points with a fraction and in pixels: the window writes what the command line it gives
// writes, and a size the unit cannot take is refused with the field's text.
TEST_F(TextTabTest, PointsAndPixelsBesideTheSize) {
    struct Run {
        const char* size;
        int unit;
        const char* fileName;
    };
    // 10.5 pt is written into the file name as 10_5pt, with the dot turned into an underscore, and
    // 14 px as 14px.
    for (const Run& run : {Run{"10.5", 0, "DejaVuSans10_5pt.c"}, Run{"14", 1, "DejaVuSans14px.c"}}) {
        SCOPED_TRACE(run.size);
        TextTab tab;
        tab.w.fontSize->setEditText(QString::fromLatin1(run.size));
        tab.w.sizeUnit->setCurrentIndex(run.unit);
        tab.setText("Ag\xB9");
        tab.controller->rasterise();
        tab.controller->generate();
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
        EXPECT_EQ(tab.w.sourceFontName->text(), QString::fromLatin1(run.fileName));
        tab.expectTheCommandLineWritesThePanes();
    }
    // A fraction in px, a zero size in pt and 2000 px are refused, each with one message that
    // quotes the field's own text.
    for (const Run& bad : {Run{"10.5", 1, ""}, Run{"0", 0, ""}, Run{"2000", 1, ""}}) {
        SCOPED_TRACE(bad.size);
        messages.messages.clear();
        TextTab tab;
        tab.w.fontSize->setEditText(QString::fromLatin1(bad.size));
        tab.w.sizeUnit->setCurrentIndex(bad.unit);
        tab.setText("A");
        tab.controller->rasterise();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("'%1' is not a size in").arg(QString::fromLatin1(bad.size))))
            << messages.messages[0].text.toStdString();
    }
}

// The layout, run lengths and the top bit of vertical bytes: each choice is on the command line the
// window gives, which writes what the window writes; choices that do not go together are not offered.
TEST_F(TextTabTest, LayoutAndTopBitChoicesAreTheCommandLines) {
    struct Run {
        int layout;
        bool rle;
        bool vertical;
        bool topBit0;
        const char* option; // on the command line
    };
    // Each run sets one combination, and option is the text that must appear on the command line
    // the window gives.
    for (const Run& run : {Run{1, true, false, false, "--layout compact --rle"}, Run{2, false, false, false, "--format gfx"},
                           Run{0, false, true, true, "--orientation vertical --top-bit 0"}}) {
        SCOPED_TRACE(run.option);
        TextTab tab;
        tab.w.layout->setCurrentIndex(run.layout);
        tab.w.rle->setChecked(run.rle);
        tab.w.vertical->setChecked(run.vertical);
        tab.w.topBit0->setChecked(run.topBit0);
        tab.setText("Ag.\xB9");
        tab.controller->rasterise();
        tab.controller->generate();
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
        const std::string line = assetCommandLine("font", tab.controller->assetExport().options);
        EXPECT_NE(line.find(run.option), std::string::npos) << line;
        tab.expectTheCommandLineWritesThePanes();
        // Vertical bytes and the binary version are offered only with the table layout, and run
        // lengths only with compact.
        EXPECT_EQ(tab.w.vertical->isEnabled(), run.layout == 0);
        EXPECT_EQ(tab.w.binaryVersion->isEnabled(), run.layout == 0);
        EXPECT_EQ(tab.w.rle->isEnabled(), run.layout == 1);
    }
    // Rows for compact even when "vertical" was ticked before; the top bit belongs to vertical bytes.
    TextTab tab;
    tab.w.vertical->setChecked(true);
    tab.w.topBit0->setChecked(true);
    // Switching to compact after ticking vertical and the top bit must drop both from the command
    // line.
    tab.w.layout->setCurrentIndex(1);
    const std::string line = assetCommandLine("font", tab.controller->assetExport().options);
    EXPECT_EQ(line.find("--orientation"), std::string::npos) << line;
    EXPECT_EQ(line.find("--top-bit"), std::string::npos) << line;
    tab.w.layout->setCurrentIndex(0);
    tab.w.horizontal->setChecked(true);
    // With horizontal bytes the top bit choice is disabled even in the table layout.
    EXPECT_FALSE(tab.w.topBit0->isEnabled());
}

// Characters from a second font: each drawn by its own font, for an installed family and for a BDF
// that lacks them, and the window writes what the command line with --merge writes.
TEST_F(TextTabTest, ASecondFontDrawsTheMergedCharacters) {
    test::TempFolder folder;
    test::writeBytes(folder.file("prop.bdf"), test::kBdfProportional);
    struct Run {
        bool bdf;
        const char* merge;
        const char* text;
        std::size_t glyphs;
    };
    // "Ab" plus the two merged codes 0x2190 and 0x2191 gives 4 glyphs; the BDF's "mi" plus "A"
    // from DejaVu Sans gives 3.
    for (const Run& run : {Run{false, "DejaVu Sans:0x2190-0x2191", "Ab", 4}, Run{true, "DejaVu Sans:0x41", "mi", 3}}) {
        SCOPED_TRACE(run.merge);
        TextTab tab;
        // The Unicode set is chosen because the merged codes in the first run lie above 255.
        tab.w.charset->setCurrentIndex(tab.w.charset->findData(QStringLiteral("unicode")));
        tab.w.fontCombo->setEditText(QStringLiteral("Liberation Sans"));
        // In the BDF run the file is the main font, and the merged family supplies a character the
        // file lacks.
        if (run.bdf) ASSERT_TRUE(tab.controller->useFontFile(fromPath(folder.file("prop.bdf"))));
        tab.w.merge->setText(QString::fromLatin1(run.merge));
        tab.w.memo->setPlainText(QString::fromLatin1(run.text));
        tab.controller->rasterise();
        tab.controller->generate();
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
        EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), run.glyphs);
        const std::string line = assetCommandLine("font", tab.controller->assetExport().options);
        EXPECT_NE(line.find("--merge"), std::string::npos) << line;
        tab.expectTheCommandLineWritesThePanes();
    }
    // A text the field cannot take, and a family that is not installed, are said, not drawn.
    for (const char* bad : {"DejaVu Sans", "Nowhere Sans:0x41"}) {
        SCOPED_TRACE(bad);
        messages.messages.clear();
        TextTab tab;
        tab.w.merge->setText(QString::fromLatin1(bad));
        tab.setText("A");
        tab.controller->rasterise();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("--merge"))) << messages.messages[0].text.toStdString();
        EXPECT_TRUE(tab.controller->fontEditWindow()->strip().empty());
    }
}

} // namespace
} // namespace dotwerk
