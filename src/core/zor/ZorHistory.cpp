#include "core/zor/ZorHistory.h"

namespace dotwerk::zor {

namespace {
std::size_t imageBytes(const BitImage& image) {
    return image.bits().size();
}
} // namespace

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
        if (i < lastChars_.size() && *lastChars_[i] == chars[i]) {
            step.chars.push_back(lastChars_[i]);
            step.bytes += sizeof(void*);
        } else {
            step.chars.push_back(std::make_shared<const ZorChar>(chars[i]));
            step.bytes += sizeof(ZorChar) + imageBytes(chars[i].pixels) + sizeof(void*);
        }
    }
    lastChars_ = step.chars;
    return step;
}

void ZorHistory::apply(const Step& step, ZorModel& model) {
    ZorFont font = step.header;
    font.chars.reserve(step.chars.size());
    for (const auto& c : step.chars)
        font.chars.push_back(*c);
    ZorEditor editor = step.editor;
    // Going back or forth never makes the font count as saved: closing asks rather than loses work.
    if (model.editor().fontUnsaved || !(font == model.font())) editor.fontUnsaved = true;
    model.restore(step.hasFont, std::move(font), editor);
}

void ZorHistory::record(const ZorModel& model) {
    for (const Step& s : redo_)
        bytes_ -= s.bytes;
    redo_.clear();
    undo_.push_back(capture(model));
    bytes_ += undo_.back().bytes;
    trim();
}

bool ZorHistory::undo(ZorModel& model) {
    if (undo_.empty()) return false;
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
    lastChars_.clear();
    bytes_ = 0;
}

void ZorHistory::trim() {
    while (undo_.size() > kMaxSteps || (undo_.size() > kMinSteps && bytes_ > kByteBudget)) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

} // namespace dotwerk::zor
