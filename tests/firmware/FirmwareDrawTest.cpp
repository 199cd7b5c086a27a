// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware library against the tool's own outputs: what it draws from the tables dotwerk-cli
// writes equals, pixel for pixel, the glyph strip printed in the font source, the ZOR's character
// grid, or the picture itself.

#include "firmware/FirmwareTestSupport.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>

namespace dotwerk::test {
namespace {

// ---- fonts of the font generator ----------------------------------------------------------------

struct StripGlyph {
    // Character code the glyph header names: the byte between the brackets, or the hex value after
    // "U+" in a font of code points.
    int code = 0;
    int width = 0;
    // One string per pixel row, top row first; vertical strips are transposed into rows before
    // they land here.
    Grid pixels; // rows
};

// The glyphs as the font source shows them: after "// @offset [c] (w px wide)" (or "[U+2190]" in a
// font of code points) one line per row (horizontal) or column (vertical), its pixels in "#" and ".".
std::vector<StripGlyph> readStrip(const std::string& source, bool vertical) {
    // Glyphs in the order their "// @" headers appear in the source.
    std::vector<StripGlyph> glyphs;
    std::istringstream in(source);
    std::string line;
    // Pixel lines of the glyph being read, kept until the next header or the end of the text
    // closes it.
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        // Drops a trailing carriage return so sources with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("     // @", 0) == 0) {
            // A new header closes the previous glyph: its collected lines become its pixels,
            // transposed when each line was a column.
            if (!glyphs.empty()) glyphs.back().pixels = vertical ? transpose(lines) : lines;
            lines.clear();
            const auto open = line.find("   [");
            StripGlyph g;
            // "[U+2190]" gives stoi("2190]…", 16) = 0x2190, as stoi stops at the bracket; the
            // check on the character after "U+" keeps a header such as "[U+]" from being read as
            // hex, and any other header takes its single byte, e.g. "[A]" gives 65.
            g.code = line.compare(open + 4, 2, "U+") == 0 && line[open + 6] != ']'
                         ? std::stoi(line.substr(open + 6), nullptr, 16)
                         : static_cast<unsigned char>(line[open + 4]);
            // The width is parsed from after "]   (", searched from past the code character so a
            // glyph "]" is not taken for the closing bracket; "(3 px wide)" gives 3.
            g.width = std::stoi(line.substr(line.find("]   (", open + 4) + 5));
            glyphs.push_back(g);
        } else if (!glyphs.empty() && line.rfind("     0x", 0) == 0) {
            // '#' and '.', or a grey level's hex digit and '.'.
            const auto at = line.find("//   ") + 5;
            // Keeps the text after "//   " up to the next blank: "0x70,  //   .###.    //" yields
            // ".###.".
            lines.push_back(line.substr(at, line.find(' ', at) - at));
        }
    }
    // The last glyph has no following header, so it is closed here.
    if (!glyphs.empty()) glyphs.back().pixels = vertical ? transpose(lines) : lines;
    return glyphs;
}

struct FontCase {
    const char* font;
    const char* size;
    const char* style;
    const char* orientation;
    const char* width;
    bool sdCard;
    // Lean builds only draw vertical glyphs into page buffers, which limits which cases may set
    // this.
    bool lean = false; // the library built with DW_LEAN: vertical glyphs into pages only
    // Bits per pixel handed to the generator; above 1 the strip shows grey levels as hex digits.
    int bpp = 1;
    bool greyCallback = false; // grey levels to the framebuffer's callback, else thresholded into it
    const char* unicode = nullptr; // code-point ranges with codes above 255: a font of blocks, UTF-8 text
    const char* compact = nullptr; // "compact" or "rle": the compact layout, drawn against the tight table's strip
};

