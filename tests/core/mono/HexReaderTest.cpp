// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/HexReader.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/Packing.h"
#include "core/mono/WorkingPicture.h"
#include "core/shell/Text.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace dotwerk;

namespace {

// Pictures are filled with kUntouched before each read, so a pixel the reader never reached can be
// told apart from one it painted with the background colour kBlack.
constexpr Rgb kInk = 0x00FFFF;
constexpr Rgb kUntouched = 0x123456;

// The set pixels of the picture as "x,y" pairs, for readable failures.
std::vector<std::pair<int, int>> inked(const Picture& p) {
    // Collects pixels row by row, y outer and x inner, so every expected list below must be sorted
    // by y first and then by x.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixel(x, y) == kInk) out.emplace_back(x, y);
    return out;
}

// Formats bytes like the body of a C table: "0xHH," for each byte and a CRLF plus tab after every
// 16th. The 8-character buffer holds the 5 characters of one item and its terminator.
std::string tableBody(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char item[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%02X,", bytes[i]);
        text += item;
        // The round trips below pack 60 or 72 bytes, neither a multiple of 16, so their text ends
        // on a comma and not on a line break.
        if (i % 16 == 15) text += "\r\n\t";
    }
    return text;
}

} // namespace

// Horizontal reads each byte as 8 pixels of a row, with bit 7 leftmost, so 0x01 lands at (7, 1).
// Vertical reads each byte as a column of 8 rows, with bit 0 on top. After width bytes it moves
// down a page, so the third byte at width 2 fills x 0, rows 8 to 15. As the inked lists show, some
// error cases keep the pixels painted before the fault and others paint nothing.
TEST(HexReader, CaseTable) {
    using P = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        const char* text;
        int width;
        HexOrientation orientation;
        bool error;
        P inked;
    } cases[] = {
        {"horizontal rows", "0x80,0x01", 8, HexOrientation::Horizontal, false, {{0, 0}, {7, 1}}},
        {"vertical pages",
         "0x01,0x80,0xFF",
         2,
         HexOrientation::Vertical,
         false,
         {{0, 0}, {1, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15}}},
        {"only the low byte counts",
         "0x1FF",
         8,
         HexOrientation::Horizontal,
         false,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"blanks, tabs and a trailing comma",
         " 0x80 ,\t0x01 ,",
         8,
         HexOrientation::Horizontal,
         false,
         {{0, 0}, {7, 1}}},
        {"upper-case X is an error", "0x80,0X1F", 8, HexOrientation::Horizontal, true, {{0, 0}}},
        {"decimal is an error", "31", 8, HexOrientation::Horizontal, true, {}},
        {"a final line break is an error", "0x80,\r\n", 8, HexOrientation::Horizontal, true, {{0, 0}}},
        {"closing brace is an error", "0x80\r\n};", 8, HexOrientation::Horizontal, true, {}},
        {"all 32 bits set is an error", "0xFFFFFFFF", 8, HexOrientation::Horizontal, true, {}},
        {"more than 32 bits is an error", "0x100000000", 8, HexOrientation::Horizontal, true, {}},
        {"anything before the x is ignored",
         "{\r\n0x80,/*a*/0x01",
         8,
         HexOrientation::Horizontal,
         false,
         {{0, 0}, {7, 1}}},
        {"the res line fails", "\t// res: 8x2   - 2 bytes\r\n0x80", 8, HexOrientation::Horizontal, true, {}},
    };
    // The 8x16 picture holds the two vertical pages of the second case.
    for (const auto& c : cases) {
        Picture p(8, 16, kUntouched);
        const auto result = readHexTable(c.text, c.width, c.orientation, p, kInk, kBlack);
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(inked(p), c.inked) << c.name;
    }
}

