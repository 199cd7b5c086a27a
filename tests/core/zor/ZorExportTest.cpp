// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorExport.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "core/zor/ZorFile.h"
#include "core/zor/ZorTestUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::test::readBytes;
using dotwerk::test::testDataPath;
using dotwerk::zor::test::image;

namespace {

// Draws each listed picture into the character at index code - first and writes it; characters not
// listed stay undefined.
ZorFont fontWith(int first, int last, int cellWidth, int cellHeight,
                 const std::vector<std::pair<int, BitImage>>& drawn, const std::string& name = "Untitled") {
    ZorModel model;
    model.newFont(first, last, cellWidth, cellHeight, name);
    for (const auto& [code, picture] : drawn) {
        model.loadCharIntoEditor(code - first);
        model.replaceEditImage(picture);
        model.write();
    }
    return model.font();
}

BitImage filled(int w, int h) {
    return BitImage(w, h, true);
}

// One pixel at (0, 0): where its bit lands shows each orientation's bit order.
BitImage topLeftOnly(int w, int h) {
    BitImage img(w, h);
    img.setPixel(0, 0, true);
    return img;
}

// The text of one character's byte lines, comment included, as emitCharBytes produces it.
std::string block(const ZorFont& font, int code, ExportLayout layout, ByteOrientation o,
                  ZorExportOptions options = {}) {
    return emitCharBytes(font, font.charOf(code), code, layout, o, options).text;
}

std::vector<std::string> lines(const std::string& text) {
    return splitLines(text);
}

} // namespace

TEST(ZorExport, WorkedExampleT2BThreeByEight) {
    BitImage b(3, 8);
    for (int y = 0; y < 8; ++y)
        b.setPixel(0, y, true);
    const ZorFont font = fontWith(66, 67, 3, 8, {{66, b}, {67, topLeftOnly(3, 8)}});
    // With T2B, column 0 inked in all 8 rows packs to 0xFF and the empty columns to 0x00: one byte
    // per column since the height is 8.
    EXPECT_EQ(block(font, 66, ExportLayout::SingleFile, ByteOrientation::T2B),
              "\t0xFF, 0x00, 0x00," + std::string(32, ' ') + "// char B  (66)");
    const auto packed =
        emitCharBytes(font, font.charOf(66), 66, ExportLayout::Paired, ByteOrientation::T2B, {});
    EXPECT_EQ(packed.byteCount, 3);

    ZorExportOptions options;
    const auto texts = buildCExport(font, options, ByteOrientation::T2B, 66, 67);
    const auto paired = lines(texts.pairedSource);
    // Descriptors are { width, offset }: B's three bytes start at 0, so C starts at 3.
    EXPECT_NE(std::find(paired.begin(), paired.end(), "\t{ 3,0 },\t// char B  (66)"), paired.end());
    EXPECT_NE(std::find(paired.begin(), paired.end(), "\t{ 3,3 },\t// char C  (67)"), paired.end());
    // buildCExport stores the orientation it used, and its digit, back into the options.
    EXPECT_EQ(options.orientation, ByteOrientation::T2B);
    EXPECT_EQ(options.orientationDigit, "0");
}