// A code point up to U+FFFF in UTF-8.
std::string utf8Of(int code) {
    // One byte below 0x80, two below 0x800 (0x104 gives C4 84), else three: 0x2190 gives E2 86 90.
    if (code < 0x80) return std::string(1, char(code));
    if (code < 0x800) return {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    return {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
}

// gtest calls this to name a failing parameter set, so each case prints its distinguishing
// options.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.font << " " << c.size << " " << c.style << " " << c.orientation << " " << c.width << (c.sdCard ? " SD card" : "")
        << (c.lean ? " lean" : "") << (c.bpp > 1 ? " bpp " + std::to_string(c.bpp) : "")
        << (c.greyCallback ? " grey callback" : "") << (c.unicode ? std::string(" unicode ") + c.unicode : "")
        << (c.compact ? std::string(" ") + c.compact : "");
}

class FontDrawTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontDrawTest, DrawsTheGlyphStripOfTheSource) {
    const FontCase& c = GetParam();
    TempFolder dir;
    const auto gen = dir.path() / "gen";
    std::filesystem::create_directories(gen);
    // "pages": columns with the top pixel in bit 0, as a display's page buffer.
    const bool pages = std::string(c.orientation) == "pages";
    // Options shared by the strip run and the firmware run, so both describe the same glyphs:
    // interspace 2, space 5 and down space 1, the numbers the expected drawing below uses.
    std::vector<std::string> common = {"font", "--font", c.font, "--size", c.size, "--style", c.style,
                                       "--range", c.unicode ? c.unicode : "0", "--orientation", pages ? "vertical" : c.orientation,
                                       "--width", c.width, "--interspace", "2", "--space", "5",
                                       "--down-space", "1", "--bpp", std::to_string(c.bpp)};
    if (pages) common.insert(common.end(), {"--top-bit", "0"});
    // A unicode case takes its ranges from the first "--range" and the unicode charset; the others
    // append "--range 5".
    if (c.unicode) common.insert(common.end(), {"--charset", "unicode"});
    else common.insert(common.end(), {"--range", "5"});
    auto strip = common;
    strip.insert(strip.end(), {"--out-c", (dir.path() / "strip.c").string(), "--out-h", (dir.path() / "strip.h").string()});
    // The strip run writes only the readable source whose glyph comments serve as the reference
    // pixels.
    const auto made = runCli(strip);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const bool vertical = pages || std::string(c.orientation) == "vertical";
    auto glyphs = readStrip(readBytes(dir.path() / "strip.c"), vertical);
    // A unicode case must yield more than 5 glyphs, any other more than 90, so an almost empty
    // strip cannot pass.
    ASSERT_GT(glyphs.size(), c.unicode ? 5u : 90u);
    // Without the callback a grey pixel is ink from half the full level on: digit 8 of the strip's 0..F.
    if (c.bpp > 1 && !c.greyCallback)
        for (auto& g : glyphs)
            for (auto& row : g.pixels)
                for (auto& px : row) px = px != '.' && px >= '8' ? '#' : '.';
    // Every glyph is as tall as the font, so the first glyph's row count gives the line height.
    const int height = int(glyphs.front().pixels.size());

