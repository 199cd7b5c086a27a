// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/TextTabController.h"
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
    TextTab() {
        auto* layout = new QVBoxLayout(&window);
        auto add = [&](auto* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        w.window = &window;
        w.fontCombo = add(new QComboBox, "FontCombo");
        w.fontCombo->setEditable(true);
        w.fontCombo->setEditText(QStringLiteral("DejaVu Sans"));
        w.fontStyle = add(new QComboBox, "cboxFontStyle");
        w.fontStyle->addItems({QStringLiteral("brak"), QStringLiteral("pogrubienie"),
                               QStringLiteral("kursywa"), QStringLiteral("kursywa+pogrubienie")});
        w.fontSize = add(new QComboBox, "cboxFontSize");
        w.fontSize->setEditable(true);
        w.fontSize->setEditText(QStringLiteral("12"));
        w.rangeCombo = add(new QComboBox, "ComboBox1");
        w.charset = add(new QComboBox, "cboxCharset");
        w.memo = add(new QPlainTextEdit, "Memo1");
        w.heightLabel = add(new QLabel(QStringLiteral("...")), "Label1");
        w.showBitmap = add(new QCheckBox, "CheckBox2");
        w.showBitmap->setChecked(false);
        w.charSizeX = add(new QLineEdit(QStringLiteral("8")), "edUdfx");
        w.charSizeY = add(new QLineEdit(QStringLiteral("8")), "edUdfy");
        w.importTo = add(new QCheckBox, "cbUdefXY");
        w.zorGo = add(new QPushButton, "Button3");
        w.downSpace = add(new QLineEdit(QStringLiteral("1")), "Edit2");
        w.binaryVersion = add(new QCheckBox, "CheckBox1");
        w.horizontal = add(new QRadioButton, "RadioButton1");
        w.horizontal->setChecked(true);
        w.vertical = add(new QRadioButton, "RadioButton2");
        w.sdPointer = add(new QCheckBox, "CheckBox4");
        w.bitsPerPixel = add(new QComboBox, "cboxBpp");
        w.bitsPerPixel->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
        w.flashCost = add(new QLabel, "lbFlash");
        w.sourcePane = createCodePane(&window, QStringLiteral("SynEdit1"));
        w.headerPane = createCodePane(&window, QStringLiteral("SynEdit2"));
        w.companionArea = add(new QWidget, "pnlCompanion");
        w.companionPane = createCodePane(w.companionArea, QStringLiteral("SynEdit3"));
        w.sourceFontName = add(new QLabel(QStringLiteral("*.c")), "lbSourceFontName");
        w.refresh = add(new QPushButton, "BitBtn2");
        controller = std::make_unique<TextTabController>(w, profile);
        controller->fillRangeList();
        controller->fillCharsetList();
    }
    void setText(const std::string& cp1250) { w.memo->setPlainText(fromCp1250(cp1250)); }
    std::string source() const { return codePaneBytes(w.sourcePane); }
    std::string header() const { return codePaneBytes(w.headerPane); }

    QWidget window;
    TextTabWidgets w;
    OutputProfile profile = OutputProfile::startValues();
    std::unique_ptr<TextTabController> controller;
};

class TextTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::startAfresh();
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    test::MessageRecorder messages;
};

TEST_F(TextTabTest, RangesRasteriseIntoTheStripAndShowTheBand) {
    TextTab tab;
    ASSERT_EQ(tab.w.rangeCombo->count(), 9);
    tab.w.rangeCombo->setCurrentIndex(1);
    tab.controller->addRange();
    tab.controller->addRange();
    EXPECT_EQ(tab.w.memo->toPlainText(), QStringLiteral("01234567890123456789"));
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    ASSERT_EQ(strip.size(), 10u);
    EXPECT_EQ(strip[0].code, '0');
    EXPECT_EQ(tab.w.heightLabel->text(), QStringLiteral("%1 px").arg(tab.controller->band().glyphHeight()));
    for (const auto& g : strip)
        EXPECT_EQ(g.picture.height(), tab.controller->band().glyphHeight());
    EXPECT_FALSE(tab.controller->fontEditWindow()->isVisible()); // "Pokazuj Bitmapę" not ticked

    // A blank text changes nothing: the strip keeps its glyphs.
    tab.setText("  \n ");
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
        tab.w.fontSize->setEditText(QStringLiteral("twelve"));
        tab.controller->rasterise();
        tab.w.fontSize->setEditText(QStringLiteral("12"));
    });
    tab.controller->rasterise();
    EXPECT_TRUE(nestedCalled);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), 2u);
}

