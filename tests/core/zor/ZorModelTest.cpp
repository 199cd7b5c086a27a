// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Error.h"
#include "core/zor/ZorFont.h"
#include "core/zor/ZorTestUtil.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::zor::test::image;

TEST(ZorModel, NewFontBuildsEmptyCharactersAndOnlyTheSpaceIsDefined) {
    struct Case {
        int first, last, width, height;
        int count;
        std::vector<int> definedCodes;
    };
    // The counts follow last - first + 1, for example 33..128 gives 96 and 0..254 gives 255. Only
    // ranges that contain code 32 define a character, the space.
    const Case cases[] = {
        {33, 128, 8, 8, 96, {}},
        {32, 40, 8, 8, 9, {32}},
        {0, 254, 3, 5, 255, {32}},
        {255, 255, 64, 64, 1, {}},
    };
    for (const auto& c : cases) {
        ZorModel model;
        model.newFont(c.first, c.last, c.width, c.height, "Untitled");
        const ZorFont& font = model.font();
        ASSERT_EQ(font.count(), c.count) << c.first;
        EXPECT_EQ(font.lastCode(), c.last);
        EXPECT_FALSE(font.proportional);
        std::vector<int> defined;
        for (int code = c.first; code <= c.last; ++code) {
            const ZorChar& ch = font.charOf(code);
            EXPECT_EQ(ch.width(), c.width);
            EXPECT_EQ(ch.pixels.height(), c.height);
            // The space is tested as if it were code 33, because a blank image counts as not empty
            // for code 32 (see the last check).
            EXPECT_TRUE(isCharEmpty(ch.pixels, code == 32 ? 33 : code));
            if (ch.defined) defined.push_back(code);
        }
        EXPECT_EQ(defined, c.definedCodes) << c.first;
        // A new font opens with index 0 loaded, clean, and not flagged as unsaved.
        EXPECT_EQ(model.editor().current, 0);
        EXPECT_EQ(model.editImage(), font.chars[0].pixels);
        EXPECT_FALSE(model.editor().charDirty);
        EXPECT_FALSE(model.editor().fontUnsaved);
    }
    // For code 32 a blank 8 x 8 image is not empty. That is why the blank space comes out defined.
    EXPECT_FALSE(isCharEmpty(BitImage(8, 8), 32));
}

TEST(ZorModel, ImpossibleRangesAndSizesAreRefusedAndTheFontStays) {
    ZorModel model;
    model.newFont(65, 90, 6, 10, "Keep");
    const ZorFont before = model.font();
    struct Case {
        int first, last, width, height;
    };
    // The refused cases are a reversed range, 0..255 (256 characters), a last code of 256, a
    // negative first code, width 0 and height 65. Each throws DotwerkError before the current font
    // is touched.
    for (const auto& c : {Case{66, 65, 8, 8}, Case{0, 255, 8, 8}, Case{200, 256, 8, 8}, Case{-1, 5, 8, 8},
                          Case{65, 70, 0, 8}, Case{65, 70, 8, 65}}) {
        EXPECT_THROW(model.newFont(c.first, c.last, c.width, c.height, "X"), DotwerkError)
            << c.first << "-" << c.last;
        EXPECT_EQ(model.font(), before);
    }
}

TEST(ZorModel, StatusTexts) {
    ZorModel model;
    // Without a font the size text is empty. With one, each status text starts with a space.
    EXPECT_EQ(model.sizeText(), "");
    model.newFont(65, 90, 6, 10, "Untitled");
    EXPECT_EQ(model.sizeText(), " fixed 6 x 10");
    EXPECT_EQ(model.rangeText(), " 65 - 90");
    EXPECT_EQ(model.countText(), " 26");
    EXPECT_EQ(model.widthText(), " 6");
    // A narrower editing image changes widthText at once, but sizeText still says fixed until a
    // column tool recomputes the kind.
    model.replaceEditImage(BitImage(4, 10));
    EXPECT_EQ(model.widthText(), " 4");
    model.deleteLastColumn(ColumnScope::OneChar); // recomputes the kind
    EXPECT_EQ(model.sizeText(), " proportional");
}

TEST(ZorModel, QuestionTexts) {
    EXPECT_EQ(saveCharQuestion(65), "Save char (  [ A ]  -  ascii: 65  ) ?   ");
    // Code 32 is named "space" instead of being shown as a blank between the brackets.
    EXPECT_EQ(saveCharQuestion(32), "Save char (  [ space ]  -  ascii: 32  ) ?   ");
}

