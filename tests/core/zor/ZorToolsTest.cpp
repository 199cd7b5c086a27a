// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/FlipReverseRotateLibrary.h"
#include "core/zor/ZorFont.h"
#include "core/zor/ZorTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::zor::test::image;
using dotwerk::zor::test::rows;
using Rows = std::vector<std::string>;

namespace {

// A font of `width` x `height` cells whose character 0 is loaded with `picture` (not written).
ZorModel editing(const Rows& picture, int cellWidth = -1) {
    // The cell width defaults to the picture's width. The picture only goes into the editor, so
    // stored character 0 stays blank.
    ZorModel model;
    const BitImage img = image(picture);
    model.newFont(65, 70, cellWidth < 0 ? img.width() : cellWidth, img.height(), "T");
    model.replaceEditImage(img);
    return model;
}

// Checks that the stored pixels of every character are cellHeight rows tall, whatever the editor
// holds.
void expectEveryCharHasCellHeight(const ZorModel& model) {
    for (const auto& c : model.font().chars)
        EXPECT_EQ(c.pixels.height(), model.font().cellHeight);
}

} // namespace

TEST(ZorTools, MovesFlipsAndTurnsOfTheEditImage) {
    struct Case {
        const char* name;
        std::function<void(ZorModel&)> tool;
        Rows before, after;
    };
    // A 5 x 4 picture with ink in three corners, so that moves, flips and turns each give a
    // different result.
    const Rows letter = {"##...", "#....", ".....", "....#"};
    // Shifts drop whatever crosses the edge, for example shift up loses the top row "##...". Snaps
    // move the ink until it touches the edge: ink in rows 1 and 3 of 8 moves down by 4, so the
    // lower one lands on row 7. An empty image, or ink already on that edge, stays put. Mirror
    // equals flipping both ways, so the last row becomes the first row reversed. Rotate left turns
    // the 5 x 8 picture into 8 x 5: the top-right pixel (4, 0) goes to (0, 0) and the bottom-left
    // (0, 7) goes to (7, 4).
    const Case cases[] = {
        {"shift left loses the left column",
         [](ZorModel& m) { m.shift(ShiftDirection::Left); },
         letter,
         {"#....", ".....", ".....", "...#."}},
        {"shift right",
         [](ZorModel& m) { m.shift(ShiftDirection::Right); },
         letter,
         {".##..", ".#...", ".....", "....."}},
        {"shift down",
         [](ZorModel& m) { m.shift(ShiftDirection::Down); },
         letter,
         {".....", "##...", "#....", "....."}},
        {"shift up",
         [](ZorModel& m) { m.shift(ShiftDirection::Up); },
         letter,
         {"#....", ".....", "....#", "....."}},
        {"snap down moves by 4 from row 3 of 8",
         [](ZorModel& m) { m.snap(ShiftDirection::Down); },
         {"...", ".#.", "...", "#..", "...", "...", "...", "..."},
         {"...", "...", "...", "...", "...", ".#.", "...", "#.."}},
        {"snap right of an empty image",
         [](ZorModel& m) { m.snap(ShiftDirection::Right); },
         {"...", "..."},
         {"...", "..."}},
        {"snap right",
         [](ZorModel& m) { m.snap(ShiftDirection::Right); },
         {"#...", ".#.."},
         {"..#.", "...#"}},
        {"snap left", [](ZorModel& m) { m.snap(ShiftDirection::Left); }, {"..#.", "...#"}, {"#...", ".#.."}},
        {"snap up",
         [](ZorModel& m) { m.snap(ShiftDirection::Up); },
         {"..", "..", "#.", ".#"},
         {"#.", ".#", "..", ".."}},
        {"snap up stops at ink on the edge",
         [](ZorModel& m) { m.snap(ShiftDirection::Up); },
         {"#.", "..", ".#"},
         {"#.", "..", ".#"}},
        {"invert", [](ZorModel& m) { m.invert(); }, {"#..", ".#."}, {".##", "#.#"}},
        {"invert twice",
         [](ZorModel& m) {
             m.invert();
             m.invert();
         },
         letter, letter},
        {"flip horizontal",
         [](ZorModel& m) { m.flipHorizontal(); },
         letter,
         {"...##", "....#", ".....", "#...."}},
        {"flip vertical",
         [](ZorModel& m) { m.flipVertical(); },
         letter,
         {"....#", ".....", "#....", "##..."}},
        {"mirror", [](ZorModel& m) { m.mirror(); }, letter, {"#....", ".....", "....#", "...##"}},
        {"rotate left puts the top-right pixel top-left",
         [](ZorModel& m) { m.rotateLeft(); },
         {"....#", ".....", ".....", ".....", ".....", ".....", ".....", "#...."},
         {"#.......", "........", "........", "........", ".......#"}},
        {"rotate right", [](ZorModel& m) { m.rotateRight(); }, {"#..", "..."}, {".#", "..", ".."}},
        {"rotate left then right",
         [](ZorModel& m) {
             m.rotateLeft();
             m.rotateRight();
         },
         letter, letter},
    };
    for (const auto& c : cases) {
        ZorModel model = editing(c.before);
        // Copying first fills the buffer, so the test can check that no tool touches it.
        model.copy();
        const BitImage buffer = model.editor().copyBuffer;
        c.tool(model);
        EXPECT_EQ(rows(model.editImage()), c.after) << c.name;
        EXPECT_TRUE(model.editor().charDirty) << c.name;
        // None of these tools may change the copy buffer.
        EXPECT_EQ(model.editor().copyBuffer, buffer) << c.name;
        // The tools change the editing image only.
        EXPECT_EQ(model.font().chars[0].pixels, BitImage(image(c.before).width(), image(c.before).height()));
    }
}

