// SPDX-License-Identifier: GPL-3.0-or-later
// Characters rendered from an installed font (DejaVu Sans) into the ZOR's cells.
#include "core/zor/ZorImport.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/zor/ZorTestUtil.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using namespace dotwerk::zor;

namespace {

// Scans every column of row y and stops at the first pixel with ink.
bool rowHasInk(const BitImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y)) return true;
    return false;
}

// Scans every row of column x and stops at the first pixel with ink.
bool columnHasInk(const BitImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y)) return true;
    return false;
}

// All other fields of the import state keep their defaults, so autoPlace is off unless the test
// sets it.
ZorImportState dejaVu(int size) {
    ZorImportState state;
    state.fontName = "DejaVu Sans";
    state.pointSize = size;
    return state;
}

} // namespace

// Each letter is rendered into an 8 x 8 cell with automatic placement. The placement has to shift
// the ink so that it touches both row 0 and column 0.
TEST(ZorImport, AutomaticPlacementPutsInkIntoTheTopRowAndLeftColumn) {
    FreeTypeRenderer renderer;
    for (const char letter : {'A', 'g', 'j', 'W'}) {
        SCOPED_TRACE(std::string(1, letter));
        ZorImportState state = dejaVu(8);
        state.autoPlace = true;
        const BitImage image = renderCharFromFont(renderer, letter, state, 8, 8);
        EXPECT_TRUE(rowHasInk(image, 0));
        EXPECT_TRUE(columnHasInk(image, 0));
        // renderCharFromFont writes back into the state it is given: automatic placement is
        // switched off after one use, and the offsets it chose stay non-positive.
        EXPECT_FALSE(state.autoPlace);
        EXPECT_LE(state.offsetY, 0);
        EXPECT_LE(state.offsetX, 0);
    }
}

TEST(ZorImport, ShiftedRenderingMovesByOnePixelAndKeepsTheOffsets) {
    FreeTypeRenderer renderer;
    ZorImportState state = dejaVu(8);
    state.autoPlace = true;
    const BitImage placed = renderCharFromFont(renderer, 'A', state, 8, 8);
    // Raising offsetY by one must move every pixel one row down. Row 0 becomes empty, and row y of
    // the new image equals row y - 1 of the placed one.
    state.offsetY += 1; // "Shift down"
    const BitImage down = renderCharFromFont(renderer, 'A', state, 8, 8);
    EXPECT_FALSE(rowHasInk(down, 0));
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(down.pixel(x, y), placed.pixel(x, y - 1)) << x << "," << y;
    // Without automatic placement the offsets stay for the next rendering.
    const BitImage again = renderCharFromFont(renderer, 'A', state, 8, 8);
    EXPECT_EQ(again, down);
}

TEST(ZorImport, CharacterWithoutInkIsPlacedOutOfTheCell) {
    FreeTypeRenderer renderer;
    ZorImportState state = dejaVu(8);
    state.autoPlace = true;
    // The space has no ink, so automatic placement yields an empty image. It stores -60 in both
    // offsets.
    const BitImage image = renderCharFromFont(renderer, ' ', state, 8, 8);
    EXPECT_EQ(image, BitImage(8, 8));
    EXPECT_EQ(state.offsetX, -60);
    EXPECT_EQ(state.offsetY, -60);
}

TEST(ZorImport, ImportAllWritesEveryCharacterAtTheEditedCharactersSize) {
    FreeTypeRenderer renderer;
    ZorModel model;
    model.newFont(32, 127, 8, 8, "Imp");
    // The character being edited is 6 wide: every character takes that width.
    model.loadCharIntoEditor(40);
    model.deleteLastColumn(ColumnScope::OneChar);
    model.deleteLastColumn(ColumnScope::OneChar);
    ASSERT_EQ(model.editImage().width(), 6);
    ZorImportState state = dejaVu(8);
    std::vector<int> shown;
    // The callback receives each character's index. The range 32 to 127 holds 96 characters, so
    // the indexes run from 0 to 95.
    importAllChars(model, renderer, state, 40, [&](int row) { shown.push_back(row); });

    ASSERT_EQ(shown.size(), 96u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 95);
    const ZorFont& font = model.font();
    for (int i = 0; i < font.count(); ++i) {
        const ZorChar& c = font.chars[std::size_t(i)];
        EXPECT_EQ(c.width(), 6) << i;
        EXPECT_EQ(c.pixels.height(), 8) << i;
    }
    EXPECT_TRUE(font.charOf('A').defined);
    EXPECT_TRUE(rowHasInk(font.charOf('A').pixels, 0));
    // The blank renders empty yet stays defined.
    EXPECT_EQ(font.charOf(32).pixels, BitImage(6, 8));
    EXPECT_TRUE(font.charOf(32).defined);
    EXPECT_TRUE(model.editor().fontUnsaved);
    // After the import the editor stays on index 40, and its image is not marked as changed.
    EXPECT_EQ(model.editor().current, 40);
    EXPECT_FALSE(model.editor().charDirty);
}

TEST(ZorImport, QuestionNamesCountFontAndSize) {
    EXPECT_EQ(importAllQuestion(96, "DejaVu Sans", 8),
              "Replace all 96 characters with the rendering of DejaVu Sans 8 pt?");
}
