// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureHistory.h"

#include <gtest/gtest.h>

using namespace dotwerk;

TEST(PictureHistory, StoresOnlyTheChangedRectangleAndWalksBothWays) {
    PictureHistory history;
    Picture picture(100, 100, kBlack);
    const Picture start = picture;
    picture.setPixel(10, 20, kWhite);
    picture.setPixel(12, 21, kWhite);
    // record returns true only when the two pictures differ, and it keeps just the bounding
    // rectangle of the changed pixels.
    EXPECT_TRUE(history.record(start, picture));
    // The changed pixels (10,20) and (12,21) span x 10 to 12 and y 20 to 21, a 3 x 2 rectangle.
    // Both its before and after copies are held, 2 x 6 Rgb values.
    EXPECT_EQ(history.bytes(), 2u * 3 * 2 * sizeof(Rgb)); // 3 x 2 pixels, before and after
    EXPECT_FALSE(history.record(picture, picture)); // no change, no step

    const Picture drawn = picture;
    Picture resized(8, 4, kWhite);
    // The size changes here from 100 x 100 to 8 x 4, so undoing this step must bring back the
    // whole picture and its size.
    EXPECT_TRUE(history.record(drawn, resized));
    ASSERT_TRUE(history.undo(resized));
    EXPECT_EQ(resized, drawn);
    ASSERT_TRUE(history.undo(resized));
    EXPECT_EQ(resized, start);
    EXPECT_FALSE(history.undo(resized));
    ASSERT_TRUE(history.redo(resized));
    ASSERT_TRUE(history.redo(resized));
    EXPECT_EQ(resized, Picture(8, 4, kWhite));
    EXPECT_FALSE(history.redo(resized));

    // A new step after an undo drops the redo steps.
    ASSERT_TRUE(history.undo(resized));
    Picture other = resized;
    other.setPixel(0, 0, rgb(1, 2, 3));
    history.record(resized, other);
    EXPECT_FALSE(history.canRedo());
}

TEST(PictureHistory, KeepsAtMostItsStepsAndBytes) {
    PictureHistory bySteps(150);
    Picture picture(16, 16, kBlack);
    for (int i = 0; i < 400; ++i) {
        const Picture before = picture;
        // XOR with kWhite flips the chosen pixel each time, so each of the 400 records sees a
        // change. Only the latest 150 may stay.
        picture.setPixel(i % 16, (i / 16) % 16, picture.pixel(i % 16, (i / 16) % 16) ^ kWhite);
        bySteps.record(before, picture);
    }
    EXPECT_EQ(bySteps.undoSteps(), 150u);
    int undone = 0;
    while (bySteps.undo(picture))
        ++undone;
    EXPECT_EQ(undone, 150);

    // Whole-picture steps of 1000 x 1000 under a 10 MB budget: only what fits stays, never less than one.
    PictureHistory byBytes(200, std::size_t(10) << 20);
    Picture big(1000, 1000, kBlack);
    for (int i = 0; i < 5; ++i) {
        const Picture before = big;
        big.fill(i % 2 ? kBlack : kWhite);
        byBytes.record(before, big);
    }
    EXPECT_LE(byBytes.bytes(), std::size_t(10) << 20);
    EXPECT_EQ(byBytes.undoSteps(), 1u);
}

TEST(PictureHistory, RecolourRewritesStoredPixels) {
    PictureHistory history;
    Picture picture(2, 1, kBlack);
    const Picture before = picture;
    picture.setPixel(1, 0, rgb(0, 255, 255));
    history.record(before, picture);
    // Stored pixels pass through the callback, so the cyan after-pixel becomes white. Redo must
    // then give white, and the picture is set to white first to match.
    history.recolour([](int, int, Rgb c) { return c == kBlack ? kBlack : kWhite; });
    picture.setPixel(1, 0, kWhite);
    ASSERT_TRUE(history.undo(picture));
    ASSERT_TRUE(history.redo(picture));
    EXPECT_EQ(picture.pixel(1, 0), kWhite);
}