TEST(ZorTools, Rotate90AnglesAndErrors) {
    const BitImage img = image({"##.", "..."});
    // 0 and 360 return the image unchanged, and 450 behaves like 90. The other multiples turn a 3
    // x 2 image into 2 x 3 or a flipped 3 x 2.
    EXPECT_EQ(FlipReverseRotateLibrary::Rotate90(360, img), img);
    EXPECT_EQ(FlipReverseRotateLibrary::Rotate90(0, img), img);
    EXPECT_EQ(rows(FlipReverseRotateLibrary::Rotate90(90, img)), (Rows{"..", "#.", "#."}));
    EXPECT_EQ(rows(FlipReverseRotateLibrary::Rotate90(450, img)), (Rows{"..", "#.", "#."}));
    EXPECT_EQ(rows(FlipReverseRotateLibrary::Rotate90(180, img)), (Rows{"...", ".##"}));
    EXPECT_EQ(rows(FlipReverseRotateLibrary::Rotate90(270, img)), (Rows{".#", ".#", ".."}));
    // Angles that are not a non-negative multiple of 90 throw EBitmapError with this exact
    // message. -90 is refused too.
    for (int angle : {45, -90, 1}) {
        try {
            FlipReverseRotateLibrary::Rotate90(angle, img);
            ADD_FAILURE() << angle;
        } catch (const EBitmapError& e) {
            EXPECT_STREQ(e.what(), "Rotate90:  Angle not positive multiple of 90 degrees");
        }
    }
    // Any pixel type: a colour picture turns the same way.
    Picture colour(2, 1);
    colour.setPixel(0, 0, 0x123456);
    // The 2 x 1 colour picture becomes 1 x 2, and the pixel at (0, 0) ends at (0, 1), as in the
    // 90-degree case above.
    const Picture turned = FlipReverseRotateLibrary::Rotate90(90, colour);
    EXPECT_EQ(turned.width(), 1);
    EXPECT_EQ(turned.pixel(0, 1), 0x123456u);
}