    // The font the firmware gets: the same run as flash tables, or as the SD-card file and record.
    auto firmware = common;
    firmware.insert(firmware.end(), {"--out-c", (gen / "font.c").string(), "--out-h", (gen / "lx_fonts.h").string()});
    // The compact layout is still checked against the strip of the ordinary table, which the strip
    // run wrote.
    if (c.compact) firmware.insert(firmware.end(), {"--layout", "compact"});
    if (c.compact && std::string(c.compact) == "rle") firmware.push_back("--rle");
    std::vector<std::string> sources = {(gen / "font.c").string()};
    // The driver learns the last code to draw from the strip's final glyph.
    std::vector<std::string> defines = {"-DDRIVER_FONT_HEADER=\"lx_fonts.h\"", "-DDRIVER_LAST=" + std::to_string(glyphs.back().code)};
    if (c.lean) defines.push_back("-DDW_LEAN=1");
    if (c.greyCallback) defines.push_back("-DDRIVER_GREY=1");
    // The SD-card variant writes the glyph file plus a companion source naming it; the firmware is
    // built with that companion and reads the font through its file record.
    if (c.sdCard) {
        firmware.insert(firmware.end(), {"--sd-card", (dir.path() / "Font.bin").string(), "--sd-pointer",
                                         "--out-companion", (gen / "lx_fonts.c").string()});
        sources.push_back((gen / "lx_fonts.c").string());
        writeBytes(dir.path() / "LX_SSD1963.h", "/* the display driver the companion names */\n");
        defines.push_back("-DUSE_PETIT_FAT=1");
        defines.push_back("-DDRIVER_SD_NAME=\"\"");
    }
    const auto firmwareRun = runCli(firmware);
    ASSERT_EQ(firmwareRun.exitCode, 0) << firmwareRun.err;
    const std::string header = readBytes(gen / "lx_fonts.h");
    // The header declaration to look for: a byte array for the compact layout, a block table for
    // code points, otherwise the FONT_INFO record.
    const std::string record = c.compact   ? "extern const uint8_t "
                               : c.unicode ? "extern const FONT_BLOCK_INFO "
                                           : "extern const FONT_INFO ";
    const auto decl = header.rfind(record);
    ASSERT_NE(decl, std::string::npos) << header;
    // The identifier runs from after the type to the first '[' or ';': "extern const FONT_INFO
    // FakeSans8pt;" gives "FakeSans8pt", and rfind takes the last such declaration.
    const std::string infoId = header.substr(decl + record.size(), header.find_first_of("[;", decl) - decl - record.size());
    defines.push_back((c.sdCard    ? "-DDRIVER_FONT_SD="
                       : c.compact ? "-DDRIVER_COMPACT="
                       : c.unicode ? "-DDRIVER_FONT_BLOCKS="
                                   : "-DDRIVER_FONT_INFO=") +
                      infoId);
    if (c.sdCard) {
        // The record names the file by its 8.3 name; the driver opens it in its working folder.
        const std::string companion = readBytes(gen / "lx_fonts.c");
        // The companion lists the file as {"Fake8.bin"}, so the text between the first {" and the
        // next quote is the name the driver will open.
        const auto quote = companion.find("{\"") + 2;
        // Renaming the written file to that name puts it where the driver looks, in its working
        // folder.
        std::filesystem::rename(dir.path() / "Font.bin", dir.path() / companion.substr(quote, companion.find('"', quote) - quote));
    }
    const auto exe = buildDriver(dir.path(), sources, defines, {"-I", gen.string()});
    // Stops the test when the driver build gave no executable.
    ASSERT_FALSE(exe.empty());

    // Every glyph once, a blank in the middle, and a second line.
    std::vector<int> codes;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The blank goes before the middle glyph; with 6 glyphs it lands before index 3.
        if (i == glyphs.size() / 2) codes.push_back(' ');
        codes.push_back(glyphs[i].code);
    }
    // The second line starts with 'A' and the last glyph, which checks the return to the left edge
    // and the line advance.
    codes.insert(codes.end(), {'\n', 'A', glyphs.back().code});
    std::string text;
    // Codes above 255 only occur in unicode cases, which send UTF-8; the others send one byte per
    // code.
    for (int code : codes) text += c.unicode ? utf8Of(code) : std::string(1, char(code));
    // Builds the reference screen for any size and origin by stamping strip glyphs where the
    // firmware should place them.
    const auto expected = [&](int w, int h, int x0, int y0) {
        Grid screen = blankGrid(w, h);
        int x = x0, y = y0;
        for (int ch : codes) {
            if (ch == '\n') {
                x = x0;
                // A new line moves down by the font height plus the down space of 1 passed to the
                // generator.
                y += height + 1;
            } else if (ch == ' ') {
                // A blank advances by the space width 5 plus the interspace 2.
                x += 5 + 2;
            } else {
                // A code with no strip glyph draws nothing and does not move the pen.
                for (const auto& g : glyphs)
                    if (g.code == ch) {
                        stamp(screen, g.pixels, x, y);
                        // Each glyph advances by its own width plus the interspace 2.
                        x += g.width + 2;
                    }
            }
        }
        return screen;
    };
    int lineWidth = 0;
    for (const auto& g : glyphs) lineWidth += g.width + 2;
    // The blank adds 5 + 2, and 2 comes off for the interspace after the final glyph: glyph widths
    // 3 and 4 give 5 + 6 + 7 - 2 = 16.
    lineWidth += 5 + 2 - 2;
    // Two lines with the 1-pixel gap between them need 2 * height + 1 rows; the 4 extra rows and 6
    // extra columns give the drawing room around it.
    const int w = lineWidth + 6, h = 2 * height + 5;
    // The last text passed carries the line width and font height computed here.
    expectDrawnEveryWay(exe, dir.path(), w, h, {c.unicode ? "utf8" : "text", hexOf(text)}, expected,
                        "width " + std::to_string(lineWidth) + " height " + std::to_string(height), c.lean);
}

