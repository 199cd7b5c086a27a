// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorFont.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace dotwerk::zor {

// Undo and redo for the ZOR editor: a step is the whole font and editing state before a change.
// Characters are kept packed eight pixels a byte, and those that did not change between steps are
// shared, so a pixel edit or a write costs little; at least kMinSteps steps are kept, older ones go
// once the history holds more than its byte budget.
class ZorHistory {
  public:
    static constexpr std::size_t kMinSteps = 100;
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kByteBudget = 48u * 1024u * 1024u;

    explicit ZorHistory(std::size_t byteBudget = kByteBudget) : budget_(byteBudget) {}

    // Call before a change: the state now becomes the step the next undo returns to. Drops the redo steps.
    void record(const ZorModel& model);
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Return false when there was nothing to undo or redo.
    bool undo(ZorModel& model);
    bool redo(ZorModel& model);
    void clear();

    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    struct PackedChar {
        int width = 0;
        int height = 0;
        bool defined = false;
        bool marked = false;
        std::vector<std::uint8_t> bits; // row by row, eight pixels a byte
        bool sameAs(const ZorChar& c) const;
    };
    struct Step {
        bool hasFont = false;
        ZorFont header; // the font without its characters
        std::vector<std::shared_ptr<const PackedChar>> chars;
        ZorEditor editor; // without the copy buffer
        std::size_t bytes = 0;
    };
    Step capture(const ZorModel& model);
    void apply(const Step& step, ZorModel& model);
    void trim();

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::vector<std::shared_ptr<const PackedChar>> lastChars_; // the characters of the newest step made
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

} // namespace dotwerk::zor
