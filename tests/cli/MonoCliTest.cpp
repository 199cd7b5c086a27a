// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbFormat.h"
#include "core/shell/Picture.h"
#include "core/shell/Text.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace dotwerk;
using test::runCli;

namespace {

// A light disc and a light corner block on black, with a blue patch that the default level keeps black.
Picture samplePicture(int w, int h) {
    Picture p(w, h, kBlack);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            if (dx * dx + dy * dy < (h / 3) * (h / 3)) p.setPixel(x, y, rgb(200, 200, 200));
            if (x < w / 5 && y < h / 6) p.setPixel(x, y, kWhite);
            if (x > w - w / 6 && y > h - h / 6)
                p.setPixel(x, y, rgb(0, 0, 255)); // blue is darker than the level
        }
    return p;
}

struct MonoCli : ::testing::Test {
    test::TempFolder folder;
    std::string input = folder.file("in.png").string();
    void SetUp() override { savePicturePng(samplePicture(1024, 768), QString::fromStdString(input)); }
    std::string path(const char* name) const { return folder.file(name).string(); }
};

// The data lines of a C table (after the res line and the header line, when present).
std::string tableData(const std::string& cText) {
    std::string data;
    for (const auto& line : splitLines(cText))
        if (line.rfind("\t0x", 0) == 0 && line.find("header") == std::string::npos) data += line + "\r\n";
    return data;
}

} // namespace

TEST_F(MonoCli, CTextBinaryAndBmpOfA128x64Picture) {
    const auto c = runCli({"mono", input, "--size", "128x64", "-o", path("p.c")});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const auto lines = splitLines(test::readBytes(path("p.c")));
    ASSERT_EQ(lines.size(), 10u + 64 + 2);
    // Declared extern first, so that the table links from other files when compiled as C++ too.
    EXPECT_EQ(lines[6], "extern const uint8_t picture[] PROGMEM;");
    EXPECT_EQ(lines[8], "\t// res: 128x64   - 1029 bytes");
    EXPECT_EQ(lines[9], "\t0x00,0x40,0x00,0x80,0x00,  // header included");

    ASSERT_EQ(runCli({"mono", input, "--size", "128x64", "--format", "bin", "-o", path("p.bin")}).exitCode,
              0);
    const auto bin = test::readBytes(path("p.bin"));
    ASSERT_EQ(bin.size(), 1029u);
    EXPECT_EQ(bin.substr(0, 5), std::string("\x00\x40\x00\x80\x00", 5));
    // Page 0, column 0 holds the white corner block (rows 0 to 9): all eight bits set.
    EXPECT_EQ(std::uint8_t(bin[5]), 0xFF);
    // The blue patch at the bottom right stays black at the default level.
    EXPECT_EQ(std::uint8_t(bin.back()), 0x00);

    ASSERT_EQ(runCli({"mono", input, "--size", "128x64", "--format", "bmp", "-o", path("p.bmp")}).exitCode,
              0);
    const Picture bmp = loadPictureFile(QString::fromStdString(path("p.bmp")));
    ASSERT_EQ(bmp.width(), 128);
    ASSERT_EQ(bmp.height(), 64);
    EXPECT_EQ(bmp.pixel(0, 0), rgb(255, 255, 0));   // top band ink
    EXPECT_EQ(bmp.pixel(64, 32), rgb(0, 255, 255)); // ink
    EXPECT_EQ(bmp.pixel(127, 0), kBlack);
    // Every pixel is in a display colour, and the inked ones are exactly the 1 bits of the packed data.
    int inked = 0, ones = 0;
    for (const Rgb p : bmp.pixels()) {
        EXPECT_TRUE(p == kBlack || p == rgb(0, 255, 255) || p == rgb(255, 255, 0)) << std::hex << p;
        inked += p != kBlack;
    }
    for (std::size_t i = 5; i < bin.size(); ++i)
        ones += __builtin_popcount(std::uint8_t(bin[i]));
    EXPECT_EQ(inked, ones);
}

