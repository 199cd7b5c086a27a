// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace dotwerk;
using dotwerk::test::readBytes;
using dotwerk::test::TempFolder;
using dotwerk::test::writeBytes;

namespace {

RgbPicture onePixel(Rgb colour) {
    return RgbPicture(1, 1, colour);
}

// Writes each byte as two upper-case hex digits and a space. item holds those three characters and
// the terminator, and the last space is dropped so an empty input stays empty.
std::string hex(const std::string& bytes) {
    std::string out;
    char item[4];
    for (unsigned char c : bytes) {
        std::snprintf(item, sizeof item, "%02X ", c);
        out += item;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// A picture whose every pixel differs, so that order mistakes show.
RgbPicture gradient(int width, int height) {
    // For the 5 x 3 pictures used here the channels stay below 256: red up to 163, green up to
    // 107, blue up to 202.
    RgbPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, rgb(x * 40 + 3, y * 50 + 7, (x + y) * 17 + 100));
    return p;
}

// Returns the message of a thrown DotwerkError, or a marker text when nothing is thrown, so a
// missing error shows as a failed find; other exception types pass through.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DotwerkError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Rgb565, PackAndUnpackTable) {
    const struct {
        int r, g, b;
        std::uint16_t packed;
    } packs[] = {{255, 128, 7, 0xFC00}, {255, 255, 255, 0xFFFF}, {0, 0, 0, 0x0000},
                 {8, 4, 8, 0x0821},     {7, 3, 7, 0x0000},       {255, 0, 0, 0xF800}};
    // Packing keeps the top 5, 6 and 5 bits. 255,128,7 gives 31<<11 | 32<<5 | 0 = 0xFC00, and
    // 7,3,7 falls to zero in every channel.
    for (const auto& c : packs)
        EXPECT_EQ(packRgb565(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)), c.packed)
            << c.r << "," << c.g << "," << c.b;

    const struct {
        std::uint16_t value;
        Rgb colour;
    } unpacks[] = {{0xFFFF, rgb(248, 252, 248)}, {0x00F8, rgb(0, 28, 192)}, {0xF800, rgb(248, 0, 0)},
                   {0x07E0, rgb(0, 252, 0)},     {0x001F, rgb(0, 0, 248)},  {0x0000, kBlack}};
    // Unpacking only shifts back without filling the low bits, so 0xFFFF gives 248,252,248. 0x00F8
    // has green 7 and blue 24, giving 28 and 192.
    for (const auto& c : unpacks)
        EXPECT_EQ(unpackRgb565(c.value), c.colour) << std::hex << c.value;
}

TEST(RgbFile, RedPixelAs565InBothByteOrders) {
    TempFolder folder;
    const auto little = writeRgbFile(folder.file("red"), onePixel(rgb(255, 0, 0)), RgbFormat::Rgb565,
                                     RgbByteOrder::LittleEndian, "abc");
    EXPECT_EQ(little, folder.file("red.rg5"));
    // Width and height are 16-bit little-endian, then the comment with its zero, then the pixel
    // 0xF800 low byte first.
    EXPECT_EQ(hex(readBytes(little)), "01 00 01 00 61 62 63 00 00 F8");
    auto back = readRgbFile(little);
    EXPECT_EQ(back.comment, "abc");
    EXPECT_EQ(back.picture, RgbPicture(1, 1, rgb(248, 0, 0)));

    // A name that already holds .rg5 is used as it is.
    const auto big = writeRgbFile(folder.file("big.rg5"), onePixel(rgb(255, 0, 0)), RgbFormat::Rgb565,
                                  RgbByteOrder::BigEndian, "abc");
    EXPECT_EQ(hex(readBytes(big)), "01 00 01 00 61 62 63 00 F8 00");
    // The file carries no byte order mark: it is always read low byte first.
    EXPECT_EQ(readRgbFile(big).picture.pixel(0, 0), rgb(0, 28, 192));
}