// The returned text drops blanks and tabs but keeps every comma, the trailing one included. Only
// the picture's first 8 columns and the two rows that the two bytes cover are reached.
TEST(HexReader, TextLosesBlanksAndUnreachedPixelsKeepTheirColours) {
    Picture p(16, 4, kUntouched);
    const auto result = readHexTable("0x80, 0x01\t,", 8, HexOrientation::Horizontal, p, kInk, kBlack);
    EXPECT_EQ(result.text, "0x80,0x01,");
    EXPECT_EQ(p.pixel(1, 0), kBlack);     // a 0 bit paints background
    EXPECT_EQ(p.pixel(8, 0), kUntouched); // beyond the width of 8: never reached
    EXPECT_EQ(p.pixel(0, 2), kUntouched); // below the data
}

// The second read runs over an already painted picture. Every reached pixel is repainted with ink
// or with the background, so the earlier content cannot leak into the result.
TEST(HexReader, SameTextTwiceGivesTheSamePicture) {
    const std::string text = "0x12,0x34,0x56,0x78,0x9A,0xBC,0xDE,0xF0,0x0F";
    Picture p(24, 8, kUntouched);
    readHexTable(text, 24, HexOrientation::Vertical, p, kInk, kBlack);
    const Picture first = p;
    readHexTable(text, 24, HexOrientation::Vertical, p, kInk, kBlack);
    EXPECT_EQ(p, first);
}

// With width 1, each of the 20,000 bytes is a one-pixel row that takes only bit 7. Rows past the
// second fall outside the 2x2 picture and are passed over without error. A width of 0 is also
// accepted without error.
TEST(HexReader, HugeTablesOnTinyPicturesAreSkippedNotOverflowed) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "0xFF,";
    Picture p(2, 2, kUntouched);
    EXPECT_FALSE(readHexTable(text, 1, HexOrientation::Horizontal, p, kInk, kBlack).error);
    EXPECT_EQ(inked(p), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_FALSE(readHexTable(text, 0, HexOrientation::Vertical, p, kInk, kBlack).error);
}