TEST(ZorExport, ByteTextsCommentsAndLineBreaks) {
    struct Case {
        const char* what;
        ZorFont font;
        int code;
        ExportLayout layout;
        ByteOrientation orientation;
        ZorExportOptions options;
        std::vector<std::string> expected;
    };
    const ZorExportOptions plain;
    ZorExportOptions withWidth;
    withWidth.includeWidth = true;
    ZorExportOptions dollar;
    dollar.dollarHex = true;
    const ZorFont tall12 = fontWith(65, 65, 8, 12, {{65, filled(8, 12)}});
    const ZorFont tall16 = fontWith(65, 65, 8, 16, {{65, filled(8, 16)}});
    const ZorFont wide12 = fontWith(65, 65, 12, 8, {{65, filled(12, 8)}});
    const ZorFont corner = fontWith(65, 65, 2, 2, {{65, topLeftOnly(2, 2)}});
    // Proportional font with cellWidth 8: a 5-wide and a 10-wide character.
    const ZorFont prop = fontWith(65, 66, 8, 2, {{65, filled(5, 2)}, {66, filled(10, 2)}});
    // An 8 x 12 filled column packs, T2B, to 0xFF for rows 0 to 7 and 0x0F for rows 8 to 11, the
    // low four bits; 8 columns give 16 bytes, printed 8 to a line.
    const std::string full12 = "0xFF, 0x0F,";
    const Case cases[] = {
        {"T2B 8x12: full and partial bytes, the eighth partial gives chr",
         tall12,
         65,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         plain,
         {"\t" + full12 + full12 + full12 + full12 + "      // chr A  (65)",
          "\t" + full12 + full12 + full12 + full12}},
        {"T2B 8x16: the eighth byte is full",
         tall16,
         65,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         plain,
         {"\t0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,       // char A  (65)",
          "\t0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,"}},
        {"L2R 12x8: partial bytes but char in the comment",
         wide12,
         65,
         ExportLayout::Paired,
         ByteOrientation::L2R,
         plain,
         {"\t0xFF, 0x0F,0xFF, 0x0F,0xFF, 0x0F,0xFF, 0x0F,      // char A  (65)",
          "\t0xFF, 0x0F,0xFF, 0x0F,0xFF, 0x0F,0xFF, 0x0F,"}},
        {"B2T 8x12: after a partial byte still char",
         tall12,
         65,
         ExportLayout::Paired,
         ByteOrientation::B2T,
         plain,
         {"\t0xFF, 0xF0,0xFF, 0xF0,0xFF, 0xF0,0xFF, 0xF0,      // char A  (65)",
          "\t0xFF, 0xF0,0xFF, 0xF0,0xFF, 0xF0,0xFF, 0xF0,"}},
        {"top-left pixel T2B",
         corner,
         65,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         plain,
         {"\t0x01,0x00," + std::string(35, ' ') + " // char A  (65)"}},
        {"top-left pixel B2T",
         corner,
         65,
         ExportLayout::Paired,
         ByteOrientation::B2T,
         plain,
         {"\t0x80,0x00," + std::string(35, ' ') + " // char A  (65)"}},
        {"top-left pixel L2R",
         corner,
         65,
         ExportLayout::Paired,
         ByteOrientation::L2R,
         plain,
         {"\t0x01,0x00," + std::string(35, ' ') + " // char A  (65)"}},
        {"top-left pixel R2L",
         corner,
         65,
         ExportLayout::Paired,
         ByteOrientation::R2L,
         plain,
         {"\t0x80,0x00," + std::string(35, ' ') + " // char A  (65)"}},
        {"single-file T2B pads a 5-wide character to the cell width",
         prop,
         65,
         ExportLayout::SingleFile,
         ByteOrientation::T2B,
         plain,
         {"\t0x03,0x03,0x03,0x03,0x03,0x00,0x00,0x00,      // chr A  (65)"}},
        {"single-file T2B cuts a 10-wide character at the cell width",
         prop,
         66,
         ExportLayout::SingleFile,
         ByteOrientation::T2B,
         plain,
         {"\t0x03,0x03,0x03,0x03,0x03,0x03,0x03,0x03,      // chr B  (66)"}},
        {"paired T2B keeps the own width",
         prop,
         66,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         plain,
         {"\t0x03,0x03,0x03,0x03,0x03,0x03,0x03,0x03,      // chr B  (66)", "\t0x03,0x03,"}},
        {"single-file L2R keeps the own width",
         prop,
         66,
         ExportLayout::SingleFile,
         ByteOrientation::L2R,
         plain,
         {"\t0xFF, 0x03,0xFF, 0x03," + std::string(25, ' ') + " // char B  (66)"}},
        {"width byte first, not counted",
         prop,
         65,
         ExportLayout::SingleFile,
         ByteOrientation::T2B,
         withWidth,
         {"\t0x05, 0x03,0x03,0x03,0x03,0x03,0x00,0x00,0x00,      // chr A  (65)"}},
        {"no width byte in the paired layout",
         prop,
         65,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         withWidth,
         {"\t0x03,0x03,0x03,0x03,0x03," + std::string(20, ' ') + " // char A  (65)"}},
        {"dollar only on full T2B bytes",
         tall12,
         65,
         ExportLayout::Paired,
         ByteOrientation::T2B,
         dollar,
         {"\t$FF, 0x0F,$FF, 0x0F,$FF, 0x0F,$FF, 0x0F,      // chr A  (65)",
          "\t$FF, 0x0F,$FF, 0x0F,$FF, 0x0F,$FF, 0x0F,"}},
        {"no dollar for B2T",
         tall16,
         65,
         ExportLayout::Paired,
         ByteOrientation::B2T,
         dollar,
         {"\t0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,       // char A  (65)",
          "\t0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,"}},
    };
    // Each case checks the split into lines, the spacing before the comment and whether the
    // comment says char or chr.
    for (const auto& c : cases) {
        const std::string text = block(c.font, c.code, c.layout, c.orientation, c.options);
        EXPECT_EQ(lines(text), c.expected) << c.what;
        // A one-line block must carry no line break at all, not even a trailing one.
        EXPECT_EQ(text.find('\n') == std::string::npos, c.expected.size() == 1) << c.what;
    }
}

