// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/CaptureLayout.h"

#include <gtest/gtest.h>

using namespace dotwerk;

TEST(CaptureLayout, SizesFollowTheHoleAndResizingKeepsAHole) {
    const auto start = CaptureLayout::forHole(128, 64);
    EXPECT_EQ(start.windowWidth, 188);
    EXPECT_EQ(start.windowHeight, 124);
    EXPECT_EQ(start.frameWidth(), 134); // capture area 130 x 66, inside 128 x 64
    EXPECT_EQ(start.holeWidth(), 128);
    EXPECT_EQ(start.holeHeight(), 64);

    // Window at (10, 10), cursor at (210, 40): SHIFT gives a square, CTRL follows both distances.
    const auto square = CaptureLayout::resizedTo(210, 40, 10, 10, true);
    EXPECT_EQ(square.windowWidth, 240);
    EXPECT_EQ(square.windowHeight, 240);
    const auto free = CaptureLayout::resizedTo(210, 40, 10, 10, false);
    EXPECT_EQ(free.windowWidth, 240);
    EXPECT_EQ(free.windowHeight, 70);
    EXPECT_EQ(free.holeHeight(), 10);
    // A cursor left of or above the window still leaves a one-pixel hole.
    const auto tiny = CaptureLayout::resizedTo(0, 0, 500, 500, false);
    EXPECT_EQ(tiny.holeWidth(), 1);
    EXPECT_EQ(tiny.holeHeight(), 1);

    EXPECT_EQ(captureCaption(128, 64, true), "128 x 64  CAPTURE");
    EXPECT_EQ(captureCaption(180, 180, false), "180 x 180");
}
