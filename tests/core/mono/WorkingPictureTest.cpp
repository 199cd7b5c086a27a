// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/WorkingPicture.h"
#include "core/mono/Packing.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {
constexpr Rgb kCyan = rgb(0, 255, 255);
constexpr Rgb kYellow = rgb(255, 255, 0);

// Packs the working picture the way it would be written out: the colours are first reduced to a
// one-bit bitmap, then packed top to bottom into bytes, with inverted passed through unchanged.
std::vector<std::uint8_t> packed(const WorkingPicture& wp, bool inverted = false) {
    const auto bits = toMonoBitmap(wp.picture());
    return packPicture(bits.view(), ByteOrientation::T2B, inverted);
}
} // namespace

// Each row pairs the three display flags with the five colours expected for them. The first flag
// alone gives black ink on white. With it clear, the second flag gives white ink even when the
// third, two-colour flag is set.
TEST(DisplayColours, EveryModeOfTheTable) {
    const struct {
        DisplaySettings settings;
        DisplayColours expected;
    } cases[] = {
        {{false, false, true}, {kCyan, kYellow, kBlack, rgb(66, 66, 81), rgb(66, 66, 81)}},
        {{false, false, false}, {kCyan, kCyan, kBlack, rgb(66, 66, 81), rgb(66, 66, 81)}},
        {{false, true, true}, {kWhite, kWhite, kBlack, rgb(37, 37, 37), rgb(66, 66, 81)}},
        {{true, false, true}, {kBlack, kBlack, kWhite, rgb(192, 192, 192), rgb(239, 239, 239)}},
        {{true, true, false}, {kBlack, kBlack, kWhite, rgb(192, 192, 192), rgb(239, 239, 239)}},
    };
    for (const auto& c : cases) {
        const auto got = displayColours(c.settings);
        EXPECT_EQ(got.ink, c.expected.ink);
        EXPECT_EQ(got.topInk, c.expected.topInk);
        EXPECT_EQ(got.background, c.expected.background);
        EXPECT_EQ(got.gridLine, c.expected.gridLine);
        EXPECT_EQ(got.backdrop, c.expected.backdrop);
    }
}

TEST(WorkingPicture, BrushIsClippedAtThePictureEdge) {
    WorkingPicture wp;
    wp.reset(128, 64);
    // A 12-pixel square at the bottom-right corner of a 128 x 64 picture keeps only the one pixel
    // inside, so the returned rect is 1 x 1.
    const auto rect = wp.paintSquare(127, 63, 12, true);
    EXPECT_EQ(rect.width, 1);
    EXPECT_EQ(rect.height, 1);
    int set = 0;
    for (auto p : wp.picture().pixels())
        set += p != kBlack;
    EXPECT_EQ(set, 1);
    EXPECT_EQ(wp.picture().pixel(127, 63), kCyan);
    // The square takes the ink of its top-left row until the refresh repaints it row by row.
    wp.paintSquare(0, 14, 4, true);
    // Rows 14 to 17 straddle the yellow band, which ends after row 15, so before recolour even row
    // 17 is yellow.
    EXPECT_EQ(wp.picture().pixel(0, 17), kYellow);
    wp.recolour();
    EXPECT_EQ(wp.picture().pixel(0, 15), kYellow);
    EXPECT_EQ(wp.picture().pixel(0, 16), kCyan);
}

TEST(WorkingPicture, MovesWrapAroundAndFollowTheBand) {
    WorkingPicture wp;
    wp.reset(4, 20);
    // Row 15 is the last yellow row; one step down puts the pixel in row 16, where it turns cyan.
    wp.paintSquare(0, 15, 1, true);
    wp.moveDown();
    EXPECT_EQ(wp.picture().pixel(0, 16), kCyan);
    EXPECT_EQ(wp.picture().pixel(0, 15), kBlack);
    // After a move the committed copy equals the picture.
    EXPECT_EQ(wp.committed(), wp.picture());
    wp.moveUp();
    EXPECT_EQ(wp.picture().pixel(0, 15), kYellow);

    const Picture before = wp.picture();
    // Moving left from column 0 wraps to column 3 of the 4-column picture, so four moves left give
    // back the start.
    wp.moveLeft();
    EXPECT_EQ(wp.picture().pixel(3, 15), kYellow);
    for (int i = 0; i < 3; ++i)
        wp.moveLeft();
    EXPECT_EQ(wp.picture(), before);
    wp.moveRight();
    EXPECT_EQ(wp.picture().pixel(1, 15), kYellow);
}

TEST(WorkingPicture, ClearSetInvert) {
    WorkingPicture wp;
    wp.reset(8, 20);
    wp.setAll();
    EXPECT_EQ(wp.picture().pixel(0, 0), kYellow);
    EXPECT_EQ(wp.picture().pixel(0, 19), kCyan);
    // Clearing (0,0) before the invert shows both directions: it comes back set and yellow, while
    // the set (1,0) goes black.
    wp.paintSquare(0, 0, 1, false);
    wp.invertAll();
    EXPECT_EQ(wp.picture().pixel(0, 0), kYellow);
    EXPECT_EQ(wp.picture().pixel(1, 0), kBlack);
    wp.clearAll();
    // Cleared: pages 0 and 1 empty, page 2 holds rows 16 to 19 and four padding rows.
    std::vector<std::uint8_t> expected(16, 0x00);
    // Twenty rows make three pages of eight column bytes. Page 2 gives 0xF0 in each byte, with its
    // four padding rows set.
    expected.insert(expected.end(), 8, 0xF0);
    EXPECT_EQ(packed(wp), expected);
    for (auto p : wp.picture().pixels())
        EXPECT_EQ(p, kBlack);
}