TEST(RgbFile, RoundTripKeepsWhatTheFormatHolds) {
    TempFolder folder;
    const RgbPicture white(2, 1, kWhite);
    // White does not survive 565 and comes back as 248,252,248; 888 keeps it exactly.
    EXPECT_EQ(
        readRgbFile(writeRgbFile(folder.file("w"), white, RgbFormat::Rgb565, RgbByteOrder::LittleEndian, ""))
            .picture,
        RgbPicture(2, 1, rgb(248, 252, 248)));
    EXPECT_EQ(
        readRgbFile(writeRgbFile(folder.file("w"), white, RgbFormat::Rgb888, RgbByteOrder::LittleEndian, ""))
            .picture,
        white);

    // 888 keeps every pixel exactly, in row order, with a comment of Windows-1250 bytes.
    const RgbPicture picture = gradient(5, 3);
    // Upper-case .RG8 counts as the extension, so the path is kept.
    const auto path = writeRgbFile(folder.file("g.RG8"), picture, RgbFormat::Rgb888, RgbByteOrder::BigEndian,
                                   "za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9");
    EXPECT_EQ(path, folder.file("g.RG8"));
    const auto back = readRgbFile(path);
    EXPECT_EQ(back.picture, picture);
    EXPECT_EQ(back.comment, "za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9");
}

TEST(RgbFile, EmptyCommentStillEndsWithZeroAndEmptyPictureIsJustAHeader) {
    // A black 1 x 1 picture in 888: four size bytes, the zero of the empty comment and three zero
    // pixel bytes.
    EXPECT_EQ(hex(encodeRgbFile(onePixel(kBlack), RgbFormat::Rgb888, RgbByteOrder::LittleEndian, "")),
              "01 00 01 00 00 00 00 00");
    // Width 300 is 0x012C, written 2C 01; a height of zero leaves no pixel bytes after the comment
    // x and its zero.
    EXPECT_EQ(hex(encodeRgbFile(RgbPicture(300, 0), RgbFormat::Rgb565, RgbByteOrder::LittleEndian, "x")),
              "2C 01 00 00 78 00");
    // decodeRgbFile takes the format as an argument and keeps the 300 width of a picture with no
    // rows.
    const auto back =
        decodeRgbFile(encodeRgbFile(RgbPicture(300, 0), RgbFormat::Rgb565, {}, "x"), RgbFormat::Rgb565);
    EXPECT_EQ(back.picture.width(), 300);
    EXPECT_EQ(back.picture.height(), 0);
}

TEST(RgbFile, ExtensionRule) {
    const struct {
        const char* name;
        RgbFormat format;
        const char* result;
    } cases[] = {
        {"pic", RgbFormat::Rgb565, "pic.rg5"},
        {"pic.rg5", RgbFormat::Rgb565, "pic.rg5"},
        {"pic.RG5.bak", RgbFormat::Rgb565, "pic.RG5.bak"},         // anywhere in the name, any case
        {"my.rg5files/pic", RgbFormat::Rgb565, "my.rg5files/pic"}, // even in a folder name
        {"pic.rg8", RgbFormat::Rgb565, "pic.rg8.rg5"},
        {"pic.rg5", RgbFormat::Rgb888, "pic.rg5.rg8"},
        {"pic.bmp", RgbFormat::Rgb888, "pic.bmp.rg8"},
    };
    // A name is left alone when it contains the format's extension anywhere, in any case;
    // otherwise the extension is appended, even after another one.
    for (const auto& c : cases)
        EXPECT_EQ(rgbFileName(c.name, c.format), c.result) << c.name;
}

