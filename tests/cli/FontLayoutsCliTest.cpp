// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts that crop glyphs to their ink (compact, Adafruit GFX) and the font's size and names,
// read back from the generated C by walkers written from docs/formats.md and gfxfont.h.

#include "core/fontgen/CharList.h"
#include "core/fontgen/FontSize.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "cli/StripText.h"
#include "support/CodeLists.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace dotwerk {
namespace {


// Checks the compact and GFX glyph layouts by compiling the generated C together with walker
// programs and comparing what they print with the strip text that the same renderer draws
// in-process. It also checks point and pixel sizing, the names given to symbols, and the text
// encoding of the outputs. render builds the expected strip, and zorShowAsWalked cuts `zor show`
// output down to the walkers' format. codeOnly strips comments so that name and encoding checks
// see only code, and isUtf8 checks raw output bytes. The fixture gives each test a temporary
// folder, copies walker sources into it, and sets SOURCE_DATE_EPOCH for the test's duration.
struct Rendered {
    std::string text; // as stripText
    int baseline = 0; // rows from the glyph box's top
    int height = 0;
};

// Draws the expected strip the way the CLI should: it sizes the font in pixels, maps the
// characters to codes in the cp1250 set, measures one band over all codes and rasterises every
// glyph into it. The tests pass 0 as widthMode for "fixed" and 1 for "tight". The baseline is
// ascent minus band top, so an ascent of 15 over a band top of 3 gives baseline 12.
Rendered render(const std::string& family, int pixels, const std::string& chars, int widthMode) {
    FreeTypeRenderer renderer;
    FontChoice choice{family, 12, FontStyle::Regular};
    setChoiceSize(choice, {double(pixels), true});
    renderer.setFont(choice);
    RasterOptions options;
    options.widthMode = widthMode;
    const std::u32string text = test::charactersOf(chars);
    const CodeList list = textCodes(text, cp1250Set());
    const Band band = measureBand(renderer, list, options);
    return {stripText(rasteriseGlyphs(renderer, text, list, band, options)), renderer.ascent() - band.top,
            band.glyphHeight()};
}

// What `zor show` prints of the defined characters, as the walkers print them.
std::string zorShowAsWalked(const std::string& shown) {
    std::string out;
    // Captures the code, the width and whether "defined" follows, allowing any trailing text, so
    // "code 65 width 5 defined" yields "65 5".
    const std::regex head(R"(code (\d+) width (\d+)( defined)?.*)");
    bool keep = false;
    // Scanning starts at the first blank line, which skips whatever precedes it; with no blank
    // line, at is npos and the result is empty.
    std::size_t at = shown.find("\n\n");
    while (at != std::string::npos && at < shown.size()) {
        const std::size_t end = shown.find('\n', at + 1);
        // at always sits on a newline, and the line is the text up to the next one; a last line
        // without a newline runs to the end.
        const std::string line = shown.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            // keep holds for the pixel rows under a defined header, so rows of undefined codes and
            // empty lines never reach the output.
            keep = m[3].matched;
            if (keep) out += m[1].str() + " " + m[2].str() + "\n";
        } else if (keep && !line.empty()) {
            out += line + "\n";
        }
        // At the last line end is npos, which ends the loop.
        at = end;
    }
    return out;
}

// UTF-8 text given to --chars; the expected character string holds it converted with utf8ToCp1250.
const char* const kPolish = "\xC4\x85\xC4\x87\xC4\x99\xC5\x82\xC5\x84\xC3\xB3\xC5\x9B\xC5\xBA\xC5\xBC"
                            "\xC4\x84\xC4\x86\xC4\x98\xC5\x81\xC5\x83\xC3\x93\xC5\x9A\xC5\xB9\xC5\xBB";

class FontLayoutsCli : public ::testing::Test {
  protected:
    // Set with overwrite before each test and removed after it, so the value never leaks into
    // other tests in the process.
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    test::TempFolder folder;
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    // Puts a walker source from the fontgen test data beside the generated files, so the -I of the
    // folder finds both.
    void copyData(const std::string& name) {
        test::writeBytes(folder.file(name), test::readBytes(test::testDataPath("fontgen/" + name)));
    }
    // A ZOR font of the printable ASCII characters drawn from an installed font.
    std::string zorFont() {
        // The exports below compile with FONT=Zed7x10, the symbol these tests expect from the name
        // Zed and the 7x10 cell.
        const std::string font = path("z.lxf");
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_EQ(test::runCli({"zor", "new", "--range", "32-126", "--cell", "7x10", "--name", "Zed", "-o", font}).exitCode, 0);
        const auto imported = test::runCli({"zor", "import", font, "--font", "DejaVu Sans", "--size", "7"});
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        return font;
    }
};