TEST(ZorTools, ColumnToolsOnAllCharacters) {
    // Fixed 8-wide font: insert at left makes every character 9 wide with an empty column 0.
    ZorModel model;
    model.newFont(65, 67, 8, 4, "F");
    // Character 1 gets its last column (7) written, so after the left insert that column must
    // appear as column 8.
    model.loadCharIntoEditor(1);
    model.setColumn(7, true);
    model.write();
    model.insertColumnLeft(ColumnScope::AllChars);
    EXPECT_EQ(model.font().cellWidth, 9);
    for (const auto& c : model.font().chars)
        EXPECT_EQ(c.width(), 9);
    EXPECT_EQ(rows(model.font().chars[1].pixels)[0], "........#");
    // The editing image shows character 1 and gets the same new column.
    EXPECT_EQ(rows(model.editImage())[0], "........#");
    EXPECT_FALSE(model.font().proportional);

    // Proportional font while editing a 5-wide character: every character becomes 6 wide.
    model.newFont(65, 67, 8, 4, "F");
    model.loadCharIntoEditor(2);
    // Three single-character deletions narrow index 2 from 8 to 5 columns. This makes the font
    // proportional.
    model.deleteLastColumn(ColumnScope::OneChar);
    model.deleteLastColumn(ColumnScope::OneChar);
    model.deleteLastColumn(ColumnScope::OneChar);
    ASSERT_EQ(model.font().chars[2].width(), 5);
    ASSERT_TRUE(model.font().proportional);
    // The all-characters insert uses the edited character's width: 5 + 1 = 6 for every character,
    // while cellWidth goes from 8 to 9.
    model.insertColumnRight(ColumnScope::AllChars);
    for (const auto& c : model.font().chars)
        EXPECT_EQ(c.width(), 6);
    EXPECT_EQ(model.font().cellWidth, 9);
    EXPECT_TRUE(model.font().proportional) << "the kind is not recomputed by the all-characters tools";

    // Delete first column shifts every character left; delete last column stores the edit image.
    model.newFont(65, 66, 4, 2, "F");
    model.loadCharIntoEditor(0);
    model.replaceEditImage(image({"#..#", ".##."}));
    model.write();
    // Dropping column 0 of "#..#" and ".##." leaves "..#" and "##.", and cellWidth drops to 3.
    model.deleteFirstColumn(ColumnScope::AllChars);
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"..#", "##."}));
    EXPECT_EQ(model.font().cellWidth, 3);
    model.setPixel(0, 0, true); // not written
    // The unwritten pixel is stored as well: "#.#" and "##." lose their last column and become
    // "#." and "##".
    model.deleteLastColumn(ColumnScope::AllChars);
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"#.", "##"}));
    EXPECT_EQ(model.font().chars[1].width(), 2);
    EXPECT_EQ(model.font().cellWidth, 2);

    // At the limit of 32: insert at left does nothing; insert at right keeps 32 and the width.
    model.newFont(65, 66, 32, 5, "F");
    const ZorFont before = model.font();
    model.insertColumnLeft(ColumnScope::AllChars);
    // At width 32 the left insert leaves the whole font, pixels included, equal to before.
    EXPECT_EQ(model.font(), before);
    model.insertColumnRight(ColumnScope::AllChars);
    EXPECT_EQ(model.font().cellWidth, 32);
    EXPECT_EQ(model.font().chars[0].width(), 32);
    // Wider fonts are left alone by the inserting tools: nothing is cut.
    model.newFont(65, 66, 40, 5, "F");
    const ZorFont wide = model.font();
    model.insertColumnLeft(ColumnScope::AllChars);
    model.insertColumnRight(ColumnScope::AllChars);
    EXPECT_EQ(model.font(), wide);
    // Deleting at width 1 keeps one column.
    model.newFont(65, 66, 1, 5, "F");
    model.deleteFirstColumn(ColumnScope::AllChars);
    EXPECT_EQ(model.font().cellWidth, 1);
    EXPECT_EQ(model.font().chars[0].width(), 1);
}