TEST(ZorModel, WritingTheEditImageSetsWidthDefinedAndTheUnsavedFlag) {
    struct Case {
        int code;
        BitImage picture;
        bool defined;
        int width;
    };
    // The cases are: a blank image for 65 stays undefined, one ink pixel defines 65, a blank space
    // is still defined, and a 5-wide picture for 66 is stored 5 wide.
    const Case cases[] = {
        {65, BitImage(8, 8), false, 8},
        {65,
         image({"#.......", "........", "........", "........", "........", "........", "........",
                "........"}),
         true, 8},
        {32, BitImage(8, 8), true, 8},
        {66, image({"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}), true, 5},
    };
    for (const auto& c : cases) {
        ZorModel model;
        model.newFont(32, 90, 8, 8, "F");
        // The font starts at 32, so the editor index is the code minus 32.
        model.loadCharIntoEditor(c.code - 32);
        model.replaceEditImage(c.picture);
        // Replacing the editing image marks the character as changed before anything is written.
        EXPECT_TRUE(model.editor().charDirty);
        model.write();
        const ZorChar& ch = model.font().charOf(c.code);
        EXPECT_EQ(ch.defined, c.defined) << c.code;
        EXPECT_EQ(ch.width(), c.width);
        EXPECT_EQ(ch.pixels, c.picture);
        EXPECT_TRUE(model.editor().fontUnsaved);
        EXPECT_FALSE(model.editor().charDirty);
        // A narrower character does not make the font count as proportional until a column tool asks.
        EXPECT_FALSE(model.font().proportional);
    }
}

TEST(ZorModel, WritingAClearedCharacterDropsItsDefinedMark) {
    ZorModel model;
    model.newFont(65, 66, 3, 5, "F");
    model.setPixel(1, 1, true);
    model.write();
    ASSERT_TRUE(model.font().chars[0].defined);
    // Erasing and writing again clears the defined mark that the first write set.
    model.erase();
    model.write();
    EXPECT_FALSE(model.font().chars[0].defined);
}

TEST(ZorModel, AddAndDeleteAtTheLimits) {
    ZorModel model;
    // 200..254 holds 55 characters. One add reaches code 255 and 56 characters, and a second add
    // fails because 255 is the last code.
    model.newFont(200, 254, 8, 8, "F");
    EXPECT_TRUE(model.addCharAtEnd());
    EXPECT_EQ(model.font().lastCode(), 255);
    EXPECT_FALSE(model.font().chars.back().defined);
    EXPECT_FALSE(model.addCharAtEnd());
    EXPECT_EQ(model.font().count(), 56);
    // Adding a character does not set the unsaved flag.
    EXPECT_FALSE(model.editor().fontUnsaved);

    model.newFont(1, 255, 8, 8, "F");
    // 1..255 already holds 255 characters, which is the most a font may hold.
    EXPECT_FALSE(model.addCharAtEnd());
    EXPECT_EQ(model.font().count(), 255);

    model.newFont(0, 254, 8, 8, "F");
    EXPECT_FALSE(model.addCharAtEnd()) << "255 characters is the most a font holds";

    model.newFont(65, 65, 8, 8, "F");
    int asked = 0;
    const auto yes = [&](const std::string&) {
        ++asked;
        return true;
    };
    // A font is never reduced below one character, and the ask function is not even called.
    EXPECT_FALSE(model.deleteLastChar(yes));
    EXPECT_EQ(model.font().count(), 1);
    EXPECT_EQ(asked, 0);
}

TEST(ZorModel, DeletingAskFirstOnlyForADefinedLastCharacter) {
    ZorModel model;
    model.newFont(65, 68, 3, 5, "F");
    std::vector<std::string> questions;
    bool answer = false;
    const auto ask = [&](const std::string& q) {
        questions.push_back(q);
        return answer;
    };

    // Ink that was never written as defined is removed without a question.
    model.loadCharIntoEditor(3);
    model.setPixel(0, 0, true);
    EXPECT_TRUE(model.deleteLastChar(ask));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(model.font().lastCode(), 67);
    // The editor left the removed entry for the new last character.
    EXPECT_EQ(model.editor().current, 2);
    EXPECT_FALSE(model.editor().charDirty);

    model.setPixel(1, 1, true);
    model.write();
    // After the write the last character (67) is defined, so the model asks. The answer false
    // keeps the count at 3.
    EXPECT_FALSE(model.deleteLastChar(ask));
    EXPECT_EQ(questions, std::vector<std::string>{"Delete last char ? "});
    EXPECT_EQ(model.font().count(), 3);
    answer = true;
    EXPECT_TRUE(model.deleteLastChar(ask));
    EXPECT_EQ(model.font().count(), 2);

    // Without a way to ask, a defined character stays.
    model.loadCharIntoEditor(1);
    model.setPixel(1, 1, true);
    model.write();
    EXPECT_FALSE(model.deleteLastChar(nullptr));
}

TEST(ZorModel, ExtendedRangeMarksTheCharactersOfTheSortedText) {
    ZorModel model;
    // With the flag true, exactly A, B, C and D (65 to 68) get marked inside 64..70. With it
    // false, nothing is marked.
    model.newFont(64, 70, 5, 7, "F", true, "BAD CAB", "ABCD");
    std::string marked;
    for (int code = 64; code <= 70; ++code)
        if (model.font().charOf(code).marked) marked += char(code);
    EXPECT_EQ(marked, "ABCD");
    model.newFont(64, 70, 5, 7, "F", false, "BAD", "ABD");
    for (const auto& c : model.font().chars)
        EXPECT_FALSE(c.marked);
}

TEST(ZorModel, NothingHappensWithoutAFont) {
    ZorModel model;
    // With no font loaded, each editing call below must return without effect or throw.
    model.shift(ShiftDirection::Left);
    model.rotateLeft();
    model.cut();
    model.paste();
    model.insertColumnLeft(ColumnScope::AllChars);
    model.insertRowTop();
    model.setPixel(0, 0, true);
    model.write();
    EXPECT_FALSE(model.addCharAtEnd());
    EXPECT_FALSE(model.deleteLastChar([](const std::string&) { return true; }));
    EXPECT_FALSE(model.hasFont());
    EXPECT_TRUE(model.editImage().isEmpty());
    EXPECT_FALSE(model.editor().charDirty);
}