TEST(RgbFile, DamagedFilesAreRefusedBeforeAllocating) {
    TempFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        // 10 bytes whose header promises 65535 x 65535 pixels: a clear error, not a 12 GB picture.
        {"huge.rg8",
         std::string("\xFF\xFF\xFF\xFF"
                     "abc\0\x01\x02",
                     10),
         "65535 x 65535"},
        {"short.rg5", std::string("\x02\x00\x02\x00\x00\x01\x02\x03\x04\x05\x06", 11), "only 6 bytes"},
        {"nocomment.rg8",
         std::string("\x01\x00\x01\x00"
                     "abc",
                     7),
         "ends inside its comment"},
        {"tiny.rg8", std::string("\x01\x00", 2), "too short"},
        {"empty.rg5", std::string(), "too short"},
    };
    // Each damaged file must be refused with a message naming both the fault and the file. The
    // short one declares 2 x 2 in 565, eight pixel bytes, but after four size bytes and the empty
    // comment's zero only six remain.
    for (const auto& c : cases) {
        writeBytes(folder.file(c.name), c.bytes);
        const std::string message = errorOf([&] { readRgbFile(folder.file(c.name)); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }
    // A missing file and a name with neither extension are refused with their own messages.
    EXPECT_NE(errorOf([&] { readRgbFile(folder.file("missing.rg8")); }).find("Cannot open"),
              std::string::npos);
    EXPECT_NE(errorOf([&] { readRgbFile(folder.file("pic.png")); }).find(".rg8 or .rg5"), std::string::npos);
    // The size check also runs on bytes in memory, where five bytes already promise 65535 x 65535.
    EXPECT_NE(errorOf([&] {
                  decodeRgbFile(std::string("\xFF\xFF\xFF\xFF\0", 5), RgbFormat::Rgb565);
              }).find("65535 x 65535"),
              std::string::npos);
}

TEST(RgbFile, BytesAfterThePixelsAreIgnored) {
    TempFolder folder;
    // The file is 1 x 1 with an empty comment and the pixel 0A 0B 0C; the two EE bytes after it
    // are not read into the picture.
    writeBytes(folder.file("tail.rg8"), std::string("\x01\x00\x01\x00\x00\x0A\x0B\x0C\xEE\xEE", 10));
    EXPECT_EQ(readRgbFile(folder.file("tail.rg8")).picture.pixel(0, 0), rgb(10, 11, 12));
}

TEST(RgbFile, TooLargePictureOrZeroInCommentWritesNothing) {
    TempFolder folder;
    writeBytes(folder.file("old.rg8"), "old");
    EXPECT_NE(errorOf([&] {
                  // Width 65536 does not fit the 16-bit header field, and a zero byte inside the
                  // comment would end it early; both throw.
                  writeRgbFile(folder.file("old.rg8"), RgbPicture(65536, 1), RgbFormat::Rgb888, {}, "");
              }).find("65536 x 1"),
              std::string::npos);
    EXPECT_NE(errorOf([&] {
                  writeRgbFile(folder.file("old.rg8"), onePixel(kBlack), RgbFormat::Rgb888, {},
                               std::string("a\0b", 3));
              }).find("0 byte"),
              std::string::npos);
    // The old content is intact, so both errors come before anything is written.
    EXPECT_EQ(readBytes(folder.file("old.rg8")), "old");
    // The 16-bit height limit applies to the C text only when it carries the size header.
    EXPECT_THROW(buildRgbHeaderText(RgbPicture(1, 70000), RgbFormat::Rgb565, {}, "", true, "empty"),
                 DotwerkError);
    EXPECT_NO_THROW(buildRgbHeaderText(RgbPicture(1, 70000), RgbFormat::Rgb565, {}, "", false, "empty"));
}

TEST(RgbFile, CommentIsTrimmedOfBlanksAndControlCharacters) {
    // Blanks and control characters are stripped from both ends only; the inner space stays.
    EXPECT_EQ(trimRgbComment(" \t\r\n my logo \x01\x1F "), "my logo");
    EXPECT_EQ(trimRgbComment("   "), "");
    EXPECT_EQ(trimRgbComment("\xB3\xF3"
                             "d\xBC"),
              "\xB3\xF3"
              "d\xBC"); // letters above 127 stay
}

TEST(RgbHeaderText, ThreeByThreePictureWithHeader) {
    const auto lines = buildRgbHeaderText(gradient(3, 3), RgbFormat::Rgb888, RgbByteOrder::LittleEndian, "ab",
                                          true, "empty");
    // Seven lines before the data, then the header bytes line, two pixel lines, the closing brace
    // and the count.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].rfind("//", 0), 0u);
    EXPECT_EQ(lines[1], "#include <avr/io.h>");
    EXPECT_EQ(lines[2], "#include <avr/pgmspace.h>");
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[4], "// szerokosc=3   wysokosc=3");
    EXPECT_EQ(lines[5], "extern const uint8_t empty[] PROGMEM;");
    EXPECT_EQ(lines[6], "const uint8_t empty[] PROGMEM = {");
    EXPECT_EQ(lines[7], "0x03,0x00,0x03,0x00,0x61,0x62,0x00, // width ; height ; comment");
    // Eight pixels on the first line run over the end of the first and second rows.
    EXPECT_EQ(lines[8].size(), 24u * 5u);
    EXPECT_EQ(lines[8].substr(0, 15), "0x03,0x07,0x64,");
    // Character 45 starts byte 9 of the pixel data, which is pixel 3. In a 3-wide picture that is
    // (0, 1): rgb(3, 57, 117).
    EXPECT_EQ(lines[8].substr(45, 15), "0x03,0x39,0x75,"); // pixel (0, 1)
    EXPECT_EQ(lines[9], "0x53,0x6B,0xA8,");                // pixel (2, 2)
    EXPECT_EQ(lines[10], "};");
    // 34 bytes: seven header bytes (3, 0, 3, 0, a, b and the zero) plus 27 pixel bytes.
    EXPECT_EQ(lines[11], "// ilo\x9C\xE6 bajt\xF3w: 34");
}