TEST(WorkingPicture, WhiteBackgroundRoundTripInvertsThePackedBytes) {
    WorkingPicture wp;
    // Height 24 is three whole pages, so there are no padding bits and every packed byte must come
    // out complemented with a white background.
    wp.reset(16, 24);
    wp.paintSquare(3, 2, 3, true);
    wp.paintSquare(10, 17, 4, true);
    wp.recolour();
    const Picture drawing = wp.picture();
    const auto normal = packed(wp);

    wp.setWhiteBackground(true);
    EXPECT_EQ(wp.picture().pixel(3, 2), kBlack);
    EXPECT_EQ(wp.picture().pixel(0, 0), kWhite);
    const auto white = packed(wp);
    ASSERT_EQ(white.size(), normal.size());
    for (std::size_t i = 0; i < normal.size(); ++i)
        EXPECT_EQ(white[i], std::uint8_t(~normal[i])) << i;
    EXPECT_EQ(packed(wp, true), normal); // "Inverted" gives ink = 1 again

    wp.setWhiteBackground(false);
    // Switching the white background off again gives back the exact coloured drawing, bands
    // included.
    EXPECT_EQ(wp.picture(), drawing);
}

TEST(WorkingPicture, WhiteInkSwitchesTwoColourOffAndWhiteBackgroundRestoresIt) {
    WorkingPicture wp;
    wp.reset(8, 20);
    wp.setAll();
    // White ink turns two-colour off, and toggling the white background on and off leaves it off;
    // only setTwoColour(true) brings the yellow top band back.
    wp.setWhiteInk(true);
    EXPECT_FALSE(wp.settings().twoColour);
    EXPECT_EQ(wp.picture().pixel(0, 0), kWhite);
    wp.setWhiteBackground(true);
    wp.setWhiteBackground(false);
    EXPECT_FALSE(wp.settings().twoColour);
    wp.setWhiteInk(false);
    wp.setTwoColour(true);
    EXPECT_EQ(wp.picture().pixel(0, 0), kYellow);
}

TEST(WorkingPicture, HandoverRebuildPreviewAndPaste) {
    WorkingPicture wp;
    wp.reset(4, 20);
    Picture imported(3, 18, kBlack);
    imported.setPixel(0, 0, rgb(200, 10, 10));
    imported.setPixel(2, 17, kWhite);
    // setPicture takes the imported size (width 3, not the reset width 4) and turns every
    // non-black pixel, red included, into ink coloured by its band: yellow at row 0, cyan at row
    // 17.
    wp.setPicture(imported);
    EXPECT_EQ(wp.width(), 3);
    EXPECT_EQ(wp.picture().pixel(0, 0), kYellow);
    EXPECT_EQ(wp.picture().pixel(2, 17), kCyan);

    // The rebuild keeps the top left, fills the rest with background and drops foreign colours.
    wp.paintSquare(1, 1, 1, true);
    Picture odd = wp.picture();
    odd.setPixel(1, 1, rgb(1, 2, 3));
    // load takes the picture as it is, foreign colour included. The rebuild to 5 x 19 then turns
    // (1,1) into background and fills the new column and row with black.
    wp.load(odd);
    wp.rebuild(5, 19);
    EXPECT_EQ(wp.width(), 5);
    EXPECT_EQ(wp.picture().pixel(0, 0), kYellow);
    EXPECT_EQ(wp.picture().pixel(1, 1), kBlack);
    EXPECT_EQ(wp.picture().pixel(4, 18), kBlack);

    // A preview lives on the committed copy only until it is accepted.
    Picture stamp(2, 2, kCyan);
    // The 2 x 2 stamp at (4,17) only partly fits the 5 x 19 picture; it shows on committed() while
    // picture() stays black.
    wp.previewOnCommitted(stamp, 4, 17);
    EXPECT_EQ(wp.committed().pixel(4, 17), kCyan);
    EXPECT_EQ(wp.picture().pixel(4, 17), kBlack);
    // A second preview replaces the first, so (4,17) is black again on the committed copy.
    // Accepting copies the stamp at (0,17) into the picture, making (1,18) cyan.
    wp.previewOnCommitted(stamp, 0, 17);
    EXPECT_EQ(wp.committed().pixel(4, 17), kBlack);
    wp.acceptCommitted();
    EXPECT_EQ(wp.picture().pixel(1, 18), kCyan);

    // Pasting a larger picture scales it to the picture's own size; a smaller one lands top left on white.
    WorkingPicture box;
    box.reset(128, 64);
    Picture stretched;
    // The 300 x 200 picture is scaled down to 128 x 64 and the scaled copy is also written to
    // stretched; the box keeps its size.
    box.paste(Picture(300, 200, kWhite), &stretched);
    EXPECT_EQ(box.width(), 128);
    EXPECT_EQ(box.height(), 64);
    EXPECT_EQ(stretched.width(), 128);
    // A 2 x 2 paste keeps its own colour rgb(0,0,1) rather than mapping it to ink, and everything
    // outside it is white.
    box.paste(Picture(2, 2, rgb(0, 0, 1)));
    EXPECT_EQ(box.picture().pixel(1, 1), rgb(0, 0, 1));
    EXPECT_EQ(box.picture().pixel(2, 2), kWhite);
}
