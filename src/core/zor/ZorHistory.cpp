// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorHistory.h"

namespace dotwerk::zor {

namespace {

// One byte per unpacked pixel serves as the size estimate of the editing image.
std::size_t imageBytes(const BitImage& image) {
    return image.bits().size();
}

// Pixel i in row order goes to bit i % 8 of byte i / 8; for example, 10 pixels give 2 bytes, and
// pixel 9 is bit 1 of byte 1.
std::vector<std::uint8_t> pack(const BitImage& image) {
    const auto& bits = image.bits();
    std::vector<std::uint8_t> out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] |= std::uint8_t(1u << (i % 8));
    return out;
}

// The reverse of pack; packed must hold at least (width * height + 7) / 8 bytes.
BitImage unpack(int width, int height, const std::vector<std::uint8_t>& packed) {
    BitImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (packed[i / 8] & (1u << (i % 8))) image.setPixel(x, y, true);
        }
    return image;
}

} // namespace

bool ZorHistory::PackedChar::sameAs(const ZorChar& c) const {
    // Width and height are compared first, so the pixel loop below reads only bytes that pack
    // produced for the same size.
    if (width != c.pixels.width() || height != c.pixels.height() || defined != c.defined || marked != c.marked)
        return false;
    const auto& pixels = c.pixels.bits();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (bool(bits[i / 8] & (1u << (i % 8))) != (pixels[i] != 0)) return false;
    return true;
}

// Captures the font without characters and the editor without the copy buffer. Each character
// equal to the entry at the same index of the previous capture reuses that shared entry and costs
// one pointer; only changed characters are packed again.
ZorHistory::Step ZorHistory::capture(const ZorModel& model) {
    Step step;
    step.hasFont = model.hasFont();
    step.header = model.font();
    step.header.chars.clear();
    step.editor = model.editor();
    step.editor.copyBuffer = BitImage();
    step.bytes = sizeof(Step) + imageBytes(step.editor.editImage) + step.header.unsortedText.size() +
                 step.header.sortedText.size();
    const auto& chars = model.font().chars;
    step.chars.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i < lastChars_.size() && lastChars_[i]->sameAs(chars[i])) {
            step.chars.push_back(lastChars_[i]);
            step.bytes += sizeof(void*);
        } else {
            auto packed = std::make_shared<PackedChar>();
            packed->width = chars[i].pixels.width();
            packed->height = chars[i].pixels.height();
            packed->defined = chars[i].defined;
            packed->marked = chars[i].marked;
            packed->bits = pack(chars[i].pixels);
            step.bytes += sizeof(PackedChar) + packed->bits.size() + sizeof(void*);
            step.chars.push_back(std::move(packed));
        }
    }
    // The next capture compares against these, whether it goes to the undo or the redo list.
    lastChars_ = step.chars;
    return step;
}

void ZorHistory::apply(const Step& step, ZorModel& model) {
    ZorFont font = step.header;
    font.chars.reserve(step.chars.size());
    for (const auto& c : step.chars) {
        ZorChar ch;
        ch.pixels = unpack(c->width, c->height, c->bits);
        ch.defined = c->defined;
        ch.marked = c->marked;
        font.chars.push_back(std::move(ch));
    }
    ZorEditor editor = step.editor;
    // Going back or forth never makes the font count as saved: closing asks rather than loses work.
    if (model.editor().fontUnsaved || !(font == model.font())) editor.fontUnsaved = true;
    model.restore(step.hasFont, std::move(font), editor);
}

void ZorHistory::record(const ZorModel& model) {
    // Subtracting the dropped redo steps keeps bytes_ equal to the sum over both lists.
    for (const Step& s : redo_)
        bytes_ -= s.bytes;
    redo_.clear();
    undo_.push_back(capture(model));
    bytes_ += undo_.back().bytes;
    trim();
}

bool ZorHistory::undo(ZorModel& model) {
    if (undo_.empty()) return false;
    // The current state goes onto the redo list before the older one is put back, so redo returns
    // here; undo and redo never trim.
    redo_.push_back(capture(model));
    bytes_ += redo_.back().bytes;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= step.bytes;
    apply(step, model);
    return true;
}

bool ZorHistory::redo(ZorModel& model) {
    if (redo_.empty()) return false;
    undo_.push_back(capture(model));
    bytes_ += undo_.back().bytes;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= step.bytes;
    apply(step, model);
    return true;
}

void ZorHistory::clear() {
    undo_.clear();
    redo_.clear();
    // lastChars_ is cleared too, so the next capture packs every character afresh.
    lastChars_.clear();
    bytes_ = 0;
}

void ZorHistory::trim() {
    // Beyond 1000 steps the oldest always go; beyond 100 they go only while over budget, so 100
    // steps stay even when the budget is exceeded.
    while (undo_.size() > kMaxSteps || (undo_.size() > kMinSteps && bytes_ > budget_)) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

} // namespace dotwerk::zor