// "Generuj" in the window and dotwerk-cli with the same inputs write the same texts, at small and
// large sizes, for faces as they are and for styles the font configuration makes up.
TEST_F(TextTabTest, GenerateInTheWindowEqualsTheCommandLine) {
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
        SCOPED_TRACE(std::string(run.font) + " " + run.size);
        TextTab tab;
        tab.profile.widthMode = run.widthMode;
        // Large sizes pass 65535 bytes of glyphs: their offsets need the wider type a profile gives.
        const bool wide = std::string_view(run.size) != "12";
        if (wide) tab.profile.type16 = "uint32_t";
        tab.w.fontCombo->setEditText(QString::fromLatin1(run.font));
        tab.w.fontSize->setEditText(QString::fromLatin1(run.size));
        tab.w.fontStyle->setCurrentIndex(run.style);
        tab.w.vertical->setChecked(run.vertical);
        tab.setText(rangeCharacters(0) + rangeCharacters(5));
        tab.controller->rasterise();
        tab.controller->generate();
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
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
        args.insert(args.end(), run.cliArgs.begin(), run.cliArgs.end());
        if (wide) {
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
    const auto flashShown = [&] {
        EXPECT_TRUE(test::waitFor("the flash figure", [&] {
            const QString shown = tab.w.flashCost->text();
            return shown.endsWith(QStringLiteral(" B")) && shown.startsWith(QStringLiteral("Flash: "));
        }));
        return tab.w.flashCost->text();
    };
    const QString oneBit = flashShown();
    tab.w.bitsPerPixel->setCurrentText(QStringLiteral("4"));
    EXPECT_TRUE(test::waitFor("the 4-bit flash figure", [&] { return tab.w.flashCost->text() != oneBit; }));
    const QString fourBits = tab.w.flashCost->text();

    tab.controller->rasterise();
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    ASSERT_EQ(strip.size(), 2u);
    int greys = 0;
    for (const Rgb p : strip[0].picture.pixels()) greys += p != kWhite && p != kBlack;
    EXPECT_GT(greys, 0);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
    EXPECT_NE(tab.source().find("    65,// bits and byte orientation"), std::string::npos);

    test::TempFolder folder;
    const auto cli = test::runCli({"font", "--font", "DejaVu Sans", "--size", "24", "--chars", "Ag", "--bpp", "4",
                                   "--stats", "--out-c", folder.file("f.c").string()});
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(tab.source(), test::readBytes(folder.file("f.c")));
    const auto figure = cli.err.substr(cli.err.find("flash: ") + 7);
    EXPECT_EQ(fourBits, QStringLiteral("Flash: %1 B").arg(QString::fromStdString(figure.substr(0, figure.find(' ')))));
}

TEST_F(TextTabTest, SdCardRunAndCancelledDialog) {
    TextTab tab;
    test::TempFolder folder;
    test::FileDialogScript dialogs;
    dialogs.choose(fromPath(folder.file("chosen.bin")));
    tab.setText("AC");
    tab.controller->rasterise();
    tab.w.binaryVersion->setChecked(true);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("DejaV12.bin"));
    EXPECT_TRUE(dialogs.last().filters.isEmpty());
    const std::string file = test::readBytes(folder.file("chosen.bin"));
    ASSERT_GT(file.size(), 11u);
    EXPECT_EQ(file.substr(0, 2), std::string("\x0B\x00", 2));
    EXPECT_FALSE(tab.w.companionArea->isHidden());
    // The name table names the file that was written, not the one proposed.
    EXPECT_NE(codePaneBytes(tab.w.companionPane).find("{\"chosen.bin\"},"), std::string::npos);
    EXPECT_EQ(appSettings().readText("FontDir", ""), folder.path().string());

    // Cancelled: the normal texts, no file, the companion hidden and empty, "FontDir" kept.
    dialogs.cancel();
    std::filesystem::remove(folder.file("chosen.bin"));
    tab.controller->generate();
    EXPECT_FALSE(std::filesystem::exists(folder.file("chosen.bin")));
    EXPECT_TRUE(tab.w.companionArea->isHidden());
    EXPECT_TRUE(tab.w.companionPane->text().isEmpty());
    EXPECT_NE(tab.source().find("DejaVuSans12ptBitmaps, // Character bitmap array "), std::string::npos);
}

