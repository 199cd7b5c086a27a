// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "core/shell/Version.h"

#include <gtest/gtest.h>

using namespace dotwerk;

TEST(VersionText, SecondNumberIsAlwaysZero) {
    EXPECT_EQ(versionText(2, 0, 0, 8), "ver.2.0.0.8");
    // Whatever second number is passed, 4 here, the text shows 0; the other three appear as given.
    EXPECT_EQ(versionText(3, 4, 5, 6), "ver.3.0.5.6");
    // rfind from position 0 can only match at the start, so this checks that the default text
    // begins with "ver.".
    EXPECT_EQ(versionText().rfind("ver.", 0), 0u);
}

TEST(Text, WholeNumbers) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {{"-5", -5},   {"+7", 7}, {" 12", 12}, {"12abc", std::nullopt}, {"", std::nullopt},
                 {"-", std::nullopt}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                 {"2147483648", std::nullopt}, {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt}};
    // A leading blank and a sign are accepted. Trailing letters, an exponent or a value outside
    // the int32 range give no value. The minimum is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in a 32-bit int before negation.
    for (const auto& c : cases) EXPECT_EQ(parseInt32(c.text), c.value) << c.text;
}

TEST(Text, SplitLinesTakesEveryBreakAndNoTrailingEmptyLine) {
    // CRLF, LF and a lone CR each end a line.
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\r\n"), (std::vector<std::string>{"a"}));
    // Only the final break is dropped; the empty line between the two CRLFs stays.
    EXPECT_EQ(splitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(splitLines("").empty());
    // joinCrlf puts CRLF after every line, the last one too, giving back the text split above.
    EXPECT_EQ(joinCrlf({"a", ""}), "a\r\n\r\n");
}

TEST(PictureOps, InvertTwiceGivesColoursBack) {
    Picture p(2, 1);
    p.setPixel(0, 0, kBlack);
    p.setPixel(1, 0, rgb(0, 255, 255));
    const Picture before = p;
    invertPicture(p);
    EXPECT_EQ(p.pixel(0, 0), kWhite);
    // Each channel becomes 255 minus itself, so cyan (0,255,255) turns red (255,0,0).
    EXPECT_EQ(p.pixel(1, 0), rgb(255, 0, 0));
    invertPicture(p);
    EXPECT_EQ(p, before);
}

TEST(PictureOps, StretchRepeatsAndDropsWithoutBlending) {
    Picture p(2, 1);
    p.setPixel(0, 0, kBlack);
    p.setPixel(1, 0, kWhite);
    Picture wide = p;
    // Each of the 2 pixels is repeated twice to fill 4.
    stretchPicture(wide, 4, 1);
    EXPECT_EQ(wide.pixels(), (std::vector<Rgb>{kBlack, kBlack, kWhite, kWhite}));
    Picture one = p;
    stretchPicture(one, 1, 1);
    ASSERT_EQ(one.width(), 1);
    // Shrinking 2 to 1 keeps one of the two pixels. Which one is left open, but a blend of them
    // would fail.
    EXPECT_TRUE(one.pixel(0, 0) == kBlack || one.pixel(0, 0) == kWhite);
    Picture tall(1, 2);
    tall.setPixel(0, 1, kBlack);
    stretchPicture(tall, 2, 4);
    // The unset top pixel of tall is expected as white. Each row doubles to 2 pixels, and each of
    // the 2 rows repeats twice.
    EXPECT_EQ(tall.pixels(), (std::vector<Rgb>{kWhite, kWhite, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack}));
}

TEST(PictureOps, ClipboardHoldsACopyUntilCleared) {
    // The clipboard is one shared instance, so it is cleared first in case an earlier test left
    // content in it.
    PictureClipboard::instance().clear();
    EXPECT_FALSE(pictureClipboardContent());
    Picture p(3, 2, kBlack);
    copyToPictureClipboard(p);
    p.setPixel(0, 0, kWhite);
    ASSERT_TRUE(pictureClipboardContent());
    // Changing p after the copy does not reach the clipboard, which holds its own copy.
    EXPECT_EQ(pictureClipboardContent()->pixel(0, 0), kBlack);
    PictureClipboard::instance().clear();
    EXPECT_FALSE(pictureClipboardContent());
}