TEST(ZorTools, ColumnToolsOnOneCharacter) {
    ZorModel model;
    model.newFont(65, 67, 3, 2, "F");
    model.replaceEditImage(image({"#.#", ".#."}));
    // The unwritten picture is stored 4 wide. Character 1 stays 3 wide, so the font turns
    // proportional.
    model.insertColumnLeft(ColumnScope::OneChar);
    EXPECT_EQ(rows(model.editImage()), (Rows{".#.#", "..#."}));
    EXPECT_EQ(model.font().chars[0].pixels, model.editImage()) << "stored";
    EXPECT_FALSE(model.font().chars[0].defined) << "defined stays";
    EXPECT_TRUE(model.editor().charDirty) << "charDirty stays";
    EXPECT_TRUE(model.font().proportional);
    EXPECT_EQ(model.font().chars[1].width(), 3);

    // Insert at right widens the stored character from its own pixels, the edit image from its own.
    model.loadCharIntoEditor(1);
    model.replaceEditImage(image({"###", "###"}));
    model.insertColumnRight(ColumnScope::OneChar);
    EXPECT_EQ(rows(model.editImage()), (Rows{"###.", "###."}));
    // The stored character 1 was never written, so it is widened from its blank 3 x 2 pixels to a
    // blank 4 x 2.
    EXPECT_EQ(rows(model.font().chars[1].pixels), (Rows{"....", "...."}));

    // A one-column character loses its only column and stays 1 wide.
    model.newFont(65, 66, 1, 5, "F");
    model.setColumn(0, true);
    model.deleteFirstColumn(ColumnScope::OneChar);
    EXPECT_EQ(model.editImage(), BitImage(1, 5));
    EXPECT_EQ(model.font().chars[0].width(), 1);
    // Every character is still 1 wide, so the font stays fixed.
    EXPECT_FALSE(model.font().proportional);

    // A 32-wide character cannot grow.
    model.newFont(65, 66, 32, 5, "F");
    const ZorFont before = model.font();
    model.insertColumnRight(ColumnScope::OneChar);
    model.insertColumnLeft(ColumnScope::OneChar);
    EXPECT_EQ(model.font(), before);
    EXPECT_EQ(model.editImage().width(), 32);
}

TEST(ZorTools, RowToolsReshapeEveryCharacterWithinFiveAndThirtyTwo) {
    ZorModel model;
    model.newFont(65, 66, 2, 6, "F");
    model.replaceEditImage(image({"#.", "..", "..", "..", "..", ".#"}));
    model.write();
    // A blank top row pushes the written ink down one row, and cellHeight grows from 6 to 7.
    model.insertRowTop();
    EXPECT_EQ(model.font().cellHeight, 7);
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"..", "#.", "..", "..", "..", "..", ".#"}));
    EXPECT_EQ(model.editImage(), model.font().chars[0].pixels);
    model.deleteFirstRow();
    // Two deletions take off the blank top row and the first ink row, leaving 5 rows.
    model.deleteFirstRow();
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"..", "..", "..", "..", ".#"}));
    EXPECT_EQ(model.font().chars[1].pixels.height(), 5);
    const ZorFont five = model.font();
    // Five rows is the floor: both deletions leave the font unchanged.
    model.deleteLastRow();
    model.deleteFirstRow();
    EXPECT_EQ(model.font(), five);
    model.insertRowBottom();
    // The bottom insert adds a blank row 5, and deleting the last row restores the five-row font
    // exactly.
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"..", "..", "..", "..", ".#", ".."}));
    model.deleteLastRow();
    EXPECT_EQ(model.font(), five);

    // The edit image follows but is not stored.
    model.setPixel(0, 0, true);
    // The pixel set before the insert stays in row 0 of the editing image, while the stored row 0
    // remains blank.
    model.insertRowBottom();
    EXPECT_EQ(rows(model.editImage())[0], "#.");
    EXPECT_EQ(rows(model.font().chars[0].pixels)[0], "..");

    // At 32 rows, and at 40 which is already above that, both inserts leave the font unchanged.
    for (int tall : {32, 40}) {
        model.newFont(65, 66, 2, tall, "F");
        const ZorFont before = model.font();
        model.insertRowTop();
        model.insertRowBottom();
        EXPECT_EQ(model.font(), before) << tall;
    }
}

TEST(ZorTools, EraseCutAndPasteOnAnImageWiderThanTheCell) {
    ZorModel model;
    model.newFont(65, 66, 8, 2, "F");
    const BitImage wide = image({"##########", "#........#"});
    model.replaceEditImage(wide);
    // Erase clears only the 8 columns of the cell, so columns 8 and 9 of the 10-wide image keep
    // their ink.
    model.erase();
    EXPECT_EQ(rows(model.editImage()), (Rows{"........##", ".........#"}));

    model.replaceEditImage(wide);
    // Cut puts the whole 10-wide image into the buffer and leaves a blank image of cell size, 8 x
    // 2.
    model.cut();
    EXPECT_EQ(model.editImage(), BitImage(8, 2));
    EXPECT_EQ(model.editor().copyBuffer, wide);
    model.write();
    // Paste brings back the full 10-wide image and marks the character changed, even right after a
    // write.
    model.paste();
    EXPECT_EQ(model.editImage(), wide);
    EXPECT_TRUE(model.editor().charDirty);
}