TEST(RgbHeaderText, HeaderItemsAndCount) {
    const RgbPicture red(1, 1, rgb(255, 0, 0));
    const struct {
        RgbByteOrder order;
        const char* comment;
        bool withHeader;
        const char* header;
        const char* pixels;
        int count;
    } cases[] = {
        {RgbByteOrder::LittleEndian, "abc", true, "0x01,0x00,0x01,0x00,0x61,0x62,0x63,0x00,", "0x00,0xF8,",
         10},
        {RgbByteOrder::BigEndian, "", true, "0x01,0x00,0x01,0x00,0x00,", "0xF8,0x00,", 7},
        {RgbByteOrder::LittleEndian, "abc", false, nullptr, "0x00,0xF8,", 2},
    };
    for (const auto& c : cases) {
        const auto lines =
            buildRgbHeaderText(red, RgbFormat::Rgb565, c.order, c.comment, c.withHeader, "empty");
        std::size_t i = 7;
        if (c.header) {
            EXPECT_EQ(lines[i++], std::string(c.header) + " // width ; height ; comment");
        }
        ASSERT_EQ(lines.size(), i + 3);
        EXPECT_EQ(lines[i], c.pixels);
        // Counts: 4 + 4 + 2 = 10 with comment abc, 4 + 1 + 2 = 7 with an empty one, and only the
        // two pixel bytes without the header.
        EXPECT_EQ(lines.back(), "// ilo\x9C\xE6 bajt\xF3w: " + std::to_string(c.count));
    }
    // A picture without pixels has no pixel lines.
    const auto none = buildRgbHeaderText(RgbPicture(4, 0), RgbFormat::Rgb565, {}, "", false, "empty");
    // With zero height the brace follows the opening at once.
    EXPECT_EQ(none[7], "};");
    EXPECT_EQ(none.back(), "// ilo\x9C\xE6 bajt\xF3w: 0");
}

TEST(RgbHeaderText, ArrayName) {
    const struct {
        const char* name;
        const char* array;
    } cases[] = {{"empty", "empty"},          {"/home/u/pics/logo.small.rg5", "logo"},
                 {"  my pic .rg5", "my pic"}, {"C:\\dir\\splash.bmp", "splash"},
                 {"dir.v2/name", "name"},     {"plain  ", "plain"}};
    // The name is the last path part, after / or \, up to its first dot and trimmed of blanks; a
    // dot in a folder name is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(rgbArrayName(c.name), c.array) << c.name;
}

// The C text compiles as firmware code and holds exactly the bytes of the data file.
TEST(RgbHeaderText, CompilesAndHoldsTheDataFileBytes) {
    TempFolder folder;
    const RgbPicture picture = gradient(5, 3);
    for (const auto order : {RgbByteOrder::LittleEndian, RgbByteOrder::BigEndian}) {
        // The name passed is a path with an extension, yet the array is called logo, as main.c
        // expects.
        const auto lines = buildRgbHeaderText(picture, RgbFormat::Rgb565, order, "hi", true, "dir/logo.c");
        // The lines are joined with CRLF and included by a host C program that prints every byte
        // of the array; its output must equal the data file encoding.
        writeBytes(folder.file("logo.c"), joinCrlf(lines));
        writeBytes(folder.file("main.c"), "#include <stdio.h>\n#include \"logo.c\"\n"
                                          "int main(void) {\n"
                                          "    for (unsigned i = 0; i < sizeof logo; ++i)\n"
                                          "        putchar(pgm_read_byte(&logo[i]));\n"
                                          "    return 0;\n}\n");
        const std::string exe = folder.file("dump").string();
        const auto compiled = test::compileHostC({folder.file("main.c").string()}, exe);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
        const auto run = test::runProgram(exe, {});
        EXPECT_EQ(run.out, encodeRgbFile(picture, RgbFormat::Rgb565, order, "hi"));

        const auto avr = test::compileAvrC({folder.file("logo.c").string()}, folder.path().string());
        // An exit code of -2 from the AVR compile is not checked; any other result must be zero.
        if (avr.exitCode != -2) {
            EXPECT_EQ(avr.exitCode, 0) << avr.err;
        }
    }
}
