// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/CharList.h"
#include "core/fontgen/Rasteriser.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "cli/StripText.h"
#include "support/TestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace dotwerk {
namespace {


// Renders in-process the glyphs that the round-trip test asks the CLI for: DejaVu Sans 12, range
// 8, mapped through cp1250. stripText then turns them into the text the walker should print. The
// band is measured over the whole code list first and then passed to rasteriseGlyphs, so every
// glyph is drawn in that one band.
GlyphStrip dejaVuStrip(int widthMode) {
    FreeTypeRenderer renderer;
    renderer.setFont({"DejaVu Sans", 12, FontStyle::Regular});
    const std::u32string text = rangeCharacters(8, cp1250Set());
    const CodeList codes = textCodes(text, cp1250Set());
    RasterOptions options;
    options.widthMode = widthMode;
    const Band band = measureBand(renderer, codes, options);
    return rasteriseGlyphs(renderer, text, codes, band, options);
}

class FontCli : public ::testing::Test {
  protected:
    // A fixed SOURCE_DATE_EPOCH makes runs byte-for-byte repeatable, which
    // ReproducibleWithSourceDateEpochAndStartCharacterQuote relies on.
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    test::TempFolder folder;
    std::string path(const std::string& name) const { return folder.file(name).string(); }
};

TEST_F(FontCli, RoundTripThroughTheCompiledFontReproducesEveryGlyph) {
    struct Run {
        const char* orientation;
        const char* width;
        int widthMode;
    };
    // The expected strip takes only widthMode, not the orientation: "fixed" goes with 0 and
    // "tight" with 1. Both orientations must therefore decode through the walker to the same text
    // as the in-process strip.
    for (const Run& run : {Run{"horizontal", "fixed", 0}, Run{"vertical", "tight", 1}}) {
        SCOPED_TRACE(run.orientation);
        const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "12", "--range", "8",
                                          "--orientation", run.orientation, "--width", run.width, "--out-c",
                                          path("DejaVuSans12pt.c"), "--out-h", path("lx_fonts.h")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        test::writeBytes(folder.file("font_walker.c"),
                         test::readBytes(test::testDataPath("fontgen/font_walker.c")));

        // -I lets the walker include lx_fonts.h from the temp folder, and FONT names the generated
        // table. LAST_CHAR=255 makes it walk to the top of the byte range.
        const auto build =
            test::compileHostC({path("DejaVuSans12pt.c"), path("font_walker.c")}, path("walker"),
                               {"-I", folder.path().string(), "-DFONT=DejaVuSans12pt", "-DLAST_CHAR=255"});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        const auto walked = test::runProgram(path("walker"), {});
        ASSERT_EQ(walked.exitCode, 0);
        EXPECT_EQ(walked.out, stripText(dejaVuStrip(run.widthMode)));

        // compileAvrC reports a missing avr-gcc as exit code -2, which is told apart from a
        // compile failure here.
        const auto avr = test::compileAvrC({path("DejaVuSans12pt.c")}, folder.path().string());
        if (avr.exitCode == -2) GTEST_SKIP() << "avr-gcc is not installed";
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

TEST_F(FontCli, SdCardRunWritesTheFileAndTheCompanion) {
    // Only A and C are asked for, yet the first byte counts descriptors for B as well. The SD-card
    // table therefore covers the whole span from the first character to the last.
    const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "8", "--chars", "AC",
                                      "--sd-card", path("font.bin"), "--sd-pointer", "--out-c", path("f.c"),
                                      "--out-h", path("lx_fonts.h"), "--out-companion", path("lx_fonts.c")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string file = test::readBytes(folder.file("font.bin"));
    ASSERT_GE(file.size(), 11u);
    EXPECT_EQ(std::uint8_t(file[0]), 11); // 2 + 3 x 3 descriptors (A, B, C)
    EXPECT_EQ(file.substr(5, 3), std::string(3, '\0'));
    // The name table names the file written, and the companion needs nothing beyond the output.
    EXPECT_NE(test::readBytes(folder.file("lx_fonts.c")).find("    {\"font.bin\"},\r\n"), std::string::npos);
    // f.c reaches the file name through FontNames indexed by _DejaVuSans8pt. That is why it is
    // compiled together with the companion just below.
    EXPECT_NE(test::readBytes(folder.file("f.c")).find("&FontNames[_DejaVuSans8pt][0]"), std::string::npos);
    const auto avr = test::compileAvrC({path("f.c"), path("lx_fonts.c")}, folder.path().string());
    // Without avr-gcc, only this compile check is left out. The file and text checks above have
    // already run.
    if (avr.exitCode != -2) {
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

TEST_F(FontCli, SdCardFontTooBigForTheFileIsRefusedAndNothingWritten) {
    const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "72", "--range", "8",
                                      "--sd-card", path("big.bin"), "--out-c", path("big.c")});
    // Exit code 1 marks a refusal of input that parses. BadInputIsReported shows that malformed
    // options give 2 instead.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("65536"), std::string::npos) << result.err;
    // Neither the card file nor the C source exists afterwards, so the size check happens before
    // anything is written.
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.bin")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.c")));
}