TEST_F(FontLayoutsCli, CompactDecodesBackToEveryGlyph) {
    copyData("compact_walker.c");
    struct Case {
        const char* family;
        int px;
        bool polish;
        const char* width;
        bool rle;
    };
    // Covers both families, small and large sizes, the extra Polish characters, fixed and tight
    // widths, and output with and without runs.
    const Case cases[] = {
        {"DejaVu Sans", 8, false, "tight", false},      {"DejaVu Sans", 12, true, "tight", true},
        {"DejaVu Sans", 16, false, "fixed", true},      {"DejaVu Sans", 24, true, "tight", true},
        {"Liberation Serif", 12, false, "tight", false}, {"Liberation Serif", 24, true, "fixed", false},
    };
    for (const Case& c : cases) {
        const std::string trace = std::string(c.family) + " " + std::to_string(c.px) + " px" +
                                  (c.polish ? " Polish" : "") + " " + c.width + (c.rle ? " rle" : "");
        SCOPED_TRACE(trace);
        // --range 0 here must match rangeCharacters(0) in the expected string below.
        std::vector<std::string> args = {"font", "--font", c.family, "--px", std::to_string(c.px), "--range", "0",
                                         "--width", c.width, "--layout", "compact", "--name", "F",
                                         "--out-c", path("f.c"), "--out-h", path("f.h")};
        if (c.polish) args.insert(args.end(), {"--chars", kPolish});
        if (c.rle) args.push_back("--rle");
        const auto made = test::runCli(args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // FONT=F matches --name F, so the walker refers to the generated symbol.
        const auto build = test::compileHostC({path("f.c"), path("compact_walker.c")}, path("walker"),
                                              {"-I", folder.path().string(), "-DFONT=F"});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        const auto walked = test::runProgram(path("walker"), {});
        ASSERT_EQ(walked.exitCode, 0);
        // Range characters first, then the Polish ones as cp1250 bytes, in the order the CLI
        // received them.
        const std::string chars = std::string(rangeCharacters(0)) + (c.polish ? utf8ToCp1250(kPolish) : "");
        // "fixed" maps to width mode 0 and everything else to 1, matching the --width given to the
        // CLI.
        EXPECT_EQ(walked.out, render(c.family, c.px, chars, std::string(c.width) == "fixed" ? 0 : 1).text);
        if (c.rle) {
            // Without this, an rle case could pass while writing plain bitmaps; " as runs" in the
            // C text shows that runs were chosen.
            EXPECT_NE(test::readBytes(folder.file("f.c")).find(" as runs"), std::string::npos);
        }
    }
}

TEST_F(FontLayoutsCli, CompactZorFontDecodesBack) {
    copyData("compact_walker.c");
    const std::string font = zorFont();
    // Both encodings must decode to the same rows that `zor show` prints.
    for (const bool rle : {false, true}) {
        std::vector<std::string> args = {"zor", "export", font, "--layout", "compact", "--paired-c", path("z.c"),
                                         "--paired-h", path("z.h")};
        if (rle) args.push_back("--rle");
        const auto made = test::runCli(args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const auto build = test::compileHostC({path("z.c"), path("compact_walker.c")}, path("walker"),
                                              {"-I", folder.path().string(), "-DFONT=Zed7x10"});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        const auto walked = test::runProgram(path("walker"), {});
        // The rle flag is printed on failure so the two passes can be told apart.
        EXPECT_EQ(walked.out, zorShowAsWalked(test::runCli({"zor", "show", font}).out)) << "rle " << rle;
    }
}

TEST_F(FontLayoutsCli, GfxDrawsEveryGlyphAsTheStripShowsIt) {
    copyData("gfx_walker.c");
    const std::string chars = std::string(rangeCharacters(0)) + utf8ToCp1250(kPolish);
    const auto made = test::runCli({"font", "--font", "DejaVu Sans", "--px", "16", "--range", "0", "--chars", kPolish,
                                    "--format", "gfx", "--width", "tight", "--name", "Sans16", "--interspace", "1", "--out-h",
                                    path("gfx_font.h")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Rendered before compiling because the walker takes the baseline and height as macros.
    const Rendered expected = render("DejaVu Sans", 16, chars, 1);
    const auto build = test::compileHostC(
        {path("gfx_walker.c")}, path("walker"),
        {"-I", folder.path().string(), "-DFONT=Sans16", "-DINTERSPACE=1", "-DSKIP_SPACE",
         "-DBASELINE=" + std::to_string(expected.baseline), "-DHEIGHT=" + std::to_string(expected.height)});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(test::runProgram(path("walker"), {}).out, expected.text);
    // A blank drawn with the space width, as the library expects of a font starting at '!'.
    const std::string header = test::readBytes(folder.file("gfx_font.h"));
    // In the GFXglyph field order from gfxfont.h, this is offset 0, a 0x0 bitmap, advance 3 and no
    // offsets; the CRLF ending is part of the expected text.
    EXPECT_NE(header.find("\t{ 0, 0, 0, 3, 0, 0 },\t// 0x20  \r\n"), std::string::npos); // space 2 + interspace 1
    // The header alone, for the AVR, as C and as C++.
    test::writeBytes(folder.file("use.c"), "#include \"gfx_font.h\"\nconst GFXfont *font(void) { return &Sans16; }\n");
    const auto avr = test::compileAvrC({path("use.c")}, folder.path().string());
    // An exit code of -2 means the AVR compiler was not found; the test skips instead of failing.
    // The C++ pass below assumes avr-g++ exists once avr-gcc does.
    if (avr.exitCode == -2) GTEST_SKIP() << "avr-gcc is not installed";
    EXPECT_EQ(avr.exitCode, 0) << avr.err;
    // -Werror turns any warning in the header into a failure; -x c++ compiles the same file as
    // C++.
    const auto cxx = test::runProgram(test::findProgram("avr-g++"), {"-mmcu=atmega328p", "-Os", "-Wall", "-Wextra",
                                                                     "-Werror", "-x", "c++", "-c", path("use.c"),
                                                                     "-I", folder.path().string(), "-o", path("use.o")});
    EXPECT_EQ(cxx.exitCode, 0) << cxx.err;
}

TEST_F(FontLayoutsCli, GfxZorFontDrawsEveryCharacter) {
    copyData("gfx_walker.c");
    const std::string font = zorFont();
    const auto made = test::runCli({"zor", "export", font, "--format", "gfx", "--paired-h", path("gfx_font.h")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The 10-row cell gives a baseline and height of 10, and the interspace is 2 for this font.
    const auto build = test::compileHostC({path("gfx_walker.c")}, path("walker"),
                                          {"-I", folder.path().string(), "-DFONT=Zed7x10", "-DINTERSPACE=2",
                                           "-DBASELINE=10", "-DHEIGHT=10"});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(test::runProgram(path("walker"), {}).out, zorShowAsWalked(test::runCli({"zor", "show", font}).out));
    test::writeBytes(folder.file("use.c"), "#include \"gfx_font.h\"\nconst GFXfont *font(void) { return &Zed7x10; }\n");
    const auto avr = test::compileAvrC({path("use.c")}, folder.path().string());
    // Unlike the previous test, a missing AVR compiler only skips this check without marking the
    // test skipped.
    if (avr.exitCode != -2) {
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

// Identifiers of the C text: comments and strings left out.
std::string codeOnly(std::string text) {
    // Line comments are removed first, then block comments.
    text = std::regex_replace(text, std::regex("//[^\r\n]*"), "");
    // [\s\S] also matches newlines, so multi-line block comments go, and the lazy *? stops at the
    // first closing mark, which keeps the code between two blocks.
    return std::regex_replace(text, std::regex("/\\*[\\s\\S]*?\\*/"), "");
}

TEST_F(FontLayoutsCli, PixelsAndPointsDrawAlikeAndTheNameNamesEverySymbol) {
    // 9 pt and 12 px must give the same pixels, as must 10.5 pt and 14 px below; both pairs have
    // the ratio 4/3.
    const auto px = test::runCli({"font", "--font", "DejaVu Sans", "--px", "12", "--range", "0", "--out-c",
                                  path("px.c"), "--out-h", path("px.h")});
    const auto pt = test::runCli({"font", "--font", "DejaVu Sans", "--size", "9", "--range", "0", "--out-c",
                                  path("pt.c"), "--out-h", path("pt.h")});
    ASSERT_EQ(px.exitCode, 0) << px.err;
    ASSERT_EQ(pt.exitCode, 0) << pt.err;
    std::string fromPx = test::readBytes(folder.file("px.c")), fromPt = test::readBytes(folder.file("pt.c"));
    // The symbol joins the family without spaces, the size and the unit.
    EXPECT_NE(fromPx.find("DejaVuSans12px"), std::string::npos);
    // The same pixels: the texts differ only in the names.
    fromPx = std::regex_replace(fromPx, std::regex("DejaVuSans12px|DejaVu Sans 12px|px\\.h"), "N");
    fromPt = std::regex_replace(fromPt, std::regex("DejaVuSans9pt|DejaVu Sans 9pt|pt\\.h"), "N");
    EXPECT_EQ(fromPx, fromPt);
    // A fraction of a point: 10.5 pt is 14 px.
    const auto half = test::runCli({"font", "--font", "DejaVu Sans", "--size", "10,5", "--chars", "A"});
    const auto fourteen = test::runCli({"font", "--font", "DejaVu Sans", "--px", "14", "--chars", "A"});
    EXPECT_EQ(half.exitCode, 0) << half.err;
    EXPECT_NE(half.out.find("DejaVuSans10_5pt"), std::string::npos);
    EXPECT_EQ(std::regex_replace(half.out, std::regex("DejaVuSans10_5pt|DejaVu Sans 10,5pt"), "N"),
              std::regex_replace(fourteen.out, std::regex("DejaVuSans14px|DejaVu Sans 14px"), "N"));

    // In both layouts, --name must replace the family-based name in every identifier; comments may
    // still mention the family.
    for (const char* layout : {"table", "compact"}) {
        SCOPED_TRACE(layout);
        const auto named = test::runCli({"font", "--font", "DejaVu Sans", "--px", "12", "--chars", "AB", "--style",
                                         "bold", "--layout", layout, "--name", "Title", "--out-c", path("t.c"),
                                         "--out-h", path("t.h")});
        ASSERT_EQ(named.exitCode, 0) << named.err;
        const std::string code = codeOnly(test::readBytes(folder.file("t.c")) + test::readBytes(folder.file("t.h")));
        EXPECT_EQ(code.find("DejaVu"), std::string::npos);
        EXPECT_NE(code.find("Title"), std::string::npos);
    }
    // The same rule for a ZOR export: neither the paired files nor the single file may keep the
    // font's own name in code.
    const auto zor = test::runCli({"zor", "export", test::testDataPath("zor/Tiny.lxf"), "--orientation", "L2R",
                                   "--name", "Small", "--paired-c", path("s.c"), "--paired-h", path("s.h"),
                                   "--single", path("one.c")});
    ASSERT_EQ(zor.exitCode, 0) << zor.err;
    for (const char* file : {"s.c", "s.h", "one.c"}) {
        const std::string code = codeOnly(test::readBytes(folder.file(file)));
        EXPECT_EQ(code.find("Tiny"), std::string::npos) << file;
        EXPECT_NE(code.find("Small"), std::string::npos) << file;
    }
    // Exit code 2 means bad usage: a name starting with a digit, and --px given together with
    // --size.
    EXPECT_EQ(test::runCli({"font", "--chars", "A", "--name", "9lives"}).exitCode, 2);
    EXPECT_EQ(test::runCli({"font", "--chars", "A", "--px", "12", "--size", "9"}).exitCode, 2);
}

// Whether the bytes are well-formed UTF-8.
bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: 0 for ASCII, 1, 2 or 3 for the
        // 110, 1110 and 11110 prefixes, and -1 for anything else.
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Leads from 0x80 to 0xC1 are rejected, as is a sequence that runs past the end: with size
        // 3, i 1 and more 2, 1+2 >= 3 fails. The +1 keeps a single ASCII byte at the end valid.
        if (more < 0 || (c >= 0x80 && c < 0xC2) || i + std::size_t(more) >= text.size() + (more ? 0 : 1)) return false;
        // Each continuation byte must have the form 10xxxxxx.
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + std::size_t(k)]) & 0xC0) != 0x80) return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

TEST_F(FontLayoutsCli, Utf8TextChangesOnlyCommentsAndStrings) {
    // A small black picture for the rgb case, whose C output carries encoded text.
    Picture picture(4, 2, kBlack);
    savePicturePng(picture, QString::fromStdString(path("p.png")));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* utf8Mark; // a text that only the UTF-8 output holds
    };
    const Case cases[] = {
        {"font", {"font", "--font", "DejaVu Sans", "--px", "12", "--range", "0", "--chars", kPolish, "--layout", "table"},
         "\xC4\x85"},
        {"rgb", {"rgb", path("p.png"), "--c"}, "ilo\xC5\x9B\xC4\x87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto windows = test::runCli(c.args);
        auto args = c.args;
        args.insert(args.end(), {"--text-encoding", "utf-8"});
        const auto utf8 = test::runCli(args);
        ASSERT_EQ(windows.exitCode, 0) << windows.err;
        ASSERT_EQ(utf8.exitCode, 0) << utf8.err;
        // The default encoding must produce bytes that are not valid UTF-8, so the two runs
        // actually differ.
        EXPECT_FALSE(isUtf8(windows.out));
        EXPECT_TRUE(isUtf8(utf8.out));
        EXPECT_NE(utf8.out.find(c.utf8Mark), std::string::npos);
        // Once comments are stripped the two outputs are equal, so the encoding changes nothing
        // else.
        EXPECT_EQ(codeOnly(utf8.out), codeOnly(windows.out));
    }
    // An encoding name the CLI does not know is a usage error.
    EXPECT_EQ(test::runCli({"font", "--chars", "A", "--text-encoding", "latin1"}).exitCode, 2);
}

} // namespace
} // namespace dotwerk
