// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the ZOR editor: whole steps back and forth, shared characters, bounded memory.
#include "core/zor/ZorFile.h"
#include "core/zor/ZorHistory.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using namespace dotwerk::zor;

// Records the model before each of six different edits and keeps the font text and the editing
// image after every step. It then expects undo to restore those snapshots in reverse order and
// redo to replay them forward.
TEST(ZorHistory, UndoAndRedoWalkEveryStepAndEndOnTheSameFont) {
    ZorModel model;
    ZorHistory history;
    model.newFont(33, 40, 5, 8, "H");
    // Index 0 holds the starting font, so states[i] is the font after i steps. With six steps each
    // vector ends with seven entries.
    std::vector<std::string> states{formatFontFile(model.font())};
    std::vector<BitImage> images{model.editImage()};
    const std::vector<std::function<void()>> steps = {
        [&] { model.setPixel(1, 1, true); },
        [&] { model.shift(ShiftDirection::Right); },
        [&] { model.rotateLeft(); },
        [&] { model.write(); },
        [&] { model.insertRowTop(); },
        [&] { model.deleteLastChar([](const std::string&) { return true; }); },
    };
    for (const auto& step : steps) {
        // record runs before the step, so each undo entry captures the state that the step is
        // about to change.
        history.record(model);
        step();
        states.push_back(formatFontFile(model.font()));
        images.push_back(model.editImage());
    }
    model.markSaved(); // a save keeps the history
    // The loop counts i from 5 down to 0. The first undo must give states[5], the font as it was
    // before the sixth step.
    for (std::size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(history.undo(model));
        EXPECT_EQ(formatFontFile(model.font()), states[i]) << i;
        EXPECT_EQ(model.editImage(), images[i]) << i;
    }
    // Six undos empty the history, so the seventh reports failure and leaves the model as it is.
    EXPECT_FALSE(history.undo(model));
    // Undoing past the save at the end moves away from the saved font, so the unsaved flag has to
    // come back.
    EXPECT_TRUE(model.editor().fontUnsaved) << "the font differs from the one saved";
    // The first redo must give states[1] and the sixth must give states[6], the font that was
    // saved.
    for (std::size_t i = 1; i <= steps.size(); ++i) {
        ASSERT_TRUE(history.redo(model));
        EXPECT_EQ(formatFontFile(model.font()), states[i]) << i;
    }
    EXPECT_FALSE(history.redo(model));
}

TEST(ZorHistory, NewChangeDropsTheRedoStepsAndTheCopyBufferIsNotUndone) {
    ZorModel model;
    ZorHistory history;
    model.newFont(65, 66, 4, 6, "H");
    history.record(model);
    model.setPixel(0, 0, true);
    model.copy();
    // The copy happened after the recorded state, yet undo leaves the 4-wide copy buffer alone.
    ASSERT_TRUE(history.undo(model));
    EXPECT_TRUE(history.canRedo());
    EXPECT_EQ(model.editor().copyBuffer.width(), 4);
    // Recording a new change after an undo discards the pending redo step.
    history.record(model);
    model.setPixel(1, 1, true);
    EXPECT_FALSE(history.canRedo());
}

TEST(ZorHistory, KeepsAtLeastAHundredStepsWithinItsBudget) {
    ZorModel model;
    ZorHistory history;
    model.newFont(1, 255, 64, 64, "Big");
    // Pixel edits share every stored character: they cost about one editing image each.
    for (int i = 0; i < 300; ++i) {
        history.record(model);
        // (i % 64, (i / 64) % 64) gives 300 distinct pixels, so every step really changes the
        // editing image.
        model.setPixel(i % 64, (i / 64) % 64, true);
    }
    EXPECT_EQ(history.undoSteps(), 300u);
    // The budget is 8 MiB.
    EXPECT_LT(history.bytes(), 8u * 1024u * 1024u);

    // Steps that change every character cost a whole font: the oldest go once the budget is full,
    // but never below a hundred steps.
    for (const std::size_t budget : {std::size_t(4) << 20, std::size_t(1) << 20}) {
        // The constructor argument is the byte budget. The loop runs once with 4 MiB and once with
        // 1 MiB.
        ZorHistory small(budget);
        model.newFont(1, 255, 32, 32, "Big");
        for (int i = 0; i < 250; ++i) {
            small.record(model);
            ZorFont font = model.font();
            for (auto& c : font.chars)
                c.pixels.setPixel(i % 32, i / 32, true);
            model.replaceFont(font);
        }
        EXPECT_GE(small.undoSteps(), ZorHistory::kMinSteps) << budget;
        EXPECT_LT(small.undoSteps(), 250u) << budget;
        // The byte bound is only checked when more than kMinSteps remain, because the guaranteed
        // minimum may exceed a small budget.
        if (small.undoSteps() > ZorHistory::kMinSteps) EXPECT_LE(small.bytes(), budget);
        // One undo returns to the font before step 249. That font has pixel 248 at (24, 7) set but
        // not pixel 249 at (25, 7).
        ASSERT_TRUE(small.undo(model));
        EXPECT_TRUE(model.font().chars[0].pixels.pixel(248 % 32, 248 / 32));
        EXPECT_FALSE(model.font().chars[0].pixels.pixel(249 % 32, 249 / 32));
    }
}