TEST(ZorExport, CommentCharacters) {
    // Codes that show as themselves next to codes that become a blank in the comment, for example
    // 125 shown but 126 and 160 blanked.
    const std::vector<std::pair<int, std::string>> cases = {
        {32, " "},      {65, "A"},   {125, "}"},  {126, " "},     {31, " "},      {160, " "},
        {0xB9, "\xB9"}, {0xA3, " "}, {0xB3, " "}, {0x8C, "\x8C"}, {0xF3, "\xF3"}, {0xF4, " "},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(commentChar(code), expected) << code;
}

TEST(ZorExport, PairedLayoutListsDefinedCharactersOnly) {
    // Only A, of A to C, is drawn, so B and C are undefined.
    const ZorFont font = fontWith(65, 67, 3, 8, {{65, filled(3, 8)}});
    ZorExportOptions options;
    const auto texts = buildCExport(font, options, ByteOrientation::L2R, 65, 67);
    const auto paired = lines(texts.pairedSource);
    const auto at = std::find(paired.begin(), paired.end(), "const uint8_t Untitled3x8Bitmaps[] PROGMEM = {");
    ASSERT_NE(at, paired.end());
    // An L2R row of the 3-wide filled character packs to 0x07; the bitmap table holds A alone and
    // closes right after it.
    EXPECT_EQ(*(at + 1), "\t0x07,0x07,0x07,0x07,0x07,0x07,0x07,0x07,      // char A  (65)");
    EXPECT_EQ(*(at + 2), "};");
    const auto descriptors =
        std::find(paired.begin(), paired.end(), "const FONT_CHAR_INFO Untitled3x8Descriptors[] PROGMEM = {");
    ASSERT_NE(descriptors, paired.end());
    EXPECT_EQ(
        std::vector<std::string>(descriptors + 1, descriptors + 5),
        (std::vector<std::string>{"\t{ 3,0 },\t// A  (65)", "\t{ 0,0 },\t// ", "\t{ 0,0 },\t// ", "};"}));
    EXPECT_EQ(options.orientationDigit, "1");
    // The paired texts use CRLF line ends, and L2R's digit is 1.
    EXPECT_NE(texts.pairedSource.find("\t1,\t// bits and byte orientation 0-T2B, 1-L2R\r\n};\r\n"),
              std::string::npos);
}

// Whole generated files are compared byte for byte with stored expected texts.
TEST(ZorExport, WholeTextsOfTheTinyFont) {
    ZorModel model;
    readFontFile(model, testDataPath("zor/Tiny.lxf"));
    ZorExportOptions options;
    options.downSpace = 1;
    options.interspace = 3;
    options.space = 4;
    const auto texts = buildCExport(model.font(), options, ByteOrientation::T2B, 65, 66);
    EXPECT_EQ(texts.singleSource, readBytes(testDataPath("zor/Tiny3x5.c")));
    EXPECT_EQ(texts.pairedSource, readBytes(testDataPath("zor/Tiny3x5_paired.c")));
    EXPECT_EQ(texts.pairedHeader, readBytes(testDataPath("zor/lx_fonts.h")));
}

TEST(ZorExport, RangesStartCharacterAndEmptyFont) {
    ZorModel model;
    model.newFont(33, 128, 8, 8, "Untitled");
    ZorExportOptions options;
    // Nothing defined: the paired texts say so, the single-file source is still whole.
    const auto empty = buildCExport(model.font(), options, ByteOrientation::T2B, 33, 128);
    EXPECT_EQ(empty.pairedSource, "// font empty");
    EXPECT_EQ(empty.pairedHeader, "");
    // The single-file source has 11 lines before the data, one line per code (33 to 128 is 96
    // codes) and the closing "};".
    EXPECT_EQ(lines(empty.singleSource).size(), 11u + 96u + 1u);
    EXPECT_EQ(lines(empty.singleSource).back(), "};");

    model.loadCharIntoEditor(65 - 33);
    model.setPixel(0, 0, true);
    model.write();
    const auto part = buildCExport(model.font(), options, ByteOrientation::R2L, 65, 70);
    const auto paired = lines(part.pairedSource);
    const auto descriptors =
        std::find(paired.begin(), paired.end(), "const FONT_CHAR_INFO Untitled8x8Descriptors[] PROGMEM = {");
    ASSERT_NE(descriptors, paired.end());
    // The export range 65 to 70 gives six descriptor lines, so the closing brace is the seventh
    // line after the table start.
    EXPECT_EQ(*(descriptors + 7), "};");
    EXPECT_NE(std::find(paired.begin(), paired.end(), "\t'A',\t// Start character"), paired.end());

    // Refused: a reversed range, a start below the font's first code 33, and an end above its last
    // code 128.
    EXPECT_THROW(buildCExport(model.font(), options, ByteOrientation::T2B, 70, 65), DotwerkError);
    EXPECT_THROW(buildCExport(model.font(), options, ByteOrientation::T2B, 32, 65), DotwerkError);
    EXPECT_THROW(buildCExport(model.font(), options, ByteOrientation::T2B, 65, 129), DotwerkError);
}

TEST(ZorExport, StartCharacterIsAlwaysAValidLiteral) {
    // Quote and backslash take a backslash escape; 0, 10 and 127 are written in octal.
    const std::vector<std::pair<int, std::string>> cases = {
        {39, "\t'\\'',"},    {92, "\t'\\\\',"}, {10, "\t'\\012',"},  {0, "\t'\\000',"},
        {127, "\t'\\177',"}, {65, "\t'A',"},
        // Above 127 the number: a char literal would narrow in C++.
        {0xB9, "\t185,"},
    };
    for (const auto& [code, expected] : cases) {
        const ZorFont font = fontWith(code, code, 2, 2, {{code, filled(2, 2)}}, "F");
        ZorExportOptions options;
        const auto texts = buildCExport(font, options, ByteOrientation::T2B, code, code);
        EXPECT_NE(texts.pairedSource.find(expected + "\t// Start character\r\n"), std::string::npos) << code;
    }
}

TEST(ZorExport, ExportWindowTexts) {
    // The name text carries the cell size for a fixed font; a proportional one gets Proportional
    // or Prop, chosen by the flag.
    ZorFont font = makeFont(65, 66, 8, 8, "Untitled");
    EXPECT_EQ(exportNameText(font, true), "Untitled8x8");
    EXPECT_EQ(exportSizeText(font), "8 x 8");
    font.proportional = true;
    EXPECT_EQ(exportNameText(font, true), "UntitledProportional");
    EXPECT_EQ(exportNameText(font, false), "UntitledProp");
    EXPECT_EQ(exportSizeText(font), "proportional font");
}

TEST(ZorExport, IdentifierIsNameAndCellSizeAndMustNameACObject) {
    // The identifier joins the name and the cell size with no separator, so a blank in the name
    // stays in it.
    EXPECT_EQ(exportId(makeFont(65, 66, 8, 8, "My Font")), "My Font8x8");
    EXPECT_EQ(exportId(makeFont(65, 66, 5, 12, "Untitled")), "Untitled5x12");
    // The export refuses a name that gives no C name, and says which character.
    for (const auto& [name, message] : {std::pair{"My Font", "cannot hold a blank"}, std::pair{"", "begins with a digit"},
                                        std::pair{"\xA3\xF3\x64\x9F", "cannot hold \xE2\x80\x9E\xC5\x81\xE2\x80\x9D"}}) {
        ZorExportOptions options;
        try {
            buildCExport(makeFont(65, 66, 8, 8, name), options, ByteOrientation::T2B, 65, 66);
            ADD_FAILURE() << name;
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // Compare WorkedExampleT2BThreeByEight, where a successful export sets the orientation.
        EXPECT_FALSE(options.orientation) << "a refused export remembers nothing";
    }
}