TEST_F(FontCli, ReproducibleWithSourceDateEpochAndStartCharacterQuote) {
    // "'()" starts with a quote, so the start character has to be escaped as '\'' in the generated
    // C.
    const std::vector<std::string> args = {"font",    "--font",           "DejaVu Sans", "--chars",  "'()",
                                           "--out-h", path("lx_fonts.h"), "--out-c",     path("q.c")};
    const auto first = test::runCli(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string source = test::readBytes(folder.file("q.c"));
    // Same arguments, same epoch: the second run must rewrite q.c with identical bytes.
    ASSERT_EQ(test::runCli(args).exitCode, 0);
    EXPECT_EQ(test::readBytes(folder.file("q.c")), source);
    EXPECT_NE(source.find("2026"), std::string::npos);
    EXPECT_NE(source.find("    '\\'',  //  Start character \r\n"), std::string::npos);
    // -c only compiles, since q.c has no main. The escaped start-character line must be valid C.
    const auto build = test::compileHostC({path("q.c")}, path("q.o"), {"-c", "-I", folder.path().string()});
    EXPECT_EQ(build.exitCode, 0) << build.err;
}

TEST_F(FontCli, CharactersAddUpAndStdoutIsTheDefault) {
    test::writeBytes(folder.file("chars.txt"), "\xC4\x85\xC5\xBA\n"); // "ąź" in UTF-8
    const auto result = test::runCli(
        {"font", "--font", "DejaVu Sans", "--range", "1", "--chars-file", path("chars.txt"), "--chars", "x"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("// @0   [0]"), std::string::npos);
    EXPECT_NE(result.out.find("   [x]   "), std::string::npos);
    // The glyph labels show each character as its Windows-1250 byte, not as UTF-8.
    EXPECT_NE(result.out.find("   [\xB9]   "), std::string::npos); // ą as Windows-1250
    EXPECT_NE(result.out.find("   [\x9F]   "), std::string::npos); // ź
}

// A glyph as rows of levels of ink.
using Levels = std::vector<std::vector<int>>;

// The levels cut to the rows and columns that hold any ink.
Levels trimmed(const Levels& levels) {
    // top starts past the last row and bottom at -1. If there is no ink, the copy loop never runs
    // and the result is empty. For example, a 3×3 block with ink only at (1,1) trims to [[v]].
    int top = int(levels.size()), bottom = -1, left = 1 << 30, right = -1;
    for (int y = 0; y < int(levels.size()); ++y)
        for (int x = 0; x < int(levels[std::size_t(y)].size()); ++x)
            if (levels[std::size_t(y)][std::size_t(x)]) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    Levels out;
    for (int y = top; y <= bottom; ++y)
        out.emplace_back(levels[std::size_t(y)].begin() + left, levels[std::size_t(y)].begin() + right + 1);
    return out;
}

// FreeType's own coverage of a character, lightly hinted as the font configuration asks, quantised
// linearly to the levels of `bpp` bits.
Levels freeTypeLevels(const FontFace& face, int pixels, char32_t c, int bpp) {
    // Builds an independent reference straight from FreeType, with no dotwerk rendering code
    // involved. The grey test compares the decoded walker output against it.
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    Levels levels;
    if (FT_Init_FreeType(&library) != 0) return levels;
    // The chain stops at the first failing call and leaves levels empty. Size pixels*64 is 26.6
    // fixed point at 72 dpi, where points equal pixels: 20 px becomes 1280. FT_LOAD_NO_BITMAP
    // ignores embedded bitmaps, so the outline is always rendered.
    if (FT_New_Face(library, face.path.c_str(), face.index, &ftFace) == 0 &&
        FT_Set_Char_Size(ftFace, 0, pixels * 64, 72, 72) == 0 &&
        FT_Load_Char(ftFace, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT | (face.hinting ? 0 : FT_LOAD_NO_HINTING)) == 0 &&
        FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& b = ftFace->glyph->bitmap;
        const int maxLevel = (1 << bpp) - 1;
        for (unsigned y = 0; y < b.rows; ++y) {
            levels.emplace_back();
            for (unsigned x = 0; x < b.width; ++x)
                levels.back().push_back((b.buffer[std::ptrdiff_t(y) * b.pitch + x] * maxLevel + 127) / 255);
        }
    }
    // The face is released before the library it came from. A face that failed to open stays null
    // and is skipped.
    if (ftFace) FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    // Trimming both sides compares only the inked box. Where a glyph sits within its cell does not
    // matter.
    return trimmed(levels);
}

TEST_F(FontCli, GreyGlyphsDecodeToFreeTypesCoverageLevelForLevel) {
    const FontChoice choice{"DejaVu Sans", 20, FontStyle::Regular};
    // The same face the CLI would match is looked up, so the reference renders from the same file.
    const auto face = matchFontFace(choice, pixelSizeOf(choice));
    ASSERT_TRUE(face);
    test::writeBytes(folder.file("grey_font_walker.c"), test::readBytes(test::testDataPath("fontgen/grey_font_walker.c")));
    // LAST_CHAR='j' works because 'j' (106) has the highest code in "AgW@j", above 'g' (103), 'W',
    // 'A' and '@'.
    const std::string chars = "AgW@j";
    for (const int bpp : {2, 4, 8}) {
        SCOPED_TRACE(std::to_string(bpp) + " bits a pixel");
        const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "20", "--chars", chars, "--width",
                                          "tight", "--bpp", std::to_string(bpp), "--out-c", path("g.c"), "--out-h",
                                          path("lx_fonts.h")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string source = test::readBytes(folder.file("g.c"));
        // The flag byte is bpp*16+1: 33 at 2 bpp, 65 at 4, 129 at 8.
        EXPECT_NE(source.find("    " + std::to_string(bpp * 16 + 1) + ",// bits and byte orientation"), std::string::npos);
        // The header text checked here is the same for every depth in the loop.
        EXPECT_NE(test::readBytes(folder.file("lx_fonts.h")).find("0x21, 0x41, 0x81"), std::string::npos);

        const auto build = test::compileHostC({path("g.c"), path("grey_font_walker.c")}, path("walker"),
                                              {"-I", folder.path().string(), "-DFONT=DejaVuSans20pt", "-DLAST_CHAR='j'"});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        const auto walked = test::runProgram(path("walker"), {});
        ASSERT_EQ(walked.exitCode, 0);
        std::map<int, Levels> glyphs;
        std::istringstream lines(walked.out);
        Levels* current = nullptr;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream numbers(line);
            // A "glyph N" line starts a new entry keyed by the code N. Every other line is one row
            // of levels for the current glyph.
            if (line.rfind("glyph ", 0) == 0) {
                std::string word;
                int code = 0;
                numbers >> word >> code;
                current = &glyphs[code];
                continue;
            }
            // A row that arrives before any glyph header means the walker's output is malformed,
            // so the test stops.
            ASSERT_TRUE(current) << line;
            current->emplace_back();
            for (int n; numbers >> n;) current->back().push_back(n);
        }
        for (const char c : chars) {
            SCOPED_TRACE(std::string(1, c));
            ASSERT_TRUE(glyphs.count(c));
            EXPECT_EQ(trimmed(glyphs[c]), freeTypeLevels(*face, pixelSizeOf(choice), char32_t(c), bpp));
        }

        const auto avr = test::compileAvrC({path("g.c")}, folder.path().string());
        if (avr.exitCode == -2) GTEST_SKIP() << "avr-gcc is not installed";
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

TEST_F(FontCli, FlashFigureIsWhatAvrGccPutsInTheObject) {
    const std::string avrSize = test::findProgram("avr-size");
    if (test::findProgram("avr-gcc").empty() || avrSize.empty()) GTEST_SKIP() << "avr-gcc is not installed";
    // The profile sets UST_16_bit_typ to uint32_t and UST_8_bit_typ to unsigned int. The reported
    // figure must follow the types the profile chooses.
    test::writeBytes(folder.file("wide.ini"), "[USTAWIENIA]\r\nUST_16_bit_typ=uint32_t\r\nUST_8_bit_typ=unsigned int\r\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--font", "DejaVu Sans", "--size", "12", "--range", "8"},
        {"--font", "DejaVu Sans", "--size", "12", "--range", "0", "--orientation", "vertical", "--width", "tight"},
        {"--font", "Liberation Serif", "--size", "30", "--range", "1", "--bpp", "4"},
        {"--font", "DejaVu Sans Mono", "--size", "9", "--chars", "Ab~", "--bpp", "2", "--width", "tight"},
        {"--font", "DejaVu Sans", "--size", "24", "--range", "4", "--bpp", "8", "--profile", path("wide.ini")},
    };
    for (const auto& options : cases) {
        std::string line;
        for (const auto& o : options) line += o + " ";
        SCOPED_TRACE(line);
        // --stats writes "flash: N" to stderr. The figure is read after the seven characters of
        // that label.
        std::vector<std::string> args = {"font", "--stats", "--out-c", path("f.c"), "--out-h", path("lx_fonts.h")};
        args.insert(args.end(), options.begin(), options.end());
        const auto result = test::runCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto at = result.err.find("flash: ");
        ASSERT_NE(at, std::string::npos) << result.err;
        const long figure = std::stol(result.err.substr(at + 7));
        const auto avr = test::compileAvrC({path("f.c")}, folder.path().string());
        ASSERT_EQ(avr.exitCode, 0) << avr.err;
        // Everything the object holds besides code: the tables in program memory and any data.
        const auto sizes = test::runProgram(avrSize, {"-A", folder.file("avr0.o").string()});
        ASSERT_EQ(sizes.exitCode, 0) << sizes.err;
        long data = 0;
        std::istringstream table(sizes.out);
        // Header and total lines that do not parse as a name and a number are skipped. Only
        // .progmem.data, .data and .rodata are summed, and code in .text is left out.
        for (std::string section; std::getline(table, section);) {
            std::istringstream fields(section);
            std::string name;
            long size = 0;
            if ((fields >> name >> size) && (name == ".progmem.data" || name == ".data" || name == ".rodata"))
                data += size;
        }
        EXPECT_EQ(figure, data) << sizes.out;
    }
}

// Malformed or conflicting options end with exit code 2. Well-formed requests that cannot be
// served, such as unknown characters or fonts, end with 1.
TEST_F(FontCli, BadInputIsReported) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"font", "--chars", "\xE2\x82\xAC\xE2\x98\x83"}, 1, "Windows-1250"}, // the snowman has no code
        {{"font", "--chars", "  "}, 1, "No characters"},
        {{"font", "--range", "9"}, 2, "--range"},
        {{"font", "--range", "1", "--style", "heavy"}, 2, "--style"},
        {{"font", "--range", "1", "--size", "twelve"}, 2, "--size"},
        {{"font", "--range", "1", "--bogus"}, 2, "--bogus"},
        {{"font", "--range", "1", "--bpp", "3"}, 2, "--bpp"},
        {{"font", "--range", "1", "--bpp", "4", "--orientation", "vertical"}, 2, "horizontal"},
        {{"font", "--range", "1", "--out-companion", "x.c"}, 2, "--sd-card"},
        // A font that is not there is no font Qt may swap in silently; the message offers near names.
        {{"font", "--range", "1", "--font", "NoSuchFontXYZ"}, 1, "Font \"NoSuchFontXYZ\" is not installed"},
        {{"font", "--range", "1", "--font", "dejavu sanz"}, 1, "nearest installed ones: DejaVu Sans"},
        {{"font", "--range", "1", "--font", "Liberation"}, 1, "Liberation"},
    };
    for (const auto& c : cases) {
        const auto result = test::runCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Letter case does not matter to font matching, so neither to the check.
    const auto anyCase = test::runCli({"font", "--range", "1", "--font", "dEJAVU sANS"});
    EXPECT_EQ(anyCase.exitCode, 0) << anyCase.err;
    // The family name is echoed as typed, not as the installed font spells it.
    EXPECT_NE(anyCase.out.find("dEJAVU sANS"), std::string::npos);

    // --help is a success: it exits with 0 and prints to stdout.
    const auto help = test::runCli({"font", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--sd-card"), std::string::npos);
}

} // namespace
} // namespace dotwerk