// The packing orientation is paired with the reading that uses the same bit order. R2L puts bit 7
// leftmost, as Horizontal does, and T2B puts bit 0 on top, as Vertical does. The height of 20
// gives the vertical packing padding rows 20 to 23, which lie outside the 24x20 picture.
TEST(HexReader, ReadsBackWhatPackingWrote) {
    BitImage image(24, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, (x * 7 + y * 3) % 5 == 0);
    const struct {
        ByteOrientation packed;
        HexOrientation read;
    } pairs[] = {{ByteOrientation::R2L, HexOrientation::Horizontal},
                 {ByteOrientation::T2B, HexOrientation::Vertical}};
    for (const auto& pair : pairs) {
        const auto bytes = packPicture(image.view(), pair.packed, false);
        Picture p(24, 20, kUntouched);
        const auto result = readHexTable(tableBody(bytes), 24, pair.read, p, kInk, kBlack);
        EXPECT_FALSE(result.error);
        BitImage back(24, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                back.setPixel(x, y, p.pixel(x, y) == kInk);
        EXPECT_EQ(back, image) << int(pair.packed);
    }
}

// hexTableBody returns text of exactly the pasted length, so offsets in the body are also offsets
// in the pasted text. bytesRead counts the bytes accepted before an error, which is 1 for the
// table with "zz".
TEST(HexTableBody, WholeDeclarationsReadLikeTheirBodyAndOffsetsHold) {
    const struct {
        const char* pasted;
        int bytes;
        bool error;
    } cases[] = {
        {"const uint8_t logo[] PROGMEM = { 0x01, 0x02 };", 2, false},
        {"/* a { brace } */ x[] = {\r\n 0x01, // one\r\n 0x02, /* two */ 0x03,\r\n};\r\n", 3, false},
        {"0x01, 0x02\r\n", 2, false},
        {"0x01, 0x02 };", 2, false},
        {"0x01, 0x02;", 2, false},
        {"{ 0x01, zz, 0x02 }", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        const std::string body = hexTableBody(c.pasted);
        ASSERT_EQ(body.size(), std::string(c.pasted).size());
        Picture picture(8, 8, kBlack);
        const auto result = readHexTable(body, 8, HexOrientation::Horizontal, picture, kWhite, kBlack);
        EXPECT_EQ(result.bytesRead, c.bytes);
        EXPECT_EQ(result.error, c.error);
    }
    // The bad token is found in the text as pasted.
    const std::string pasted = "0x01,\n  0xG2 ,0x03";
    Picture picture(8, 8, kBlack);
    const auto result = readHexTable(hexTableBody(pasted), 8, HexOrientation::Horizontal, picture, kWhite, kBlack);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(pasted.substr(result.errorOffset, result.errorLength), "0xG2");
    EXPECT_EQ(result.errorToken, "0xG2");
}

// Here readHexTable is given the ByteOrientation itself, which makes all four packings round-trip,
// B2T and L2R included.
TEST(HexReader, ReadsBackWhatPackingWroteInEveryOrientation) {
    BitImage image(24, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, (x * 5 + y * 3) % 7 < 2);
    for (auto o : {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L}) {
        Picture p(24, 20, kUntouched);
        EXPECT_FALSE(readHexTable(tableBody(packPicture(image.view(), o, false)), 24, o, p, kInk, kBlack).error);
        BitImage back(24, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) back.setPixel(x, y, p.pixel(x, y) == kInk);
        EXPECT_EQ(back, image) << byteOrientationName(o);
    }
}

// Each case builds the C table text from buildMonoOutput, reads it back through hexTableBody and
// readHexBytes, and needs exactly the bytes that were written. readOwnHeaderTable must then
// recover the width, the height, the compression flag and the bits from the five header bytes,
// given the height 21.
TEST(HexReader, OurOwnHeaderGivesTheSizeAndIsNotDrawn) {
    BitImage image(30, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 30; ++x) image.setPixel(x, y, x < 6 || (x + y) % 9 == 0);
    for (auto o : {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L})
        for (bool rle : {false, true}) {
            SCOPED_TRACE(std::string(byteOrientationName(o)) + (rle ? " RLE" : ""));
            MonoOutputSettings settings;
            settings.orientation = o;
            settings.rle = rle;
            settings.widthText = "30";
            settings.heightText = "21";
            const auto written = buildMonoOutput(image.view(), settings).bytes;
            const HexBytes read = readHexBytes(hexTableBody(joinCrlf(cTableLines(buildMonoOutput(image.view(), settings), settings))));
            ASSERT_EQ(read.bytes, written);
            const auto table = readOwnHeaderTable(read.bytes, o, 21);
            ASSERT_TRUE(table);
            EXPECT_EQ(table->width, 30);
            EXPECT_EQ(table->height, 21);
            EXPECT_EQ(table->compressed, rle);
            EXPECT_EQ(table->picture, image);
        }
    // Without the tab's height a compressed table gives whole pages.
    MonoOutputSettings settings;
    settings.rle = true;
    settings.widthText = "30";
    settings.heightText = "21";
    const auto table = readOwnHeaderTable(buildMonoOutput(image.view(), settings).bytes, ByteOrientation::T2B, 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->height, 24);
    // Bytes whose first five only look like a header are drawn as they are.
    EXPECT_FALSE(readOwnHeaderTable({0x00, 0x08, 0x00, 0x08, 0x00, 1, 2, 3}, ByteOrientation::T2B, 8));
    // A compressed kind byte, with a field of 9, over only 8 bytes in all.
    EXPECT_FALSE(readOwnHeaderTable({0x01, 0x09, 0x00, 0x08, 0x00, 1, 2, 3}, ByteOrientation::T2B, 8));
    // Two bytes, which is fewer than the five of a header.
    EXPECT_FALSE(readOwnHeaderTable({0x80, 0x01}, ByteOrientation::R2L, 8));
}