// The cases pair each orientation and width mode with flash and SD-card fonts, lean builds, 2, 4
// and 8 bits a pixel with and without the grey callback, code-point blocks, and the compact layout
// with and without RLE.
INSTANTIATE_TEST_SUITE_P(Fonts, FontDrawTest,
                         ::testing::Values(FontCase{"DejaVu Sans", "8", "regular", "horizontal", "tight", false},
                                           FontCase{"DejaVu Sans", "12", "regular", "vertical", "tight", false},
                                           FontCase{"Liberation Serif", "10", "italic", "horizontal", "fixed", false},
                                           FontCase{"DejaVu Sans Mono", "16", "bold", "vertical", "fixed", false},
                                           FontCase{"DejaVu Sans", "11", "regular", "pages", "tight", false},
                                           FontCase{"Liberation Sans", "26", "regular", "horizontal", "tight", false},
                                           FontCase{"DejaVu Sans", "12", "regular", "horizontal", "tight", true},
                                           FontCase{"DejaVu Serif", "14", "bold", "vertical", "fixed", true},
                                           FontCase{"DejaVu Sans", "12", "regular", "vertical", "tight", false, true},
                                           FontCase{"DejaVu Sans Mono", "13", "bold", "pages", "fixed", false, true},
                                           FontCase{"DejaVu Sans", "8", "regular", "horizontal", "tight", false, false, 2, true},
                                           FontCase{"DejaVu Sans", "10", "regular", "horizontal", "fixed", false, false, 4, false},
                                           FontCase{"Liberation Serif", "12", "italic", "horizontal", "tight", true, false, 8, true},
                                           FontCase{"DejaVu Sans Mono", "9", "bold", "horizontal", "tight", true, false, 4, false},
                                           FontCase{"DejaVu Sans", "10", "regular", "horizontal", "tight", false, false, 1, false,
                                                    "0x21-0x7E,0xB0,0x104-0x107,0x2190-0x2193"},
                                           FontCase{"DejaVu Sans", "12", "bold", "horizontal", "fixed", false, false, 4, true,
                                                    "0x41-0x5A,0x3A9,0x2190-0x2193,0x2588"},
                                           FontCase{"DejaVu Sans", "9", "regular", "horizontal", "tight", false, false, 1, false,
                                                    nullptr, "compact"},
                                           FontCase{"Liberation Serif", "16", "italic", "horizontal", "tight", false, false, 1,
                                                    false, nullptr, "rle"},
                                           FontCase{"DejaVu Sans", "11", "regular", "horizontal", "tight", false, false, 2, true,
                                                    "0x20-0x7E,0x104-0x107,0x2190-0x2193", "compact"},
                                           FontCase{"DejaVu Sans Mono", "10", "bold", "horizontal", "tight", false, false, 8,
                                                    false, nullptr, "compact"},
                                           FontCase{"DejaVu Sans", "7", "regular", "horizontal", "tight", false, false, 1, false,
                                                    "0x20-0x7E,0x3B1-0x3C9", "rle"}));

// ---- ZOR pixel fonts ----------------------------------------------------------------------------

struct ZorGlyph {
    int code = 0;
    int width = 0;
    // True when `zor show` reports "defined", false for "empty".
    bool defined = false;
    Grid pixels;
};

// `zor show`: "code N width W defined|empty", then the rows.
std::vector<ZorGlyph> readZorGrid(const std::string& shown) {
    std::vector<ZorGlyph> glyphs;
    std::istringstream in(shown);
    std::string line;
    while (std::getline(in, line)) {
        // "code 65 width 8 defined": the words "code" and "width" are read into a throwaway, the
        // numbers and the state are kept.
        if (line.rfind("code ", 0) == 0) {
            ZorGlyph g;
            std::istringstream words(line);
            std::string word, state;
            words >> word >> g.code >> word >> g.width >> state;
            g.defined = state == "defined";
            glyphs.push_back(g);
        } else if (!glyphs.empty() && !line.empty() && line.find_first_not_of("#.") == std::string::npos) {
            glyphs.back().pixels.push_back(line);
        }
    }
    return glyphs;
}