TEST_F(TextTabTest, GeneratorErrorsGoToTheErrorBox) {
    TextTab tab;
    tab.controller->generate(); // nothing rasterised yet: nothing happens
    EXPECT_EQ(tab.w.sourcePane->text(), QString());
    tab.setText("AB");
    tab.controller->rasterise();
    tab.w.fontSize->setEditText(QStringLiteral("twelve"));
    tab.controller->generate();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("Wystąpił błąd! procedura GenerujKodC.\r\n\r\n")));
    EXPECT_EQ(tab.w.sourcePane->text(), QStringLiteral(" \n       czekaj..."));

    // The same size inside a rasterising, and in a band measurement of its own (which changes nothing).
    messages.messages.clear();
    tab.controller->rasterise();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QStringLiteral("Wystąpił błąd! procedura GenerujKodC.")));
    EXPECT_EQ(tab.controller->fontEditWindow()->strip().size(), 2u);
    messages.messages.clear();
    const QString heightShown = tab.w.heightLabel->text();
    tab.controller->measureBand();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("twelve")));
    EXPECT_EQ(tab.w.heightLabel->text(), heightShown);

    // More characters than glyphs in the strip.
    messages.messages.clear();
    tab.w.fontSize->setEditText(QStringLiteral("12"));
    tab.setText("ABC");
    tab.controller->generate();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
}

TEST_F(TextTabTest, NationalListAndImportMode) {
    appSettings().writeBool("national_chars", true);
    {
        TextTab tab;
        tab.controller->readNationalCharacters();
        EXPECT_TRUE(std::filesystem::exists(toPath(appFolder()) / "national_characters.txt"));
        ASSERT_EQ(tab.w.rangeCombo->count(), 9);
        tab.w.rangeCombo->setCurrentIndex(0);
        tab.w.importTo->setChecked(true); // keeps addRange from rasterising
        tab.controller->addRange();
        EXPECT_EQ(tab.w.memo->toPlainText(), QStringLiteral("Wszystkie"));
    }
    appSettings().writeBool("national_chars", false);

    TextTab tab;
    tab.w.importTo->setChecked(true);
    tab.controller->importToClicked();
    EXPECT_TRUE(tab.w.charSizeX->isEnabled());
    EXPECT_FALSE(tab.w.fontCombo->isEnabled());
    EXPECT_FALSE(tab.w.refresh->isEnabled());

    std::vector<TextTabController::ZorHandOver> handed;
    tab.controller->setZorOpener([&](const TextTabController::ZorHandOver& h) { handed.push_back(h); });
    tab.setText(" \n ");
    tab.controller->zorGo();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Warning);
    EXPECT_TRUE(handed.empty());
    tab.setText("Z\nA");
    tab.controller->zorGo();
    ASSERT_EQ(handed.size(), 1u);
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
    EXPECT_EQ(exactText(tab.w.memo).count(QChar(0xA0)), 2);
    const GlyphStrip& strip = tab.controller->fontEditWindow()->strip();
    ASSERT_EQ(strip.size(), 223u);
    EXPECT_EQ(strip[160 - 33].code, 160);
    tab.controller->generate();
    ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();

    test::TempFolder folder;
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
        int range; // -1: the text below
        const char* utf8;
        std::vector<std::string> cliChars;
    };
    for (const Run& run : {Run{"cp1251", 8, "", {"--range", "8"}},
                           Run{"unicode", -1, "AB\xC2\xB0\xE2\x86\x90\xE2\x86\x91", {"--chars", "AB\xC2\xB0\xE2\x86\x90\xE2\x86\x91"}}}) {
        SCOPED_TRACE(run.charset);
        TextTab tab;
        const int entry = tab.w.charset->findData(QString::fromLatin1(run.charset));
        ASSERT_GE(entry, 0);
        tab.w.charset->setCurrentIndex(entry);
        EXPECT_EQ(tab.controller->characterSet().name(), run.charset);
        if (run.range >= 0) {
            tab.w.rangeCombo->setCurrentIndex(run.range);
            tab.controller->addRange();
        } else {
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
    tab.w.charset->setCurrentIndex(tab.w.charset->findData(QStringLiteral("cp1251")));
    tab.w.memo->setPlainText(QString::fromUtf8("A\xC4\x85"));
    tab.controller->rasterise();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QString::fromUtf8("Windows-1251 cannot represent \"\xC4\x85\"")))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(tab.controller->fontEditWindow()->strip().empty());
}

} // namespace
} // namespace dotwerk