TEST_F(MonoCli, WhiteBackgroundInvertsTheBytesAndInvertedRestoresThem) {
    const auto normal = runCli({"mono", input, "--size", "64x32", "--no-header", "--format", "bin"});
    const auto white =
        runCli({"mono", input, "--size", "64x32", "--no-header", "--format", "bin", "--white-background"});
    const auto both = runCli({"mono", input, "--size", "64x32", "--no-header", "--format", "bin",
                              "--white-background", "--inverted"});
    ASSERT_EQ(normal.out.size(), 256u);
    ASSERT_EQ(white.out.size(), 256u);
    for (std::size_t i = 0; i < normal.out.size(); ++i)
        EXPECT_EQ(char(~normal.out[i]), white.out[i]) << i;
    EXPECT_EQ(both.out, normal.out);
}

TEST_F(MonoCli, RleLevelNameAndOrientation) {
    const auto c =
        runCli({"mono", input, "--size", "128x64", "--rle", "--name", "logo", "--level", "0x000101"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const auto lines = splitLines(c.out);
    EXPECT_EQ(lines[6], "extern const uint8_t logo[] PROGMEM;");
    EXPECT_EQ(lines[7], "const uint8_t logo[] PROGMEM = { ");
    EXPECT_NE(lines[8].find("  (RLE compressed)   space saved: ~  "), std::string::npos) << lines[8];
    EXPECT_EQ(lines[9].substr(0, 6), "\t0x01,");
    EXPECT_EQ(c.err, ""); // RLE pays here: no warning

    // Pairs of equal bytes, as fine dithering gives them: RLE writes each pair as three bytes. Said on
    // stderr, and the table is still written.
    Picture pairs(64, 32, kBlack);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x / 2 + y) % 2) pairs.setPixel(x, y, kWhite);
    savePicturePng(pairs, QString::fromStdString(path("grey.png")));
    const auto grey = runCli({"mono", path("grey.png"), "--rle", "-o", path("grey.c")});
    EXPECT_EQ(grey.exitCode, 0) << grey.err;
    EXPECT_NE(grey.err.find("warning: RLE makes the data larger"), std::string::npos) << grey.err;
    EXPECT_TRUE(std::filesystem::exists(path("grey.c")));
    // At the darkest level the blue patch turns into ink as well.
    const auto low = runCli({"mono", input, "--size", "128x64", "--format", "bin", "--level", "0x000101"});
    EXPECT_EQ(std::uint8_t(low.out.back()), 0xFF);
    const auto l2r = runCli({"mono", input, "--size", "128x64", "--format", "bin", "--orientation", "L2R"});
    EXPECT_EQ(l2r.out.size(), 1029u);
    EXPECT_NE(l2r.out, low.out);
}

// A name that cannot name the C array is refused with the character, not written into the text.
TEST_F(MonoCli, TableAndArrayNamesThatCannotNameACArrayAreRefused) {
    for (const auto& args : {std::vector<std::string>{"mono", input, "--size", "16x8", "--name", "picture\xC4\x87"},
                             std::vector<std::string>{"rgb", input, "--size", "4x4", "--c", "--name", "picture\xC4\x87"}}) {
        const auto c = runCli(args);
        EXPECT_NE(c.exitCode, 0) << args[0];
        EXPECT_TRUE(c.out.empty()) << args[0];
        EXPECT_NE(c.err.find("\xE2\x80\x9E\xC4\x87\xE2\x80\x9D"), std::string::npos) << c.err;
    }
}

