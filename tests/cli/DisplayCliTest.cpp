// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/DisplayPresets.h"
#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using test::runCli;

namespace {

struct DisplayCli : ::testing::Test {
    test::TempFolder folder;
    std::string path(const char* name) const { return folder.file(name).string(); }
    // A white square at the top left of a black picture: it stretches to the top-left eighth.
    std::string picture(int w, int h) {
        Picture p(w, h, kBlack);
        for (int y = 0; y < h / 8; ++y)
            for (int x = 0; x < w / 8; ++x) p.setPixel(x, y, kWhite);
        const std::string file = path("in.png");
        savePicturePng(p, QString::fromStdString(file));
        return file;
    }
};

} // namespace

TEST_F(DisplayCli, ListNamesEveryPresetWithItsNotes) {
    const auto r = runCli({"mono", "--list-displays"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Long entries are wrapped: read them with every line break and indent as one blank.
    std::string joined;
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        if (r.out[i] != '\n') {
            joined += r.out[i];
            continue;
        }
        joined += ' ';
        while (i + 1 < r.out.size() && r.out[i + 1] == ' ') ++i;
    }
    for (const auto& p : displayPresets()) {
        EXPECT_NE(joined.find(p.name + ": "), std::string::npos) << p.name;
        EXPECT_NE(joined.find(p.notes), std::string::npos) << p.name;
    }
}

TEST_F(DisplayCli, PresetSetsSizeOrientationInversionAndHeader) {
    const std::string in = picture(256, 128);
    // SSD1306: the bare 1,024-byte buffer, vertical pages; the square fills columns 0-15 of page 0.
    ASSERT_EQ(runCli({"mono", in, "--display", "ssd1306-128x64", "--format", "bin", "-o", path("o.bin")}).exitCode,
              0);
    auto bin = test::readBytes(path("o.bin"));
    ASSERT_EQ(bin.size(), 1024u);
    EXPECT_EQ(std::uint8_t(bin[0]), 0xFF);
    EXPECT_EQ(std::uint8_t(bin[16]), 0x00);
    EXPECT_EQ(std::uint8_t(bin[15]), 0xFF);
    EXPECT_EQ(std::uint8_t(bin[128]), 0x00);

    // E-paper: 250 x 122, rows of 32 bytes, ink (the square, 32 columns) as 0 bits on white 1 bits.
    ASSERT_EQ(runCli({"mono", in, "--display", "SSD1680 250x122 e-paper", "--format", "bin", "-o", path("e.bin")})
                  .exitCode,
              0);
    bin = test::readBytes(path("e.bin"));
    ASSERT_EQ(bin.size(), 122u * 32);
    EXPECT_EQ(std::uint8_t(bin[0]), 0x00);
    EXPECT_EQ(std::uint8_t(bin[3]), 0x00);
    EXPECT_EQ(std::uint8_t(bin[4]), 0xFF);
    EXPECT_EQ(std::uint8_t(bin[31]), 0xC0); // columns 248, 249 white, padding 0
    EXPECT_EQ(std::uint8_t(bin[32 * 121]), 0xFF);

    // A library layout keeps the picture's size; --size and --orientation given as well win.
    ASSERT_EQ(runCli({"mono", in, "--display", "XBM", "--size", "16x8", "--format", "bin", "-o", path("x.bin")})
                  .exitCode,
              0);
    EXPECT_EQ(test::readBytes(path("x.bin")), std::string("\x03\x00", 2) + std::string(14, '\0'));
    ASSERT_EQ(runCli({"mono", in, "--display", "SSD1306 128x32", "--orientation", "R2L", "--format", "bin", "-o",
                      path("r.bin")})
                  .exitCode,
              0);
    bin = test::readBytes(path("r.bin"));
    ASSERT_EQ(bin.size(), 512u);
    EXPECT_EQ(std::uint8_t(bin[0]), 0xFF);
    EXPECT_EQ(std::uint8_t(bin[2]), 0x00);
}

TEST_F(DisplayCli, UnknownPresetIsBadUsage) {
    const auto r = runCli({"mono", picture(16, 16), "--display", "SSD9999"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--list-displays"), std::string::npos);
    EXPECT_EQ(runCli({"mono", "in.png", "--list-displays"}).exitCode, 2);
}
