// SPDX-License-Identifier: GPL-3.0-or-later
// The generated C compiled as a user would, and read back into pixels by a small C program.
#include "core/zor/ZorExport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::test::compileAvrC;
using dotwerk::test::compileHostC;
using dotwerk::test::runProgram;
using dotwerk::test::TempFolder;
using dotwerk::test::writeBytes;

namespace {

// The range 39 to 52 holds 14 codes; that count, kLast - kFirst + 1, is what the paired reader
// loops over and what buildCExport is asked to export.
constexpr int kFirst = 39; // the start character is a quote: its literal must be escaped
constexpr int kLast = 52;

// A proportional 6 x 12 font: some characters undefined, one 3 wide, one 10 wide (beyond the cell).
ZorFont demoFont() {
    ZorModel model;
    model.newFont(kFirst, kLast, 6, 12, "Demo");
    for (int code = kFirst; code <= kLast; ++code) {
        // Codes whose remainder mod 4 is 1 are never written, so they stay undefined: the paired
        // reader skips them by their zero width, while the single reader still prints them.
        if (code % 4 == 1) continue;
        model.loadCharIntoEditor(code - kFirst);
        if (code == 41)
            for (int i = 0; i < 3; ++i)
                model.deleteLastColumn(ColumnScope::OneChar);
        // Four columns added to the 6-wide cell make this character 10 wide, wider than the cell,
        // so the single-file vertical layouts must cut it.
        if (code == 44)
            for (int i = 0; i < 4; ++i)
                model.insertColumnRight(ColumnScope::OneChar);
        // The width is read back from the editor so the drawn image matches any column edits made
        // just above.
        const int w = model.editImage().width();
        BitImage img(w, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, (x * 7 + y * 3 + code) % 5 == 0 || x == y);
        model.replaceEditImage(img);
        model.write();
    }
    return model.font();
}

// T2B and B2T pack by column; for them the single-file table gives every character the cell width,
// which the single reader's expectation has to copy.
bool vertical(ByteOrientation o) {
    return o == ByteOrientation::T2B || o == ByteOrientation::B2T;
}

// What the reader prints: every listed character as rows of '#' and '.'.
std::string expectedPixels(const ZorFont& font, bool definedOnly, int packedWidthLimit) {
    std::string out;
    for (int code = font.firstCode; code <= font.lastCode(); ++code) {
        const ZorChar& c = font.charOf(code);
        if (definedOnly && !c.defined) continue;
        out += "code " + std::to_string(code) + " width " + std::to_string(c.width()) + "\n";
        for (int y = 0; y < c.pixels.height(); ++y) {
            for (int x = 0; x < c.width(); ++x)
                out += (x < packedWidthLimit && c.pixels.pixel(x, y)) ? '#' : '.';
            out += "\n";
        }
    }
    return out;
}

// C helper that reads one pixel from a packed character. Orientations 0 and 2 store each column as
// (h + 7) / 8 bytes; 1 and 3 store each row as (w + 7) / 8 bytes. 0 and 1 take bit 0 first, 2 and
// 3 bit 7 first. Example with h = 12, orient 0: pixel (1, 9) is in byte 1 * 2 + 1 = 3, bit 1.
const char* const kBitAt = R"(
static int bitAt(const uint8_t *p, int orient, int w, int h, int x, int y) {
    if (orient == 0 || orient == 2) {
        uint8_t b = pgm_read_byte(p + x * ((h + 7) / 8) + y / 8);
        return orient == 0 ? (b >> (y % 8)) & 1 : (b >> (7 - y % 8)) & 1;
    }
    uint8_t b = pgm_read_byte(p + y * ((w + 7) / 8) + x / 8);
    return orient == 1 ? (b >> (x % 8)) & 1 : (b >> (7 - x % 8)) & 1;
}
)";

