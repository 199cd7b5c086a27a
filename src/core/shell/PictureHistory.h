// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace dotwerk {

// Undo and redo for a picture edited in steps. A step keeps only the rectangle that changed, before
// and after, so a long history of brush strokes costs little; a change of size keeps both pictures.
// The oldest steps go when there are more than maxSteps or their pixels pass maxBytes.
class PictureHistory {
  public:
    explicit PictureHistory(std::size_t maxSteps = 200, std::size_t maxBytes = std::size_t(64) << 20);

    // Records the step from `before` to `after` and drops the redo steps; false (nothing recorded)
    // when the two are equal.
    bool record(const Picture& before, const Picture& after);
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Takes the picture one step back or forward; false when there is no such step.
    bool undo(Picture& picture);
    bool redo(Picture& picture);
    void clear();

    // Rewrites every stored pixel, as f(x, y, colour) gives it: the picture's colours changed and
    // an undo must bring back the drawing in the new colours.
    void recolour(const std::function<Rgb(int x, int y, Rgb colour)>& f);

    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    struct Step {
        int x = 0, y = 0, width = 0, height = 0; // the changed rectangle (in both pictures)
        int beforeWidth = 0, beforeHeight = 0, afterWidth = 0, afterHeight = 0;
        std::vector<Rgb> before, after; // the rectangle's pixels, or whole pictures on a size change
        bool resized() const { return beforeWidth != afterWidth || beforeHeight != afterHeight; }
        std::size_t bytes() const { return (before.size() + after.size()) * sizeof(Rgb); }
    };
    static void apply(const Step& step, bool forward, Picture& picture);
    void trim();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
};

} // namespace dotwerk