TEST(ZorTools, PasteWithAnEmptyBufferDoesNothing) {
    ZorModel model;
    model.newFont(65, 66, 3, 5, "F");
    EXPECT_FALSE(model.canPaste());
    model.paste();
    EXPECT_EQ(model.editImage(), BitImage(3, 5));
    EXPECT_FALSE(model.editor().charDirty);
    // Copying a blank image is enough to enable paste, so canPaste depends on a copy having been
    // made, not on ink.
    model.copy();
    EXPECT_TRUE(model.canPaste());
}

TEST(ZorTools, PixelColumnAndRowOperations) {
    ZorModel model;
    model.newFont(65, 66, 3, 5, "F");
    // The image is 4 wide in a 3-wide cell, so only the last column lies beyond the cell.
    model.replaceEditImage(BitImage(4, 5)); // one column beyond the cell width
    // A whole-row set stops at the cell width: columns 0 to 2 get ink and column 3 does not.
    model.setRow(2, true);
    EXPECT_EQ(rows(model.editImage())[2], "###.");
    // A single column may be set beyond the cell width. Coordinates outside the image, like (9, 9)
    // and row 7, are ignored.
    model.setColumn(3, true);
    model.setColumn(1, false);
    model.setPixel(2, 4, false);
    model.setPixel(9, 9, true); // outside: ignored
    model.setRow(7, true);
    EXPECT_EQ(rows(model.editImage()), (Rows{"...#", "...#", "#.##", "...#", "...#"}));
    model.rotateLeft(); // 5 wide, 4 high: full-row set stops at the cell width
    ASSERT_EQ(rows(model.editImage())[1], "..#..");
    // After the turn the image is 5 wide but the cell is still 3, so only columns 0 to 2 of row 1
    // gain ink.
    model.setRow(1, true);
    EXPECT_EQ(rows(model.editImage())[1], "###..");
}

TEST(ZorTools, NoCharacterEverGetsAnotherHeightInTheFont) {
    ZorModel other;
    other.newFont(65, 66, 4, 12, "Tall");
    // Column 1 of a 4 x 12 image gets ink, and that image is copied to serve as a taller source.
    other.setColumn(1, true);
    other.copy();

    ZorModel model;
    model.newFont(65, 67, 5, 8, "F");
    model.setColumn(0, true);
    model.setRow(0, true);
    // The turn moves the top row into column 0 and column 0 into row 4.
    model.rotateLeft(); // 8 wide, 5 high
    model.write();
    // The 8 x 5 image is stored with blank rows 5 to 7 added, so it fits the 8-row cell.
    EXPECT_EQ(rows(model.font().chars[0].pixels), (Rows{"#.......", "#.......", "#.......", "#.......",
                                                        "########", "........", "........", "........"}));
    expectEveryCharHasCellHeight(model);

    // An image from a taller font: the rows beyond the cell are cut when it is stored.
    model.loadCharIntoEditor(1);
    // The 12-row image goes into a font with 8-row cells. Rows 8 to 11 must never reach a stored
    // character.
    model.replaceEditImage(other.editor().copyBuffer);
    model.insertColumnLeft(ColumnScope::OneChar);
    expectEveryCharHasCellHeight(model);
    model.deleteLastColumn(ColumnScope::AllChars);
    expectEveryCharHasCellHeight(model);
    model.write();
    expectEveryCharHasCellHeight(model);
    // Column 1 has ink in rows 0 to 7, inside the cell, so the written character counts as
    // defined.
    EXPECT_TRUE(model.font().chars[1].defined);

    // Ink only in the rows that are cut does not count as a drawn character.
    model.loadCharIntoEditor(2);
    BitImage lowInk(3, 12);
    // The only ink lies in row 11, beyond the 8 rows that are kept, so the stored character is
    // blank.
    lowInk.setPixel(1, 11, true);
    model.replaceEditImage(lowInk);
    model.write();
    expectEveryCharHasCellHeight(model);
    EXPECT_FALSE(model.font().chars[2].defined);
}