// A proportional font written as the editor saves it: widths 1 to 12, every fifth character empty.
std::string proportionalLxf(int first, int last, int height) {
    // Header line: "-", glyph count, first code, 12, height, "proportional", then the name, with
    // CRLF line ends.
    std::string out = "-," + std::to_string(last - first + 1) + "," + std::to_string(first) + ",12," +
                      std::to_string(height) + ",proportional,Prop: //\r\n";
    for (int code = first; code <= last; ++code) {
        // Widths cycle through 1 to 12: code 33 gives 1 + 231 % 12 = 4, and code 32 gives 9.
        const int width = 1 + (code * 7) % 12;
        // Codes divisible by 5 are saved empty ("-"), apart from the space, 32, which stays
        // defined.
        const bool defined = code % 5 != 0 || code == 32;
        out += std::string(defined ? "." : "-") + " ," + std::to_string(width) + "," + std::to_string(code) + " - //\r\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                out += defined && ((x * 3 + y * 5 + code) % 7 < 3 || x == 0 || y == height - 1) ? '1' : '0';
            out += "\r\n";
        }
    }
    return out;
}

// The table layouts the `zor export` options select: paired tables, one single table with or
// without widths, or the compact layout.
enum class ZorLayout { Paired, Single, SingleWithWidth, Compact };

struct ZorCase {
    bool proportional;
    const char* orientation;
    ZorLayout layout;
};

void PrintTo(const ZorCase& c, std::ostream* os) {
    // Indexed by the enum's value, so this order must follow ZorLayout.
    static const char* const kLayouts[] = {"paired", "single", "single with widths", "compact"};
    *os << (c.proportional ? "proportional " : "fixed ") << c.orientation << " " << kLayouts[int(c.layout)];
}

class ZorDrawTest : public ::testing::TestWithParam<ZorCase> {};