TEST_F(MonoCli, InkGoesByBrightnessAndTransparentPixelsArePaper) {
    // A blue logo with a white "AVR" block and transparent corners (holding black under them, as
    // many files do): the text stays, the blue goes dark, the corners are the paper around it.
    QImage logo(32, 16, QImage::Format_ARGB32);
    logo.fill(qRgba(0, 0, 255, 255));
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 24; ++x) logo.setPixel(x, y, qRgba(255, 255, 255, 255));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 15), QPoint(31, 15)})
        logo.setPixel(corner, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(logo.save(QString::fromStdString(path("logo.png"))));
    const auto r = runCli({"mono", path("logo.png"), "--format", "bmp", "-o", path("logo.bmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture out = loadPictureFile(QString::fromStdString(path("logo.bmp")));
    EXPECT_NE(out.pixel(12, 8), kBlack) << "the white text is ink";
    EXPECT_EQ(out.pixel(4, 8), kBlack) << "the blue field is dark";
    EXPECT_NE(out.pixel(0, 0), kBlack) << "a transparent corner is paper, not a black pixel";
    EXPECT_NE(out.pixel(31, 15), kBlack);
}

TEST_F(MonoCli, TheGraphicsTabsOwnTwoColourBmpKeepsBothHalves) {
    // What the tab saves as "BMP file" for a full picture on a two-colour display: yellow rows
    // 0-15, cyan rows 16-31. Read back, every pixel is ink again.
    Picture tab(32, 32, rgb(0, 255, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) tab.setPixel(x, y, rgb(255, 255, 0));
    savePictureBmp(tab, QString::fromStdString(path("tab.bmp")));
    const auto r = runCli({"mono", path("tab.bmp"), "--no-header", "--format", "bin"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(128, '\xFF'));
}

TEST_F(MonoCli, HexDrawsWhatMonoWroteAndMonoReadsItBack) {
    for (const auto& [packing, reading] : {std::pair{"R2L", "horizontal"}, std::pair{"T2B", "vertical"}}) {
        const auto c = runCli({"mono", input, "--size", "40x24", "--no-header", "--orientation", packing});
        ASSERT_EQ(c.exitCode, 0) << c.err;
        // Without the final line break the table body converts cleanly.
        std::string body = tableData(c.out);
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.pop_back();
        const auto hex = runCli(
            {"hex", "-", "--width", "40", "--height", "24", "--orientation", reading, "-o", path("back.png")},
            body);
        ASSERT_EQ(hex.exitCode, 0) << hex.err;
        const auto again = runCli({"mono", path("back.png"), "--no-header", "--orientation", packing});
        EXPECT_EQ(tableData(again.out), tableData(c.out)) << packing;
    }
}

TEST_F(MonoCli, HexBadTokenWritesThePictureUpToItAndFails) {
    test::writeBytes(path("t.txt"), "0xFF,0x80,0X1F,0xFF");
    const auto r = runCli({"hex", path("t.txt"), "--width", "8", "--height", "4", "-o", path("t.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("value 3"), std::string::npos) << r.err;
    const Picture p = loadPictureFile(QString::fromStdString(path("t.png")));
    EXPECT_EQ(p.pixel(7, 0), kWhite);
    EXPECT_EQ(p.pixel(0, 1), kWhite);
    EXPECT_EQ(p.pixel(1, 1), kBlack);
    EXPECT_EQ(p.pixel(0, 2), kBlack); // the value after the bad token is not drawn
}

TEST_F(MonoCli, HelpUsageAndRefusedSizes) {
    for (const char* command : {"mono", "hex"}) {
        const auto help = runCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("Usage: dotwerk-cli "), std::string::npos);
    }
    EXPECT_EQ(runCli({"mono", input, "--orientation", "up"}).exitCode, 2);
    EXPECT_EQ(runCli({"mono", input, "--format", "gif"}).exitCode, 2);
    EXPECT_EQ(runCli({"mono", input, "--level", "0x1000000"}).exitCode, 2);
    EXPECT_EQ(runCli({"mono"}).exitCode, 2);
    EXPECT_EQ(runCli({"hex", "-", "--width", "8", "-o", path("x.png")}).exitCode, 2);

    const auto tooBig = runCli({"mono", input, "--size", "1024x768", "-o", path("big.c")});
    EXPECT_EQ(tooBig.exitCode, 1);
    EXPECT_NE(tooBig.err.find("65536"), std::string::npos) << tooBig.err;
    EXPECT_FALSE(std::filesystem::exists(path("big.c")));
    const auto missing = runCli({"mono", path("none.png"), "-o", path("n.c")});
    EXPECT_EQ(missing.exitCode, 1);
}

TEST_F(MonoCli, ReadsRgbDataFilesLikeTheImport) {
    const Picture small = samplePicture(64, 32);
    const auto rg8 =
        writeRgbFile(path("small.RG8"), small, RgbFormat::Rgb888, RgbByteOrder::LittleEndian, "x");
    savePicturePng(small, QString::fromStdString(path("small.png")));
    const auto fromRgb = runCli({"mono", rg8.string(), "--format", "bin"});
    ASSERT_EQ(fromRgb.exitCode, 0) << fromRgb.err;
    EXPECT_EQ(fromRgb.out, runCli({"mono", path("small.png"), "--format", "bin"}).out);
    EXPECT_EQ(fromRgb.out.size(), 5u + 256u);
}
