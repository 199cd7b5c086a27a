// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontSource.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/FakeRenderer.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "support/CodeLists.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dotwerk {
namespace {

using test::FakeRenderer;

// The picture's width comes from the first row, and later rows are read only up to that width. The
// 0xB9 glyph below has a 4-character last row but is a 3-pixel-wide picture. An empty row list
// gives a 0x0 picture.
Picture glyphPicture(const std::vector<std::string>& rows) {
    Picture p(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == '#') p.setPixel(x, y, kBlack);
    return p;
}

// In horizontal packing, "#........#" fills two bytes: pixel 0 is bit 7 of byte 0 (0x80), and
// pixel 9 is bit 6 of byte 1 (0x40). In vertical packing each column is a byte with the top pixel
// in bit 7, so column 0, inked in both rows, gives 0xC0. Each line holds one row or column's bytes
// with its pattern as a comment.
TEST(PackGlyphBytes, HorizontalRowsAndVerticalColumnsPutTheFirstPixelInBit7) {
    const Picture p = glyphPicture({"#........#", "#........."});
    const PackedGlyph h = packGlyphBytes(p, GlyphPacking::Horizontal);
    EXPECT_EQ(h.bytes, (std::vector<std::uint8_t>{0x80, 0x40, 0x80, 0x00}));
    ASSERT_EQ(h.lines.size(), 2u);
    EXPECT_EQ(h.lines[0], "     0x80, 0x40,  //   #........#    //");
    const PackedGlyph v = packGlyphBytes(p, GlyphPacking::Vertical);
    ASSERT_EQ(v.lines.size(), 10u);
    EXPECT_EQ(v.bytes[0], 0xC0);
    EXPECT_EQ(v.bytes[9], 0x80);
    EXPECT_EQ(v.lines[0], "     0xC0,  //   ##    //");
    // Width 9, height 12: two bytes per row.
    EXPECT_EQ(packGlyphBytes(Picture(9, 12), GlyphPacking::Horizontal).bytes.size(), 24u);
    EXPECT_EQ(packGlyphBytes(Picture(9, 12), GlyphPacking::Vertical).bytes.size(), 18u);
}

// Blanks are dropped and the trimmed size gets "pt". fontId adds the style suffix and infoId has
// none, so every style shares one infoId. Characters that C identifiers cannot hold become '_',
// and a name starting with a digit gets a leading '_'.
TEST(FontNames, PartsAndSdCardFileName) {
    const FontNameParts n = makeNameParts("Times New Roman", "12", FontStyle::Bold);
    EXPECT_EQ(n.baseName, "TimesNewRoman");
    EXPECT_EQ(n.fontId, "TimesNewRoman12pt_bold");
    EXPECT_EQ(n.infoId, "TimesNewRoman12pt");
    EXPECT_EQ(n.description, "Times New Roman 12pt_bold");
    EXPECT_EQ(makeNameParts("Times New Roman", "12", FontStyle::Italic).infoId, n.infoId);
    EXPECT_EQ(makeNameParts("Noto-Sans Mono", "8", FontStyle::BoldItalic).fontId,
              "Noto_SansMono8pt_bolditalic");
    // The ids go into C: a size with blanks, letters with marks, a first digit, other characters.
    EXPECT_EQ(makeNameParts("Arial", " 12 ", FontStyle::Regular).fontId, "Arial12pt");
    EXPECT_EQ(makeNameParts("\xA3\xF3\x64\x9F Serif", "8", FontStyle::Regular).fontId, "LodzSerif8pt");
    EXPECT_EQ(makeNameParts("3270 Nerd Font", "8", FontStyle::Bold).fontId, "_3270NerdFont8pt_bold");
    EXPECT_EQ(makeNameParts("Font.Awesome (6)", "10", FontStyle::Regular).infoId, "Font_Awesome_6_10pt");

    struct Case {
        const char* font;
        const char* size;
        FontStyle style;
        const char* expected;
    } cases[] = {
        {"Times New Roman", "12", FontStyle::Bold, "Times12b.bin"},
        {"MS Gothic", "8", FontStyle::Regular, "MS Go8.bin"},
        {"Tah", " 12 ", FontStyle::Italic, "Tah12i.bin"},
        {"  Arial  ", "9", FontStyle::BoldItalic, "Arial9c.bin"},
    };
    // binFileName keeps the first five characters of the trimmed family, so "MS Gothic" gives "MS
    // Go" and "Tah" stays whole. Then come the trimmed size and a style letter: b, i, c, or
    // nothing for regular.
    for (const auto& c : cases)
        EXPECT_EQ(binFileName(c.font, c.size, c.style), c.expected) << c.font;
}

// Only the first {0}, the first {data} and the first {filename} are filled. A template without
// placeholders comes back unchanged.
TEST(FontTemplates, PlaceholdersAndProgmem) {
    EXPECT_EQ(fillNamePlaceholder("const uint8_t Bitmaps[]", "X"), "const uint8_t Bitmaps[]");
    EXPECT_EQ(fillNamePlaceholder("{0}a{0}", "X"), "Xa{0}");
    EXPECT_EQ(expandIncludeBlock("/* plain */\r\n", "F", "D"), "/* plain */\r\n");
    EXPECT_EQ(expandIncludeBlock("{data}{filename}{data}", "F", "D"), "DF{data}");
    // PROGMEM is removed as a whole word together with the one blank before it. Without a blank
    // before it, as at the start of the text, it stays. That is why "const PROGMEM uint8_t"
    // becomes "const uint8_t".
    EXPECT_EQ(removeProgmem("const uint8_t {0}Bitmaps[] PROGMEM"), "const uint8_t {0}Bitmaps[]");
    EXPECT_EQ(removeProgmem("PROGMEM const uint8_t x[]"), "PROGMEM const uint8_t x[]");
    EXPECT_EQ(removeProgmem("const PROGMEM uint8_t x[]"), "const uint8_t x[]");
    // Only the word, and the character before it only when it is a blank.
    EXPECT_EQ(removeProgmem("const uint8_t x[]PROGMEM"), "const uint8_t x[]");
    EXPECT_EQ(removeProgmem("const uint8_t MYPROGMEM_x[] PROGMEM"), "const uint8_t MYPROGMEM_x[]");
}

// A small strip: A and C (B missing between them), a backslash, a Polish letter and code 200.
struct Fixture {
    // Pictures and codes in the same order as input.codes.
    GlyphStrip strip;
    FontCodeInput input;
};

// normaliseChars sorts the codes into 'A', 'C', '\\', 0xB9, 200, and widths and strip follow that
// order. glyphHeight is 4 although the 0xB9 picture has 5 rows. The fixed timestamp keeps
// generated text comparable with the golden files.
Fixture smallFont(GlyphPacking packing) {
    Fixture f;
    f.strip = {
        {glyphPicture({".#.", "#.#", "###", "#.#"}), 'A'},
        {glyphPicture({"###", "#..", "#..", "###"}), 'C'},
        {glyphPicture({"#..", ".#.", ".#.", "..#"}), '\\'},
        {glyphPicture({"##.", "..#", "###", "#.#", "..##"}), std::uint8_t(0xB9)},
        {glyphPicture({"#########", "#.......#", "#.......#", "#########"}), std::uint8_t(200)},
    };
    // The font's names are derived from "Fake Sans" at size 8 in the regular style.
    f.input.names = makeNameParts("Fake Sans", "8", FontStyle::Regular);
    f.input.codes = test::codesOf(normaliseChars("CA\\\xB9\xC8"));
    f.input.widths = {3, 3, 3, 4, 9};
    f.input.strip = &f.strip;
    f.input.glyphHeight = 4;
    f.input.downSpaceText = "1";
    f.input.profile = OutputProfile::startValues();
    f.input.packing = packing;
    f.input.timestamp = "01.02.2026 10:20:30";
    return f;
}

// The same characters drawn by a fake renderer and cut by the rasteriser ("Tighest"): the road
// from the renderer to the C text.
Fixture fakeRenderedFont(GlyphPacking packing) {
    // Advances are one column wider than the ink, and 0xB9 is drawn 4 wide here. The tight cut
    // must therefore give the ink widths 3, 3, 3, 4, 9 and a band 5 rows high.
    FakeRenderer r(8);
    r.define('A', {4, 0, {".#.", "#.#", "###", "#.#"}});
    r.define('C', {4, 0, {"###", "#..", "#..", "###"}});
    r.define('\\', {4, 0, {"#..", ".#.", ".#.", "..#"}});
    r.define('\xB9', {5, 0, {"##..", "..#.", "###.", "#.#.", "..##"}});
    r.define('\xC8', {10, 0, {"#########", "#.......#", "#.......#", "#########"}});
    Fixture f = smallFont(packing);
    const std::u32string text = test::charactersOf("CA\\\xB9\xC8");
    RasterOptions tight;
    tight.widthMode = 1;
    const Band band = measureBand(r, f.input.codes, tight);
    // Replaces the hand-made strip and widths with what the rasteriser measured from the fake
    // renderer.
    f.strip = rasteriseGlyphs(r, text, f.input.codes, band, tight);
    f.input.widths = measureGlyphWidths(r, text, f.input.codes, tight);
    f.input.glyphHeight = band.glyphHeight();
    return f;
}

// Lines are joined with CRLF before comparing. With DOTWERK_UPDATE_GOLDEN set, the golden file is
// first overwritten with the new text, so the comparison after it passes.
void expectGolden(const std::vector<std::string>& lines, const std::string& name) {
    const std::string text = joinCrlf(lines);
    const std::string path = test::testDataPath("fontgen/" + name);
    if (std::getenv("DOTWERK_UPDATE_GOLDEN")) test::writeBytes(path, text);
    EXPECT_EQ(text, test::readBytes(path)) << "golden " << name;
}

// Without binaryMode there is no companion file and no binary file, only source and header.
TEST(GenerujKodC, GoldenSourceAndHeaderHorizontalAndVertical) {
    for (const auto& [packing, suffix] :
         {std::pair{GlyphPacking::Horizontal, "horizontal"}, std::pair{GlyphPacking::Vertical, "vertical"}}) {
        Fixture f = fakeRenderedFont(packing);
        EXPECT_EQ(f.input.widths, (std::vector<int>{3, 3, 3, 4, 9}));
        EXPECT_EQ(f.input.glyphHeight, 5);
        const FontCodeOutput out = GenerujKodC(f.input);
        expectGolden(out.source, std::string("FakeSans8pt_") + suffix + ".c");
        expectGolden(out.header, std::string("lx_fonts_") + suffix + ".h");
        EXPECT_TRUE(out.companion.empty());
        EXPECT_TRUE(out.binaryFile.empty());
    }
}

// Every code from A to 200 gets a descriptor of width and byte offset, including the gaps, which
// get { 0,0 }. Offsets follow the pictures: A at 0, C at 4, '\\' at 8, 0xB9 at 12 and 200 at 17,
// because 0xB9's picture has 5 rows of one byte each.
TEST(GenerujKodC, DescriptorGapsAndComments) {
    Fixture f = smallFont(GlyphPacking::Horizontal);
    const auto src = GenerujKodC(f.input).source;
    auto has = [&](const std::string& line) { return std::find(src.begin(), src.end(), line) != src.end(); };
    EXPECT_TRUE(has("    { 3,0 },\t\t// A  (65) "));
    EXPECT_TRUE(has("    { 0,0 },\t\t// B "));
    EXPECT_TRUE(has("    { 3,4 },\t\t// C  (67) "));
    EXPECT_TRUE(has("    { 3,8 },\t\t// //  (92) "));
    EXPECT_TRUE(has("     // @8   [\\]   (3 px wide) "));
    EXPECT_TRUE(has("    { 4,12 },\t\t// \xB9  (185) "));
    EXPECT_TRUE(has("    { 9,17 },\t\t//    (200) "));
    EXPECT_TRUE(has("    { 0,0 },\t\t//   ")); // 199: no letter shown
    // A trailing backslash would continue a // comment onto the next line in C, so no generated
    // line may end with one.
    for (const auto& line : src)
        EXPECT_NE(line.back(), '\\') << line;
}

// The descriptor width comes from widths, but the bytes, and so C's offset of 4, come from A's
// 3-pixel-wide picture.
TEST(GenerujKodC, PicturesGiveTheBytesAndTheMeasurementGivesTheWidth) {
    Fixture f = smallFont(GlyphPacking::Horizontal);
    f.input.widths[0] = 7; // the picture of A stays 3 wide
    const auto src = GenerujKodC(f.input).source;
    EXPECT_NE(std::find(src.begin(), src.end(), "    { 7,0 },\t\t// A  (65) "), src.end());
    EXPECT_NE(std::find(src.begin(), src.end(), "     // @4   [C]   (3 px wide) "), src.end());
}

TEST(GenerujKodC, StartCharacterIsAlwaysAValidLiteral) {
    // A char above 127 is negative: its code goes into the uint8_t field instead.
    for (const auto& [c, literal] : {std::pair{'\'', "    '\\'',  //  Start character "},
                                     std::pair{'\\', "    '\\\\',  //  Start character "},
                                     std::pair{'A', "    'A',  //  Start character "},
                                     std::pair{'\xE6', "    230,  //  Start character "}}) {
        // Each case keeps only the first glyph and makes its code the single start character, so
        // one literal is checked at a time.
        Fixture f = smallFont(GlyphPacking::Horizontal);
        f.strip.resize(1);
        f.input.codes = {CharCode(static_cast<unsigned char>(c))};
        f.input.widths = {3};
        const auto src = GenerujKodC(f.input).source;
        EXPECT_NE(std::find(src.begin(), src.end(), literal), src.end()) << c;
    }
}

// {0} is filled with the font id. The header externs reuse the declarations with PROGMEM removed
// by the removeProgmem rule, which keeps a leading PROGMEM. type8 appears in the header's struct
// fields.
TEST(GenerujKodC, DeclarationFormatsAndExternsAndTheNamesTheRecordPointsAt) {
    Fixture f = smallFont(GlyphPacking::Horizontal);
    f.input.profile.bitmapsDecl = "PROGMEM const uint8_t fontBitmaps[]";
    f.input.profile.charInfoDecl = "const FONT_CHAR_INFO {0}_desc[] PROGMEM";
    f.input.profile.type8 = "unsigned char";
    const auto out = GenerujKodC(f.input);
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(out.source, "PROGMEM const uint8_t fontBitmaps[] = "));
    EXPECT_TRUE(has(out.source, "const FONT_CHAR_INFO FakeSans8pt_desc[] PROGMEM ="));
    // The record points at the arrays by the names their declarations give them.
    EXPECT_TRUE(has(out.source, "    FakeSans8pt_desc, // Character descriptor array "));
    EXPECT_TRUE(has(out.source, "    fontBitmaps, // Character bitmap array "));
    EXPECT_TRUE(has(out.header, "extern PROGMEM const uint8_t fontBitmaps[];"));
    EXPECT_TRUE(has(out.header, "extern const FONT_CHAR_INFO FakeSans8pt_desc[];"));
    EXPECT_TRUE(has(out.header, "extern const FONT_INFO FakeSans8pt;"));
    EXPECT_TRUE(
        has(out.header,
            "\tconst unsigned char widthBits;\t\t\t\t\t// width, in bits (or pixels), of the character"));
}