TEST_P(ZorDrawTest, DrawsTheCharacterGrid) {
    const ZorCase& c = GetParam();
    TempFolder dir;
    const auto lxf = dir.file("font.lxf");
    // The proportional font is written directly as a 12x10 cell for codes 32 to 90; the fixed one
    // is made and imported from DejaVu Sans 9 in an 8x12 cell for 32 to 126.
    int cellWidth = 12, cellHeight = 10, first = 32, last = 90;
    if (c.proportional) {
        writeBytes(lxf, proportionalLxf(first, last, cellHeight));
    } else {
        cellWidth = 8;
        cellHeight = 12;
        first = 32;
        last = 126;
        ASSERT_EQ(runCli({"zor", "new", "--range", "32-126", "--cell", "8x12", "--name", "Imp", "-o", lxf.string()}).exitCode, 0);
        const auto imported = runCli({"zor", "import", lxf.string(), "--font", "DejaVu Sans", "--size", "9"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
    }
    const auto shown = runCli({"zor", "show", lxf.string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto glyphs = readZorGrid(shown.out);
    // `zor show` must report one glyph for every code in the range, empty ones included.
    ASSERT_EQ(int(glyphs.size()), last - first + 1);

    // Interspace 1 and space 4 here are the numbers the expected drawing below uses.
    std::vector<std::string> args = {"zor", "export", lxf.string(), "--orientation", c.orientation,
                                     "--interspace", "1", "--space", "4"};
    std::vector<std::string> defines = {"-DDRIVER_LAST=" + std::to_string(last)};
    // The identifier the export gives the font, named by the driver through the defines.
    const std::string id = (c.proportional ? "Prop12x10" : "Imp8x12");
    if (c.layout == ZorLayout::Paired) {
        args.insert(args.end(), {"--paired-c", dir.file("font.c").string(), "--paired-h", dir.file("lx_fonts.h").string()});
        defines.insert(defines.end(), {"-DDRIVER_FONT_HEADER=\"lx_fonts.h\"", "-DDRIVER_ZOR_INFO=" + id});
    } else if (c.layout == ZorLayout::Compact) {
        // The compact case always uses RLE as well.
        args.insert(args.end(), {"--layout", "compact", "--rle", "--paired-c", dir.file("font.c").string(), "--paired-h",
                                 dir.file("lx_fonts.h").string()});
        defines.push_back("-DDRIVER_COMPACT=" + id);
    } else {
        args.insert(args.end(), {"--single", dir.file("font.c").string()});
        if (c.layout == ZorLayout::SingleWithWidth) args.push_back("--include-width");
        const std::string o = c.orientation;
        // Orientation digits the driver expects: T2B 0, L2R 1, B2T 2, and 3 for R2L.
        const int digit = o == "T2B" ? 0 : o == "L2R" ? 1 : o == "B2T" ? 2 : 3;
        // The single table carries no record, so the first code, cell size, orientation, width
        // flag, interspace and space reach the driver as defines.
        defines.insert(defines.end(), {"-DDRIVER_ZOR_TABLE=" + id, "-DDRIVER_FIRST=" + std::to_string(first),
                                       "-DDRIVER_CELL_W=" + std::to_string(cellWidth),
                                       "-DDRIVER_CELL_H=" + std::to_string(cellHeight),
                                       "-DDRIVER_ORIENTATION=" + std::to_string(digit),
                                       std::string("-DDRIVER_WITH_WIDTH=") + (c.layout == ZorLayout::SingleWithWidth ? "1" : "0"),
                                       "-DDRIVER_INTERSPACE=1", "-DDRIVER_SPACE=4"});
    }
    const auto exported = runCli(args);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto exe = buildDriver(dir.path(), {dir.file("font.c").string()}, defines, {"-I", dir.path().string()});
    ASSERT_FALSE(exe.empty());

    // What the firmware should show of each character: the paired tables and the compact layout leave
    // out empty characters; the single table holds every code, vertical blocks cut at the cell width.
    const bool vertical = std::string(c.orientation) == "T2B" || std::string(c.orientation) == "B2T";
    struct Shown {
        Grid pixels;
        int advance;
    };
    std::map<int, Shown> shownChars;
    for (const auto& g : glyphs) {
        const bool single = c.layout == ZorLayout::Single || c.layout == ZorLayout::SingleWithWidth;
        // Only single tables keep empty characters; paired and compact tables drop them, so they
        // draw nothing and take no room.
        if (!single && !g.defined) continue;
        Grid pixels = g.pixels;
        // In a vertical single table each glyph is cut to the cell width.
        if (single && vertical)
            for (auto& row : pixels) row = row.substr(0, std::min<std::size_t>(row.size(), cellWidth));
        // A single table without widths advances every character by the cell width; the other
        // layouts use each glyph's own width.
        const int advance = c.layout == ZorLayout::Single ? cellWidth : g.width;
        shownChars[g.code] = {pixels, advance};
    }
    std::string text;
    // Codes 33 up to the last, with one blank put in the middle, so the text uses every printable
    // code once.
    for (int code = 33; code <= last; ++code) text += char(code);
    text.insert(text.size() / 2, " ");
    const auto expected = [&](int w, int h, int x0, int y0) {
        Grid screen = blankGrid(w, h);
        int x = x0;
        for (unsigned char ch : text) {
            if (ch == ' ') {
                // A blank advances by the space 4 plus the interspace 1.
                x += 4 + 1;
                continue;
            }
            const auto it = shownChars.find(ch);
            // Characters with nothing shown are skipped and do not move the pen.
            if (it == shownChars.end()) continue;
            stamp(screen, it->second.pixels, x, y0);
            x += it->second.advance + 1;
        }
        return screen;
    };
    // Starting at -1 drops the interspace after the last character: each character adds its
    // advance + 1 and the blank adds 5.
    int lineWidth = -1;
    for (unsigned char ch : text)
        lineWidth += ch == ' ' ? 5 : shownChars.count(ch) ? shownChars[ch].advance + 1 : 0;
    // The screen is a single text line; the 7 extra columns and 6 extra rows give room around it.
    expectDrawnEveryWay(exe, dir.path(), lineWidth + 7, cellHeight + 6, {"text", hexOf(text)}, expected,
                        "width " + std::to_string(lineWidth) + " height " + std::to_string(cellHeight));
}

INSTANTIATE_TEST_SUITE_P(PixelFonts, ZorDrawTest,
                         ::testing::Values(ZorCase{false, "T2B", ZorLayout::Paired}, ZorCase{false, "B2T", ZorLayout::Paired},
                                           ZorCase{false, "L2R", ZorLayout::Paired}, ZorCase{false, "R2L", ZorLayout::Paired},
                                           ZorCase{false, "T2B", ZorLayout::Single},
                                           ZorCase{false, "R2L", ZorLayout::SingleWithWidth},
                                           ZorCase{true, "B2T", ZorLayout::Paired}, ZorCase{true, "L2R", ZorLayout::Paired},
                                           ZorCase{true, "T2B", ZorLayout::SingleWithWidth},
                                           ZorCase{true, "L2R", ZorLayout::SingleWithWidth},
                                           ZorCase{true, "B2T", ZorLayout::Single},
                                           ZorCase{true, "T2B", ZorLayout::Compact},
                                           ZorCase{false, "T2B", ZorLayout::Compact}));

// ---- packed pictures ------------------------------------------------------------------------------

// Lines, a disc, text and a band of fine pattern: runs for RLE and detail for every bit.
QImage testPicture() {
    // 45x27 black, with a white rectangle outline, a filled white disc and a diagonal line.
    QImage image(45, 27, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawRect(1, 1, 20, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(25, 2, 15, 15);
    p.drawLine(0, 26, 44, 12);
    p.end();
    // The band of rows 19 to 26 and columns 0 to 29 lights pixels where (7x + 3y) % 5 == 0, e.g.
    // (0, 20): fine detail that breaks up long runs.
    for (int y = 19; y < 27; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x * 7 + y * 3) % 5 == 0) image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

Grid gridOf(const QImage& image) {
    Grid grid;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        // Alpha is masked off, so any non-black colour counts as ink.
        for (int x = 0; x < image.width(); ++x) row += (image.pixel(x, y) & 0xFFFFFF) ? '#' : '.';
        grid.push_back(row);
    }
    return grid;
}

struct PictureCase {
    const char* orientation;
    bool header;
    bool rle;
    bool inverted;
    bool opaque;
    bool cTable; // the C table compiled in, else the binary file through the read callback
    bool lean = false; // the library built with DW_LEAN: T2B and B2T into pages only
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.orientation << (c.header ? " header" : "") << (c.rle ? " RLE" : "") << (c.inverted ? " inverted" : "")
        << (c.opaque ? " opaque" : "") << (c.cTable ? " C table" : " binary file") << (c.lean ? " lean" : "");
}

class PictureDrawTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureDrawTest, DrawsThePicture) {
    const PictureCase& c = GetParam();
    TempFolder dir;
    ASSERT_TRUE(testPicture().save(QString::fromStdString(dir.file("in.png").string())));
    // The tool's own BMP of the monochrome picture is the reference for what the firmware must
    // draw.
    const auto bmp = runCli({"mono", dir.file("in.png").string(), "--format", "bmp", "-o", dir.file("shown.bmp").string()});
    ASSERT_EQ(bmp.exitCode, 0) << bmp.err;
    const Grid picture = gridOf(QImage(QString::fromStdString(dir.file("shown.bmp").string())));
    ASSERT_EQ(picture.size(), 27u);

    std::vector<std::string> args = {"mono", dir.file("in.png").string(), "--orientation", c.orientation};
    if (!c.header) args.push_back("--no-header");
    if (c.rle) args.push_back("--rle");
    if (c.inverted) args.push_back("--inverted");
    const auto out = dir.file(c.cTable ? "pic.c" : "pic.bin");
    args.insert(args.end(), {"--format", c.cTable ? "c" : "bin", "--name", "mono_table", "-o", out.string()});
    const auto made = runCli(args);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The same options again in the binary format give the packed data's byte length: the format
    // value is fifth from the end, after "--format", before "--name", "mono_table", "-o" and the
    // path.
    auto binArgs = args;
    binArgs[binArgs.size() - 5] = "bin";
    binArgs.back() = dir.file("length.bin").string();
    ASSERT_EQ(runCli(binArgs).exitCode, 0);
    // Only used for RLE without a header, where the driver is told the data's length.
    const auto length = std::filesystem::file_size(dir.file("length.bin"));

    std::vector<std::string> defines;
    if (c.lean) defines.push_back("-DDW_LEAN=1");
    if (c.cTable) defines.push_back("-DDRIVER_PICTURE_TABLE=mono_table");
    const auto exe = buildDriver(dir.path(), c.cTable ? std::vector<std::string>{out.string()} : std::vector<std::string>{}, defines);
    ASSERT_FALSE(exe.empty());
    const std::string o = c.orientation;
    const int digit = o == "T2B" ? 0 : o == "L2R" ? 1 : o == "B2T" ? 2 : 3;
    // Flag bits: header 1, RLE 2, inverted 4, opaque 8; a headed RLE picture gives 3.
    const int flags = (c.header ? 1 : 0) | (c.rle ? 2 : 0) | (c.inverted ? 4 : 0) | (c.opaque ? 8 : 0);
    // Without the header the firmware knows the size; the RLE header holds no height.
    std::vector<std::string> what = {"picture", std::to_string(digit), std::to_string(flags), c.header ? "0" : "45",
                                     c.header && !c.rle ? "0" : "27", c.rle && !c.header ? std::to_string(length) : "0"};
    // Without a compiled table, the driver gets the path of the binary file to read through its
    // callback.
    if (!c.cTable) what.push_back(out.string());
    const auto expected = [&](int w, int h, int x0, int y0) {
        Grid screen = blankGrid(w, h);
        if (c.opaque) {
            // The driver lights the whole screen first; an opaque picture puts its dark pixels back.
            for (auto& row : screen) row.assign(row.size(), '#');
            Grid dark = picture;
            for (auto& row : dark)
                for (auto& px : row) px = px == '#' ? '.' : '#';
            // Where the picture is dark the screen goes back to '.', so only the picture's ink and
            // the lit screen outside it stay '#'.
            unstamp(screen, dark, x0, y0);
        }
        stamp(screen, picture, x0, y0);
        return screen;
    };
    // A 60x40 screen, and the status and size line the run should report.
    expectDrawnEveryWay(exe, dir.path(), 60, 40, what, expected, "status 0 size 45x27", c.lean);
    if (c.lean) {
        // The lean library draws no row-wise picture, leaves the screen as it was and says so.
        auto rowWise = what;
        // Orientation digit 1, L2R, a row-wise picture that the lean library does not draw.
        rowWise[1] = "1";
        const auto run = runProgram(exe, [&] {
            std::vector<std::string> args = {"pages", "60", "40", "40", "0", "0"};
            args.insert(args.end(), rowWise.begin(), rowWise.end());
            return args;
        }(), dir.path().string());
        // The output must begin with "status -1".
        EXPECT_EQ(run.out.rfind("status -1", 0), 0u) << run.out.substr(0, 40);
        // An untouched screen is all '.', or all '#' when the driver lit it for an opaque picture,
        // so the other character showing would mean pixels were drawn.
        EXPECT_EQ(run.out.find(c.opaque ? '.' : '#'), std::string::npos) << "the screen was drawn on";
    }
}

// All four orientations read from the binary file with and without header, RLE, inversion and
// opacity, then compiled C tables, two of them built lean.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureDrawTest,
                         ::testing::Values(PictureCase{"T2B", true, false, false, false, false},
                                           PictureCase{"B2T", true, false, false, false, false},
                                           PictureCase{"L2R", true, false, false, false, false},
                                           PictureCase{"R2L", true, false, false, false, false},
                                           PictureCase{"T2B", true, true, false, false, false},
                                           PictureCase{"B2T", false, true, false, false, false},
                                           PictureCase{"L2R", true, true, true, false, false},
                                           PictureCase{"R2L", false, false, true, true, false},
                                           PictureCase{"T2B", false, false, false, true, true},
                                           PictureCase{"R2L", true, true, false, false, true},
                                           PictureCase{"T2B", true, true, false, false, true, true},
                                           PictureCase{"B2T", false, false, true, true, true, true}));

} // namespace
} // namespace dotwerk::test
