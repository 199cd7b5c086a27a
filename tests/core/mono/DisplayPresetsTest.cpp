// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/DisplayPresets.h"
#include "core/mono/Packing.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace dotwerk;

namespace {

struct PresetCase {
    const char* name;
    int width, height; // the picture packed (the preset's own size, or a small one for library layouts)
    std::vector<std::pair<int, int>> ink;
    std::size_t length;
    std::map<std::size_t, std::uint8_t> expected; // bytes that differ from the rest
    std::uint8_t rest;                            // every other byte, padding aside
    std::uint8_t rowEnd = 0;                      // last byte of each horizontal row (padding), when not rest
};

// The documented layout of each controller, worked out by hand: pixel, page or row, bit.
const PresetCase kCases[] = {
    // Top-left alone is bit 0 of byte 0; (5, 10) lies in page 1, column 5, bit 2; (127, 63) ends the table.
    {"SSD1306 128x64", 128, 64, {{0, 0}, {5, 10}, {127, 63}}, 1024, {{0, 0x01}, {133, 0x04}, {1023, 0x80}}, 0x00},
    {"SSD1306 128x32", 128, 32, {{0, 0}, {127, 31}}, 512, {{0, 0x01}, {511, 0x80}}, 0x00},
    {"SH1106 128x64", 128, 64, {{0, 0}, {1, 8}}, 1024, {{0, 0x01}, {129, 0x01}}, 0x00},
    {"SH1106 128x32", 128, 32, {{0, 7}}, 512, {{0, 0x80}}, 0x00},
    {"ST7565 128x64", 128, 64, {{0, 0}, {64, 63}}, 1024, {{0, 0x01}, {7 * 128 + 64, 0x80}}, 0x00},
    {"UC1701 128x64", 128, 64, {{3, 3}}, 1024, {{3, 0x08}}, 0x00},
    // Column 64 is the second chip's first column, still byte 64 of the page.
    {"KS0108 128x64", 128, 64, {{0, 0}, {64, 0}}, 1024, {{0, 0x01}, {64, 0x01}}, 0x00},
    // 84 columns x 6 pages; the last pixel is bit 7 of byte 503.
    {"PCD8544 84x48", 84, 48, {{0, 0}, {83, 47}}, 504, {{0, 0x01}, {503, 0x80}}, 0x00},
    // 16 bytes per row, leftmost pixel in bit 7; (9, 1) is byte 17, bit 6.
    {"ST7920 128x64", 128, 64, {{0, 0}, {9, 1}}, 1024, {{0, 0x80}, {17, 0x40}}, 0x00},
    // 1 = white: blank paper is 0xFF, ink at the top left clears bit 7; each row is 32 bytes and its last
    // byte holds columns 248 and 249 (white, 1) and six padding bits (0 once inverted).
    {"SSD1680 250x122 e-paper", 250, 122, {{0, 0}, {249, 121}}, 122 * 32, {{0, 0x7F}, {122 * 32 - 1, 0x80}}, 0xFF,
     0xC0},
    // 10 x 2: two bytes per row, six padding bits in the second (set, as the packer pads).
    {"GFX drawBitmap", 10, 2, {{0, 0}, {9, 1}}, 4, {{0, 0x80}, {1, 0x3F}, {3, 0x7F}}, 0x00, 0x3F},
    {"XBM", 10, 2, {{0, 0}, {9, 1}}, 4, {{0, 0x01}, {1, 0xFC}, {3, 0xFE}}, 0x00, 0xFC},
};

} // namespace

TEST(DisplayPresets, PackThePixelsWhereTheControllerWantsThem) {
    std::size_t covered = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto preset = findDisplayPreset(c.name);
        ASSERT_TRUE(preset);
        ++covered;
        if (preset->width > 0) {
            EXPECT_EQ(preset->width, c.width);
            EXPECT_EQ(preset->height, c.height);
        }
        BitImage picture(c.width, c.height);
        for (const auto& [x, y] : c.ink) picture.setPixel(x, y, true);
        const auto bytes = packPicture(picture.view(), preset->orientation, preset->inverted);
        ASSERT_EQ(bytes.size(), c.length);
        const bool horizontal = !isVertical(preset->orientation);
        const std::size_t rowBytes = std::size_t((c.width + 7) / 8);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::uint8_t want = c.rest;
            if (horizontal && c.width % 8 != 0 && i % rowBytes == rowBytes - 1) want = c.rowEnd;
            if (const auto it = c.expected.find(i); it != c.expected.end()) want = it->second;
            ASSERT_EQ(bytes[i], want) << "offset " << i;
        }
    }
    // Every preset is in the table above.
    EXPECT_EQ(covered, displayPresets().size());
}

TEST(DisplayPresets, NamesFoundLooselyAndEveryEntryDescribed) {
    EXPECT_EQ(findDisplayPreset("ssd1306-128x64")->name, "SSD1306 128x64");
    EXPECT_EQ(findDisplayPreset("gfx_drawbitmap")->name, "GFX drawBitmap");
    EXPECT_FALSE(findDisplayPreset("SSD1306"));
    EXPECT_FALSE(findDisplayPreset(""));
    EXPECT_FALSE(findDisplayPreset("custom"));
    for (const auto& p : displayPresets()) {
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.notes.empty());
        EXPECT_NE(describeDisplayPreset(p).find(p.name), std::string::npos);
        if (p.width > 0) {
            EXPECT_NO_THROW(checkPictureSize(p.width, p.height));
        }
    }
}