// What would not compile is refused, and the message says what and where.
TEST(GenerujKodC, RefusesProfilesAndValuesThatWouldNotCompile) {
    // The captureless lambdas in the table convert to plain function pointers. Each one changes a
    // single input that must make generation fail.
    struct Case {
        const char* what;
        void (*change)(FontCodeInput&);
        const char* message;
    } cases[] = {
        {"a second {0}", [](FontCodeInput& in) { in.profile.charInfoDecl = "const FONT_CHAR_INFO {0}Desc{0}[] PROGMEM"; },
         "Character info: a declaration cannot hold \xE2\x80\x9E{\xE2\x80\x9D"},
        {"a Polish letter", [](FontCodeInput& in) { in.profile.bitmapsDecl = "const uint8_t {0}\xE6[] PROGMEM"; },
         "Bitmaps: a declaration cannot hold \xE2\x80\x9E\xC4\x87\xE2\x80\x9D"},
        {"no array", [](FontCodeInput& in) { in.profile.bitmapsDecl = "const uint8_t {0}Bitmaps PROGMEM"; },
         "declares no array"},
        {"PROGMEM without const", [](FontCodeInput& in) { in.profile.bitmapsDecl = "uint8_t {0}Bitmaps[] PROGMEM"; },
         "without const"},
        {"the wrong element type", [](FontCodeInput& in) { in.profile.bitmapsDecl = "const uint16_t {0}B[] PROGMEM"; },
         "the font needs uint8_t or unsigned char there"},
        {"a keyword", [](FontCodeInput& in) { in.profile.fontInfoDecl = "const FONT_INFO int PROGMEM"; },
         "int is a keyword"},
        {"two equal names", [](FontCodeInput& in) { in.profile.fontInfoDecl = "const FONT_INFO {0}Bitmaps PROGMEM"; },
         "both declare"},
        {"no integer type", [](FontCodeInput& in) { in.profile.type16 = "uint16"; }, "16-bit typ: \"uint16\""},
        {"a width beyond the 8-bit type", [](FontCodeInput& in) { in.widths[0] = 256; },
         "256 pixels wide; the 8-bit typ uint8_t holds up to 255"},
        {"a down space that is no number", [](FontCodeInput& in) { in.downSpaceText = "1a"; },
         "down space in pixels: \"1a\" is no whole number from 0 to 255"},
        {"an open comment", [](FontCodeInput& in) { in.profile.includeBlock = {"/* mine", "#include <avr/io.h>"}; },
         "the include block, line 1: /* opens a comment"},
        {"a placeholder outside comments", [](FontCodeInput& in) { in.profile.includeBlock = {"{data}"}; },
         "{data} stands outside a comment"},
    };
    // A fresh fixture for every case, so one case's change cannot leak into the next.
    for (const auto& c : cases) {
        Fixture f = smallFont(GlyphPacking::Horizontal);
        c.change(f.input);
        try {
            GenerujKodC(f.input);
            ADD_FAILURE() << c.what << " was written";
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// A block without placeholders is copied as it is. The source then gets a blank line and its own
// includes, and the header gets two blank lines before its include guard.
TEST(GenerujKodC, IncludeBlockWithoutPlaceholdersIsCopiedUnchanged) {
    Fixture f = smallFont(GlyphPacking::Horizontal);
    f.input.profile.includeBlock = {"// my firmware", "#include \"board.h\""};
    const auto out = GenerujKodC(f.input);
    const std::vector<std::string> head(out.source.begin(), out.source.begin() + 7);
    EXPECT_EQ(head,
              (std::vector<std::string>{"// my firmware", "#include \"board.h\"", "", "#include <avr/io.h>",
                                        "#include <avr/pgmspace.h>", "", "#include \"lx_fonts.h\""}));
    const std::vector<std::string> headerHead(out.header.begin(), out.header.begin() + 5);
    EXPECT_EQ(headerHead, (std::vector<std::string>{"// my firmware", "#include \"board.h\"", "", "",
                                                    "#ifndef LX_FONTX_H_"}));
}

// Two pictures for five codes must be refused.
TEST(GenerujKodC, StripShorterThanTheListIsAnError) {
    Fixture f = smallFont(GlyphPacking::Horizontal);
    f.strip.resize(2);
    EXPECT_THROW(GenerujKodC(f.input), DotwerkError);
}

// The whole texts and the glyphs cut one at a time (what the command line writes) against the lines
// from the strip, in every layout.
TEST(GenerujKodC, TextsFromGlyphBitsEqualTheJoinedLinesFromTheStrip) {
    for (const GlyphPacking packing : {GlyphPacking::Horizontal, GlyphPacking::Vertical})
        for (const bool sdCard : {false, true}) {
            Fixture f = fakeRenderedFont(packing);
            f.input.binaryMode = sdCard;
            f.input.binFileName = "Fake8.bin";
            const FontCodeOutput lines = GenerujKodC(f.input);

            // Each glyph in the same storage, so one handed out too early or kept too long shows.
            std::vector<std::uint8_t> bits;
            std::size_t asked = 0;
            // Indices must be asked for in order, each exactly once. The buffer holds one byte per
            // pixel in row-major order, with any non-white pixel as 1.
            f.input.glyphBits = [&](std::size_t i) {
                EXPECT_EQ(i, asked++);
                const Picture& p = f.strip[i].picture;
                bits.assign(std::size_t(p.width()) * std::size_t(p.height()), 0);
                for (int y = 0; y < p.height(); ++y)
                    for (int x = 0; x < p.width(); ++x)
                        bits[std::size_t(y) * std::size_t(p.width()) + std::size_t(x)] = p.pixel(x, y) != kWhite;
                return MonoBitmap(p.width(), p.height(), bits.data());
            };
            f.input.strip = nullptr; // only the callback reads the pictures
            const FontCodeTexts texts = GenerujKodCTexts(f.input);
            const std::string where = std::string(sdCard ? "sd card " : "") +
                                      (packing == GlyphPacking::Horizontal ? "horizontal" : "vertical");
            // Every code was asked for exactly once.
            EXPECT_EQ(asked, f.input.codes.size()) << where;
            EXPECT_EQ(texts.source, joinCrlf(lines.source)) << where;
            EXPECT_EQ(texts.header, joinCrlf(lines.header)) << where;
            EXPECT_EQ(texts.companion, joinCrlf(lines.companion)) << where;
            EXPECT_EQ(texts.binaryFile, lines.binaryFile) << where;
        }
}

// Rows of one byte a pixel are packed eight pixels at a time: every width from 1 to 26 (whole bytes
// and every remainder), any non-zero byte as ink, give what the pictures give pixel by pixel.
TEST(GenerujKodC, RowsOfEveryWidthAndAnyInkValuePackAsThePictures) {
    // Different non-zero values, all of which must count as ink.
    const std::uint8_t inkValues[] = {1, 0x80, 0xFF, 0x7F, 2};
    Fixture f = smallFont(GlyphPacking::Horizontal);
    f.strip.clear();
    f.input.codes.clear();
    f.input.widths.clear();
    f.input.glyphHeight = 11;
    std::vector<std::vector<std::uint8_t>> bits;
    // A fixed-seed linear congruential generator, so every run draws the same pixels. About a
    // third of the pixels stay white.
    unsigned seed = 12345;
    for (int width = 1; width <= 26; ++width) {
        Picture p(width, f.input.glyphHeight);
        std::vector<std::uint8_t> b(std::size_t(width) * std::size_t(p.height()), 0);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 == 0) continue;
                p.setPixel(x, y, kBlack);
                b[std::size_t(y) * std::size_t(width) + std::size_t(x)] = inkValues[(seed >> 20) % 5];
            }
        // Widths 1 to 26 get codes 65 to 90, one glyph per width, all 11 rows high.
        const auto code = std::uint8_t(64 + width);
        f.strip.push_back({p, code});
        f.input.codes.push_back(code);
        f.input.widths.push_back(width);
        bits.push_back(std::move(b));
    }
    // The same glyphs are generated once from the pictures and once from the byte rows, in every
    // packing, with and without the SD card file.
    for (const GlyphPacking packing : {GlyphPacking::Horizontal, GlyphPacking::Vertical})
        for (const bool sdCard : {false, true}) {
            f.input.packing = packing;
            f.input.binaryMode = sdCard;
            f.input.binFileName = "Fake8.bin";
            f.input.strip = &f.strip;
            f.input.glyphBits = nullptr;
            const FontCodeOutput fromPictures = GenerujKodC(f.input);
            f.input.strip = nullptr;
            f.input.glyphBits = [&](std::size_t i) {
                return MonoBitmap(f.input.widths[i], f.input.glyphHeight, bits[i].data());
            };
            const FontCodeTexts fromRows = GenerujKodCTexts(f.input);
            const std::string where = std::string(sdCard ? "sd card " : "") +
                                      (packing == GlyphPacking::Horizontal ? "horizontal" : "vertical");
            EXPECT_EQ(fromRows.source, joinCrlf(fromPictures.source)) << where;
            EXPECT_EQ(fromRows.binaryFile, fromPictures.binaryFile) << where;
        }
}

// Characters A and C, glyphs 5 and 6 pixels wide and 8 high.
Fixture sdCardFont(GlyphPacking packing) {
    // A has only its top-left pixel set and C only its bottom-right one. sdPointer makes the
    // record point at the file name.
    Fixture f = smallFont(packing);
    Picture a(5, 8), c(6, 8);
    a.setPixel(0, 0, kBlack);
    c.setPixel(5, 7, kBlack);
    f.strip = {{a, 'A'}, {c, 'C'}};
    f.input.codes = {'A', 'C'};
    f.input.widths = {5, 6};
    f.input.glyphHeight = 8;
    f.input.binaryMode = true;
    f.input.sdPointer = true;
    f.input.binFileName = "Fake8.bin";
    return f;
}

TEST(SdCard, FileLayoutHorizontal) {
    Fixture f = sdCardFont(GlyphPacking::Horizontal);
    // In horizontal packing each glyph has one byte per row, 27 bytes in all. A's top-left pixel
    // gives 0x80. The last byte is C's bottom row with pixel 5 set, bit 7 - 5 = 2, which is 0x04.
    const auto out = GenerujKodC(f.input);
    const std::vector<std::uint8_t> expected = {11, 0, 5, 0, 0, 0, 0, 0, 6, 8, 0, 0x80, 0,   0,
                                                0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0x04};
    EXPECT_EQ(out.binaryFile, expected);
    EXPECT_EQ(out.binaryFile.size(), 27u);
}

TEST(SdCard, FileLayoutVerticalAndTexts) {
    Fixture f = sdCardFont(GlyphPacking::Vertical);
    const auto out = GenerujKodC(f.input);
    // The vertical file's last byte is C's last column with only its bottom pixel of 8 set, so bit
    // 0 gives 0x01.
    ASSERT_EQ(out.binaryFile.size(), 2u + 9u + 5u + 6u);
    EXPECT_EQ(out.binaryFile[8], 6);
    EXPECT_EQ(out.binaryFile[9], 5); // C starts after A's five column bytes
    EXPECT_EQ(out.binaryFile[11], 0x80);
    EXPECT_EQ(out.binaryFile.back(), 0x01);

    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // With the glyphs in the file, the record's array pointers are 0, and neither descriptors nor
    // bitmap externs are generated.
    EXPECT_TRUE(has(out.source, "    0, // Character descriptor array "));
    EXPECT_TRUE(has(out.source, "    0, // Character bitmap array "));
    EXPECT_TRUE(has(out.source, "    &FontNames[_FakeSans8pt][0], // (Pointer) Font filename saved on SD "
                                "card or 0 (null) otherwise "));
    EXPECT_FALSE(has(out.source, "    { 5,0 },\t\t// A  (65) "));
    EXPECT_FALSE(has(out.header, "extern const uint8_t FakeSans8ptBitmaps[];"));
    // The header ends with the name table extern and an enum holding the font's index.
    const std::vector<std::string> tail(out.header.end() - 7, out.header.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"extern const FONT_INFO FakeSans8pt;",
                                              "extern const char FontNames[][13];", " ", "enum {",
                                              "    _FakeSans8pt,", "};", "#endif /* LX_FONTX_H_ */"}));
    expectGolden(out.companion, "lx_fonts_companion.c");
}