// The paired reader prints the FONT_INFO header fields, then for each descriptor with a nonzero
// width finds the bitmap at data + offset.
std::string pairedReader(const std::string& id, int count) {
    return std::string("#include <stdio.h>\n#include <avr/pgmspace.h>\n#include \"lx_fonts.h\"\n") + kBitAt +
           "int main(void) {\n"
           "    const FONT_INFO *f = &" +
           id +
           ";\n"
           "    printf(\"down %d height %d start %d inter %d space %d orient %d\\n\", f->DownSpace, "
           "f->heightPixels,\n"
           "           f->startChar, f->interspacePixels, f->spacePixels, f->bitOrientation);\n"
           "    for (int i = 0; i < " +
           std::to_string(count) +
           "; i++) {\n"
           "        int w = f->charInfo[i].widthBits;\n"
           "        if (!w) continue;\n"
           "        const uint8_t *p = f->data + f->charInfo[i].offset;\n"
           "        printf(\"code %d width %d\\n\", f->startChar + i, w);\n"
           "        for (int y = 0; y < f->heightPixels; y++) {\n"
           "            for (int x = 0; x < w; x++) putchar(bitAt(p, f->bitOrientation, w, f->heightPixels, "
           "x, y) ? '#' : '.');\n"
           "            putchar('\\n');\n"
           "        }\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

// The single reader walks one table in which each character starts with its width byte, which is
// why the test sets includeWidth. Vertical orientations store cellWidth columns whatever the
// width, so with a 6 x 12 cell each character takes 6 * 2 = 12 bytes and the 10-wide code 44
// prints columns 6 to 9 blank.
std::string singleReader(const std::string& id, const ZorFont& font, ByteOrientation o) {
    const std::string orient = orientationDigit(o);
    return std::string("#include <stdio.h>\n#include <avr/pgmspace.h>\n") + kBitAt + "extern const uint8_t " +
           id +
           "[];\n"
           "int main(void) {\n"
           "    const uint8_t *p = " +
           id +
           ";\n"
           "    const int orient = " +
           orient + ", h = " + std::to_string(font.cellHeight) +
           ";\n"
           "    for (int code = " +
           std::to_string(font.firstCode) + "; code <= " + std::to_string(font.lastCode()) +
           "; code++) {\n"
           "        int w = pgm_read_byte(p++);\n"
           "        int packed = (orient == 0 || orient == 2) ? " +
           std::to_string(font.cellWidth) +
           " : w;\n"
           "        printf(\"code %d width %d\\n\", code, w);\n"
           "        for (int y = 0; y < h; y++) {\n"
           "            for (int x = 0; x < w; x++) putchar(x < packed && bitAt(p, orient, packed, h, x, y) "
           "? '#' : '.');\n"
           "            putchar('\\n');\n"
           "        }\n"
           "        p += (orient == 0 || orient == 2) ? packed * ((h + 7) / 8) : h * ((w + 7) / 8);\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

} // namespace

TEST(ZorExportCompile, PairedAndSingleTablesReadBackInEveryOrientation) {
    const ZorFont font = demoFont();
    const std::string id = exportId(font);
    for (ByteOrientation o :
         {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L}) {
        SCOPED_TRACE("orientation " + orientationDigit(o));
        TempFolder folder;
        const auto file = [&](const char* name) { return folder.file(name).string(); };
        ZorExportOptions options;
        // These values reappear in the first printed line; dollarHex stays off because $FF is no C
        // literal.
        options.downSpace = 3;
        options.interspace = 1;
        options.space = 4;
        options.includeWidth = true;
        options.dollarHex = false;
        const auto texts = buildCExport(font, options, o, kFirst, kLast);
        writeBytes(file("single.c"), texts.singleSource);
        writeBytes(file("paired.c"), texts.pairedSource);
        writeBytes(file("lx_fonts.h"), texts.pairedHeader);
        writeBytes(file("read_paired.c"), pairedReader(id, kLast - kFirst + 1));
        writeBytes(file("read_single.c"), singleReader(id, font, o));

        const auto paired = compileHostC({file("paired.c"), file("read_paired.c")}, file("read_paired"));
        ASSERT_EQ(paired.exitCode, 0) << paired.err;
        const auto pairedRun = runProgram(file("read_paired"), {});
        // Paired output holds only defined characters at their own widths.
        EXPECT_EQ(pairedRun.out, "down 3 height 12 start 39 inter 1 space 4 orient " + orientationDigit(o) +
                                     "\n" + expectedPixels(font, true, 64));

        const auto single = compileHostC({file("single.c"), file("read_single.c")}, file("read_single"));
        ASSERT_EQ(single.exitCode, 0) << single.err;
        // Single output lists every code in the range, undefined ones included, cut at the cell
        // width only for the vertical orientations.
        EXPECT_EQ(runProgram(file("read_single"), {}).out,
                  expectedPixels(font, false, vertical(o) ? font.cellWidth : 64));

        const auto avr = compileAvrC({file("single.c"), file("paired.c")}, folder.path().string());
        if (avr.exitCode == -2) continue; // avr-gcc not installed
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

// Each start code needs a different literal form (see StartCharacterIsAlwaysAValidLiteral);
// compiling proves the literal is valid, and running proves it has the right value.
TEST(ZorExportCompile, StartCharactersThatNeedEscapesCompile) {
    for (int code : {0, 10, 39, 92, 127, 0xB9}) {
        ZorModel model;
        model.newFont(code, code, 2, 2, "F");
        // One inked pixel makes the character defined; a font with none defined yields just "//
        // font empty" and no header to include.
        model.setPixel(0, 0, true);
        model.write();
        ZorExportOptions options;
        const auto texts = buildCExport(model.font(), options, ByteOrientation::T2B, code, code);
        TempFolder folder;
        writeBytes(folder.file("paired.c"), texts.pairedSource);
        writeBytes(folder.file("lx_fonts.h"), texts.pairedHeader);
        writeBytes(
            folder.file("main.c"),
            "#include <avr/pgmspace.h>\n#include \"lx_fonts.h\"\nint main(void) { return F2x2.startChar == " +
                std::to_string(code) + " ? 0 : 1; }\n");
        const auto built = compileHostC({folder.file("paired.c").string(), folder.file("main.c").string()},
                                        folder.file("check").string());
        ASSERT_EQ(built.exitCode, 0) << code << "\n" << built.err;
        EXPECT_EQ(runProgram(folder.file("check").string(), {}).exitCode, 0) << code;
    }
}
