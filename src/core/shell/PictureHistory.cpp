// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureHistory.h"

#include <algorithm>

namespace dotwerk {

namespace {

// Copies the rectangle row by row, left to right, the same order in which apply writes it back;
// the caller keeps the rectangle inside the picture.
std::vector<Rgb> cut(const Picture& picture, int x, int y, int width, int height) {
    std::vector<Rgb> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            pixels.push_back(picture.pixel(px, py));
    return pixels;
}

} // namespace

// A limit of zero steps is raised to one.
PictureHistory::PictureHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(std::max<std::size_t>(1, maxSteps)), maxBytes_(maxBytes) {}

bool PictureHistory::record(const Picture& before, const Picture& after) {
    Step step;
    step.beforeWidth = before.width();
    step.beforeHeight = before.height();
    step.afterWidth = after.width();
    step.afterHeight = after.height();
    // Pictures of different sizes share no rectangle, so both pictures are kept whole.
    if (step.resized()) {
        step.before = before.pixels();
        step.after = after.pixels();
    } else {
        // Equal pictures record nothing and leave the redo steps in place.
        if (before == after) return false;
        // The bounds start inverted, so the first differing pixel sets all four; for example,
        // changes at (2,5) and (4,3) give the rectangle x=2, y=3, width 3, height 3.
        int x0 = before.width(), y0 = before.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        step.x = x0;
        step.y = y0;
        step.width = x1 - x0 + 1;
        step.height = y1 - y0 + 1;
        step.before = cut(before, step.x, step.y, step.width, step.height);
        step.after = cut(after, step.x, step.y, step.width, step.height);
    }
    // bytes_ is the sum over both deques, so dropped redo steps are subtracted first.
    for (const auto& s : redo_)
        bytes_ -= s.bytes();
    redo_.clear();
    bytes_ += step.bytes();
    undo_.push_back(std::move(step));
    // Trimming follows the push, so the new step itself is never the one dropped.
    trim();
    return true;
}

void PictureHistory::trim() {
    // Keep at least the newest step, however big: it is the one the user most likely wants back.
    while (undo_.size() > 1 && (undo_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
}

// forward selects the after side; a resized step swaps in a whole picture of that side's size,
// while any other step overwrites only its rectangle in place.
void PictureHistory::apply(const Step& step, bool forward, Picture& picture) {
    const auto& pixels = forward ? step.after : step.before;
    if (step.resized()) {
        Picture whole(forward ? step.afterWidth : step.beforeWidth, forward ? step.afterHeight : step.beforeHeight);
        whole.pixels() = pixels;
        picture = std::move(whole);
        return;
    }
    std::size_t i = 0;
    for (int y = step.y; y < step.y + step.height; ++y)
        for (int x = step.x; x < step.x + step.width; ++x)
            picture.setPixel(x, y, pixels[i++]);
}

bool PictureHistory::undo(Picture& picture) {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // A picture of another size than the step left behind cannot take it back.
    if (picture.width() != step.afterWidth || picture.height() != step.afterHeight) {
        // The step is discarded, not moved to redo, so its bytes leave the count; undo then
        // returns false even though a step existed.
        bytes_ -= step.bytes();
        return false;
    }
    apply(step, false, picture);
    redo_.push_back(std::move(step));
    return true;
}

bool PictureHistory::redo(Picture& picture) {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    // The same applies on redo: a picture whose size differs from the step's before side loses
    // that step.
    if (picture.width() != step.beforeWidth || picture.height() != step.beforeHeight) {
        bytes_ -= step.bytes();
        return false;
    }
    apply(step, true, picture);
    undo_.push_back(std::move(step));
    return true;
}

void PictureHistory::clear() {
    undo_.clear();
    redo_.clear();
    // Resetting the count keeps bytes_ in step with the now empty deques.
    bytes_ = 0;
}

void PictureHistory::recolour(const std::function<Rgb(int x, int y, Rgb colour)>& f) {
    auto rewrite = [&f](Step& step) {
        auto map = [&f](std::vector<Rgb>& pixels, int x0, int y0, int width) {
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = f(x0 + int(i % std::size_t(width)), y0 + int(i / std::size_t(width)), pixels[i]);
        };
        if (step.resized()) {
            // A zero width is skipped because it would divide by zero in map.
            if (step.beforeWidth > 0) map(step.before, 0, 0, step.beforeWidth);
            if (step.afterWidth > 0) map(step.after, 0, 0, step.afterWidth);
        } else if (step.width > 0) {
            map(step.before, step.x, step.y, step.width);
            map(step.after, step.x, step.y, step.width);
        }
    };
    for (auto& s : undo_)
        rewrite(s);
    for (auto& s : redo_)
        rewrite(s);
}

} // namespace dotwerk
