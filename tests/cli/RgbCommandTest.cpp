// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbFormat.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace dotwerk;
using dotwerk::test::readBytes;
using dotwerk::test::runCli;
using dotwerk::test::TempFolder;
using dotwerk::test::writeBytes;

namespace {

// A picture with distinct pixels, saved losslessly so that the command sees exactly these colours.
RgbPicture sample(int width, int height) {
    // Each pixel gets its own colour from its position, so a misplaced, dropped or swapped pixel
    // changes the compared bytes; at 8 by 6 red runs 0..210 and green 255..55.
    RgbPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, rgb(x * 30, 255 - y * 40, (x * 7 + y * 13) & 0xFF));
    return p;
}

std::string savedPng(const TempFolder& folder, const RgbPicture& picture,
                     const std::string& name = "in.png") {
    const std::string path = folder.file(name).string();
    // EXPECT rather than ASSERT: a failed save is reported, the path is still returned, and the
    // command's own error then shows up in the caller's checks.
    EXPECT_TRUE(toQImage(picture).save(QString::fromStdString(path), "PNG"));
    return path;
}

} // namespace

TEST(RgbCommand, DataFileWithZoomAndFit) {
    TempFolder folder;
    const RgbPicture picture = sample(8, 6);
    const std::string input = savedPng(folder, picture);

    // Zoom only: taken as it is after scaling; 565 little endian; the comment is trimmed.
    auto r = runCli({"rgb", input, "--zoom", "50", "--format", "565", "--comment", "  logo \t", "-o",
                     folder.file("half").string()});
    // The command added ".rg5" to the bare name "half", which is why the file is read back under
    // that name.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbPicture half = picture;
    // The expected bytes come from the same scaler and encoder the command uses, at 50% of 8x6,
    // that is 4x3; the comment "  logo \t" is expected as "logo".
    stretchPicture(half, 4, 3);
    EXPECT_EQ(readBytes(folder.file("half.rg5")),
              encodeRgbFile(half, RgbFormat::Rgb565, RgbByteOrder::LittleEndian, "logo"));

    // Zoom, then fit to the LCD size; 888; a name that holds ".rg8" is kept.
    r = runCli({"rgb", input, "--zoom", "50", "--size", "5x2", "-o", folder.file("fit.rg8.data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbPicture fit = half;
    // Fitting starts from the zoomed 4x3 picture, not the 8x6 original: zoom is applied first,
    // then --size stretches to 5x2 with no kept aspect.
    stretchPicture(fit, 5, 2);
    EXPECT_EQ(readBytes(folder.file("fit.rg8.data")),
              encodeRgbFile(fit, RgbFormat::Rgb888, RgbByteOrder::LittleEndian, ""));

    // A JPEG named .jpeg is read like .jpg.
    ASSERT_TRUE(toQImage(picture).save(QString::fromStdString(folder.file("in.jpeg").string()), "JPG"));
    r = runCli({"rgb", folder.file("in.jpeg").string(), "--size", "3x3", "--format", "565", "--big-endian",
                "-o", folder.file("j").string()});
    // JPEG is lossy, so only the length is checked: 4 bytes of width and height, 1 for the empty
    // comment's closing NUL, then 9 pixels of 2 bytes each at 565.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(folder.file("j.rg5")).size(), 5u + 9u * 2u);
}

TEST(RgbCommand, ReadsBitmapsAndIconsExactly) {
    TempFolder folder;
    const RgbPicture picture = sample(16, 16);
    // Both formats store these pixels losslessly, so the data file must equal the encoding of the
    // original picture at the default 888 little-endian format.
    for (const char* format : {"BMP", "ICO"}) {
        const std::string input = folder.file(std::string("in.") + format).string();
        ASSERT_TRUE(toQImage(picture).save(QString::fromStdString(input), format)) << format;
        const auto r = runCli({"rgb", input, "-o", folder.file(format).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readBytes(folder.file(std::string(format) + ".rg8")),
                  encodeRgbFile(picture, RgbFormat::Rgb888, RgbByteOrder::LittleEndian, ""))
            << format;
    }
}

TEST(RgbCommand, CTextToStdoutOrFile) {
    TempFolder folder;
    const RgbPicture picture = sample(3, 3);
    const std::string input = savedPng(folder, picture);

    // Without -o the C text goes to stdout, and its lines are expected to end in CRLF.
    auto r = runCli({"rgb", input, "--c", "--format", "565", "--big-endian", "--comment", "ab"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Without --name the array is named after the input file.
    EXPECT_EQ(r.out, joinCrlf(buildRgbHeaderText(picture, RgbFormat::Rgb565, RgbByteOrder::BigEndian, "ab",
                                                 true, input)));

    r = runCli(
        {"rgb", input, "--c", "--no-header", "--name", "art/splash.png", "-o", folder.file("s.h").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = splitLines(readBytes(folder.file("s.h")));
    // The array name comes from --name with its folder and extension dropped, and the extern
    // declaration comes before the definition.
    EXPECT_EQ(lines[5], "extern const uint8_t splash[] PROGMEM;");
    EXPECT_EQ(lines[6], "const uint8_t splash[] PROGMEM = {");
    // The closing line gives 27, the 3x3 picture's size at the default 888: 9 pixels of 3 bytes.
    EXPECT_EQ(lines.back(), "// ilo\x9C\xE6 bajt\xF3w: 27");
}

// AVR GCC refuses one object over 32,767 bytes: a C array that large says so on stderr and in the text,
// names the binary output as the way out, and is still written (exit 0).
TEST(AssetCommands, ACArrayTooLargeForAvrWarnsOnStderrAndInTheText) {
    TempFolder folder;
    const std::string input = savedPng(folder, sample(4, 4));
    const struct {
        std::vector<std::string> args;
        const char* bytes;
        const char* wayOut;
    } cases[] = {
        {{"rgb", input, "--c", "--size", "320x240", "--format", "565"}, "153605", "the data file"},
        {{"mono", input, "--size", "512x512", "--no-header"}, "32768", "a binary file"},
    };
    // The sizes follow from the output: 320x240 at 565 is 153,600 pixel bytes plus the 5-byte
    // header, 153,605; a 512x512 mono picture is 512*512/8, 32,768 bytes, one over the limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const auto r = runCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string warning = "The C array takes " + std::string(c.bytes) + " bytes";
        EXPECT_NE(r.err.find("dotwerk-cli " + c.args[0] + ": warning: " + warning), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.wayOut), std::string::npos) << r.err;
        // The warning must also stand inside the generated text, which goes to stdout because no
        // -o is given.
        EXPECT_NE(r.out.find("// WARNING: " + warning), std::string::npos);
    }
    // Under the limit (32,256 bytes): no warning.
    const auto r = runCli({"mono", input, "--size", "512x504", "--no-header"});
    // 512x504 gives 512*504/8 = 32,256 bytes, under 32,767, so stderr must hold no warning at all.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

TEST(RgbCommand, ReadBackWritesPngAndPrintsComment) {
    TempFolder folder;
    // A 1x1 picture: width and height as 16-bit little-endian values, the comment "abc" ended by
    // its NUL, then one pixel 0xF800 whose 5 red bits (31) widen to 248.
    writeBytes(folder.file("red.rg5"), std::string("\x01\x00\x01\x00"
                                                   "abc\0\x00\xF8",
                                                   10));
    const auto r =
        runCli({"rgb-read", folder.file("red.rg5").string(), "-o", folder.file("red.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The stored comment is printed on stdout followed by a newline.
    EXPECT_EQ(r.out, "abc\n");
    EXPECT_EQ(fromQImage(QImage(QString::fromStdString(folder.file("red.png").string()))),
              RgbPicture(1, 1, rgb(248, 0, 0)));

    // A Windows-1250 comment comes out as the terminal's text.
    writeBytes(folder.file("pl.rg8"), std::string("\x00\x00\x00\x00"
                                                  "\xB3\xF3"
                                                  "d\x9F\0",
                                                  9));
    // A 0x0 picture holding only a comment: its bytes must come out converted, not copied.
    EXPECT_EQ(runCli({"rgb-read", folder.file("pl.rg8").string()}).out, "\xC5\x82\xC3\xB3"
                                                                        "d\xC5\xBA\n");
}

TEST(RgbCommand, DamagedDataFileFailsAtOnce) {
    TempFolder folder;
    // The header claims 65535x65535, far more pixels than the file holds; the error names that
    // size for the rgb command below.
    writeBytes(folder.file("huge.rg8"), std::string("\xFF\xFF\xFF\xFF"
                                                    "abc\0\x01\x02",
                                                    10));
    // A 4x4 picture at 565 needs 32 pixel bytes after the empty comment's NUL, but only 3 follow.
    writeBytes(folder.file("cut.rg5"), std::string("\x04\x00\x04\x00\0\x01\x02\x03", 8));
    for (const char* name : {"huge.rg8", "cut.rg5"}) {
        const auto r = runCli({"rgb-read", folder.file(name).string(), "-o", folder.file("x.png").string()});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
        // A damaged input must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(folder.file("x.png")));
    }
    // The same file as converter input fails the same way.
    const auto r = runCli({"rgb", folder.file("huge.rg8").string(), "-o", folder.file("y").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("65535 x 65535"), std::string::npos) << r.err;
}

// Exit code 2 marks bad usage (missing -o, bad option values, option combinations), 1 an input
// that cannot be read.
TEST(RgbCommand, BadInputAndUsage) {
    TempFolder folder;
    const std::string input = savedPng(folder, sample(2, 2));
    // Only the first bytes of a TIFF: the command refuses the format and names the data files it
    // reads besides pictures.
    writeBytes(folder.file("pic.tiff"), "II*\0");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"rgb", folder.file("pic.tiff").string(), "-o", folder.file("o").string()},
         1,
         ".rg8 and .rg5 files"},
        {{"rgb", folder.file("none.png").string(), "-o", folder.file("o").string()}, 1, "none.png"},
        {{"rgb", input}, 2, "needs -o"},
        {{"rgb", input, "--format", "666", "-o", "x"}, 2, "888 or 565"},
        {{"rgb", input, "--zoom", "0", "-o", "x"}, 2, "--zoom"},
        {{"rgb", input, "--size", "0x5", "-o", "x"}, 2, "--size"},
        {{"rgb", input, "--no-header", "-o", "x"}, 2, "go with --c"},
        {{"rgb", input, "--c", "--name", " .h"}, 2, "no array name"},
        {{"rgb-read", input}, 1, ".rg8 or .rg5"},
        {{"rgb-read"}, 2, "exactly one"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    for (const char* command : {"rgb", "rgb-read"}) {
        // --help on each command prints the usage on stdout and exits 0, unlike usage errors.
        const auto r = runCli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find("Usage: dotwerk-cli"), std::string::npos);
    }
}
