// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Dithering.h"
#include "core/mono/WorkingPicture.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {
// Every channel of every pixel is set to the same level, so 128 gives a flat mid grey.
Picture grey(int w, int h, int level) {
    return Picture(w, h, rgb(level, level, level));
}
double inkShare(const Picture& p) {
    int black = 0;
    for (Rgb c : p.pixels()) black += c == kBlack ? 1 : 0;
    return double(black) / double(p.pixels().size());
}
constexpr std::uint32_t kGrey128 = 0x808080;
} // namespace

// Each of the three methods runs at two thresholds, 0x808080 and 0x8F8F8F (143 per channel), and
// must land between 43% and 57% black.
TEST(Dithering, HalfGreyGivesAboutHalfInkAndOnlyBlackAndWhite) {
    for (auto method : {DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Bayer4}) {
        for (std::uint32_t level : {kGrey128, std::uint32_t(0x8F8F8F)}) {
            Picture p = grey(128, 64, 128);
            convertToMono(p, level, method);
            for (Rgb c : p.pixels()) ASSERT_TRUE(c == kBlack || c == kWhite);
            EXPECT_NEAR(inkShare(p), 0.5, 0.07) << int(method) << " level " << std::hex << level;
        }
    }
}

TEST(Dithering, Bayer4OnFlatGreyGivesItsPattern) {
    // At the threshold 128 the cells 0..7 of the matrix turn white: a checkerboard.
    Picture p = grey(8, 8, 128);
    // The threshold 128 on grey 128 puts the picture right at the middle of the matrix's sixteen
    // cells.
    convertToMono(p, kGrey128, DitherMethod::Bayer4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(p.pixel(x, y), (x + y) % 2 == 0 ? kWhite : kBlack) << x << "," << y;

    // A quarter grey lights the four lowest cells of every 4 x 4 tile: 0, 1, 2, 3.
    Picture q = grey(4, 4, 64);
    convertToMono(q, kGrey128, DitherMethod::Bayer4);
    // Row strings are indexed [y][x]; 'W' marks white and '.' black.
    const char* rows[] = {"W.W.", "....", "W.W.", "...."};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(q.pixel(x, y), rows[y][x] == 'W' ? kWhite : kBlack) << x << "," << y;
}

// The left 8 columns are black and the right 8 white, so any method that spread error from exact
// black or white would change pixels here.
TEST(Dithering, PureBlackAndWhiteStayAsTheyAre) {
    for (auto method : {DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Bayer4}) {
        Picture p(16, 8, kWhite);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) p.setPixel(x, y, kBlack);
        const Picture before = p;
        convertToMono(p, 0x8F8F8F, method);
        EXPECT_EQ(p, before) << int(method);
    }
}

TEST(Dithering, LevelMethodIsTheLevelRuleAndThresholdFollowsTheSlider) {
    Picture a(3, 1);
    a.setPixel(0, 0, rgb(0, 0, 255)); // dark by brightness
    a.setPixel(1, 0, rgb(255, 255, 0));
    // This grey of 143 sits exactly on the threshold 143, so both calls must settle the boundary
    // case the same way.
    a.setPixel(2, 0, rgb(143, 143, 143));
    Picture b = a;
    convertToMono(a, 0x8F8F8F, DitherMethod::Level);
    convertToBlackWhite(b, 0x8F8F8F);
    EXPECT_EQ(a, b);

    // 0x8F8F8F has 143 in every channel, so the threshold is 143.
    EXPECT_EQ(levelThreshold(0x8F8F8F), 143);
    EXPECT_EQ(levelThreshold(0x0000FF), luminance(rgb(255, 0, 0))); // low byte is red
    // A darker threshold leaves less ink on the same grey.
    Picture light = grey(64, 64, 128), dark = grey(64, 64, 128);
    convertToMono(light, 0x404040, DitherMethod::Bayer4);
    convertToMono(dark, 0xC0C0C0, DitherMethod::Bayer4);
    EXPECT_LT(inkShare(light), inkShare(dark));
}

// Names match only in lowercase; "Bayer4" and an empty name give no method.
TEST(Dithering, MethodNames) {
    EXPECT_EQ(ditherMethodFromName("none"), DitherMethod::Level);
    EXPECT_EQ(ditherMethodFromName("fs"), DitherMethod::FloydSteinberg);
    EXPECT_EQ(ditherMethodFromName("atkinson"), DitherMethod::Atkinson);
    EXPECT_EQ(ditherMethodFromName("bayer4"), DitherMethod::Bayer4);
    EXPECT_FALSE(ditherMethodFromName("Bayer4"));
    EXPECT_FALSE(ditherMethodFromName(""));
}