// The file cannot hold a width of 256, or bitmap data beyond 65535 bytes.
TEST(SdCard, RefusesWhatTheFileCannotHold) {
    {
        Fixture f = sdCardFont(GlyphPacking::Horizontal);
        f.input.widths = {256, 6};
        EXPECT_THROW(GenerujKodC(f.input), DotwerkError);
    }
    {
        Fixture f = sdCardFont(GlyphPacking::Horizontal);
        f.strip[0].picture = Picture(8, 65536); // one byte per row: 65536 bytes of bitmap data
        EXPECT_THROW(GenerujKodC(f.input), DotwerkError);
        // A picture 65527 rows high takes one byte per row, and with C's 8 row bytes that makes
        // 65527 + 8 = 65535 bytes, which is accepted.
        f.strip[0].picture = Picture(8, 65535 - 8);
        EXPECT_NO_THROW(GenerujKodC(f.input));
    }
    // The name table holds the file's name as a C string of at most 12 characters.
    for (const char* name : {"Times123456b.bin", "a\"b.bin", "g\xEA\x9C.bin", ""}) {
        Fixture f = sdCardFont(GlyphPacking::Horizontal);
        f.input.binFileName = name;
        EXPECT_THROW(GenerujKodC(f.input), DotwerkError) << name;
    }
}

} // namespace
} // namespace dotwerk
