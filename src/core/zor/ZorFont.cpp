// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorFont.h"

#include "core/shell/Error.h"

#include <algorithm>

namespace dotwerk::zor {

ZorFont makeFont(int firstCode, int lastCode, int cellWidth, int cellHeight, const std::string& name,
                 bool extRange, const std::string& unsortedText, const std::string& sortedText) {
    // The order check runs first, so the limit check below always sees a positive count and its
    // message covers only the format's limits.
    if (firstCode > lastCode)
        throw DotwerkError("Wrong font range: the first code " + std::to_string(firstCode) +
                           " lies above the last code " + std::to_string(lastCode) + ".");
    // Example: 0..255 gives 256 characters, above kMaxCount, and is rejected; 1..255 (255
    // characters) passes.
    if (firstCode < 0 || lastCode > kMaxCode || lastCode - firstCode + 1 > kMaxCount)
        throw DotwerkError(
            "Wrong font range: codes run from 0 to 255 and a font holds at most 255 characters.");
    if (cellWidth < 1 || cellWidth > kMaxCellSize || cellHeight < 1 || cellHeight > kMaxCellSize)
        throw DotwerkError("Wrong font size: width and height run from 1 to 64.");

    ZorFont font;
    font.name = name;
    font.firstCode = firstCode;
    font.cellWidth = cellWidth;
    font.cellHeight = cellHeight;
    font.proportional = false;
    font.extRange = extRange;
    font.unsortedText = unsortedText;
    font.sortedText = sortedText;
    // Index i holds code firstCode + i; every image below starts cellWidth wide with no ink.
    font.chars.resize(std::size_t(lastCode - firstCode + 1));
    for (int i = 0; i < font.count(); ++i) {
        ZorChar& c = font.chars[std::size_t(i)];
        c.pixels = BitImage(cellWidth, cellHeight);
        // Only the entry for code 32 is defined; for example, range 30..40 defines index 2, and a
        // range without 32 defines none.
        c.defined = firstCode + i == kSpaceCode;
    }
    // Marks are set after the loop because applyMarks walks font.chars, which must already hold
    // all entries.
    applyMarks(font);
    return font;
}

std::string saveCharQuestion(int code) {
    // code & 0xFF keeps one byte, so 65 shows as "A", while 32 shows as the word "space".
    const std::string shown = code == kSpaceCode ? std::string("space") : std::string(1, char(code & 0xFF));
    return "Save char (  [ " + shown + " ]  -  ascii: " + std::to_string(code) + "  ) ?   ";
}

bool isCharEmpty(const BitImage& image, int code) {
    // A space with no ink still counts as drawn, so writing a blank space keeps it defined.
    if (code == kSpaceCode) return false;
    return std::none_of(image.bits().begin(), image.bits().end(), [](std::uint8_t b) { return b != 0; });
}

void applyMarks(ZorFont& font) {
    // One flag per byte value; without extRange all stay false, so every existing mark is cleared.
    bool present[256] = {};
    if (font.extRange)
        for (unsigned char c : font.sortedText)
            present[c] = true;
    for (int i = 0; i < font.count(); ++i)
        font.chars[std::size_t(i)].marked = present[(font.firstCode + i) & 0xFF];
}

// Only rows change; the width is kept. An 8x10 image fitted to 8 loses rows 8 and 9; fitted to 12,
// it gets blank rows 8..11.
BitImage fitToCellHeight(const BitImage& image, int cellHeight) {
    if (image.height() == cellHeight) return image;
    BitImage out(image.width(), cellHeight);
    for (int y = 0; y < std::min(cellHeight, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y, image.pixel(x, y));
    return out;
}

void ZorModel::newFont(int firstCode, int lastCode, int cellWidth, int cellHeight, const std::string& name,
                       bool extRange, const std::string& unsortedText, const std::string& sortedText) {
    // makeFont throws before replaceFont runs, so a rejected range or size leaves the model's font
    // and editor untouched.
    replaceFont(
        makeFont(firstCode, lastCode, cellWidth, cellHeight, name, extRange, unsortedText, sortedText));
}

void ZorModel::setCharset(const CharacterSet& set) {
    // Choosing the same set again, or having no font, marks nothing unsaved.
    if (!hasFont_ || font_.charset == &set) return;
    font_.charset = &set;
    editor_.fontUnsaved = true;
}

void ZorModel::replaceFont(ZorFont font) {
    font_ = std::move(font);
    hasFont_ = true;
    // This call comes after hasFont_ is set, because loadCharIntoEditor returns without loading
    // while no font exists.
    loadCharIntoEditor(0);
    editor_.fontUnsaved = false;
}

void ZorModel::setName(const std::string& name) {
    font_.name = name;
}

void ZorModel::loadCharIntoEditor(int index) {
    // An out-of-range index is ignored, so the editor keeps its previous character and image.
    if (!hasFont_ || index < 0 || index >= font_.count()) return;
    editor_.current = index;
    editor_.editImage = font_.chars[std::size_t(index)].pixels;
    editor_.charDirty = false;
}

void ZorModel::writeCharToFont() {
    if (!hasFont_) return;
    // editor_.current is used unchecked; loadCharIntoEditor and deleteLastChar keep it within the
    // font's count.
    ZorChar& c = font_.chars[std::size_t(editor_.current)];
    c.pixels = fitToCellHeight(editor_.editImage, font_.cellHeight);
    c.defined = !isCharEmpty(c.pixels, font_.firstCode + editor_.current);
    // charDirty stays set here; the caller's reload clears it.
    editor_.fontUnsaved = true;
}

void ZorModel::recomputeProportional() {
    if (!hasFont_) return;
    // Example: with cellWidth 8, one character 7 wide makes the font proportional; a font with no
    // characters is not.
    font_.proportional = std::any_of(font_.chars.begin(), font_.chars.end(),
                                     [&](const ZorChar& c) { return c.width() != font_.cellWidth; });
}

int ZorModel::maxCharWidth() const {
    // Returns 0 when there are no characters.
    int widest = 0;
    for (const auto& c : font_.chars)
        widest = std::max(widest, c.width());
    return widest;
}

bool ZorModel::addCharAtEnd() {
    // The new entry takes code lastCode + 1 and is empty, undefined and unmarked; it stops at 255
    // characters or at code 255.
    if (!hasFont_ || font_.count() >= kMaxCount || font_.lastCode() >= kMaxCode) return false;
    ZorChar c;
    c.pixels = BitImage(font_.cellWidth, font_.cellHeight);
    font_.chars.push_back(std::move(c));
    return true;
}

bool ZorModel::deleteLastChar(const ConfirmFn& confirm) {
    if (!hasFont_ || font_.count() <= 1) return false;
    // A defined last character needs a confirm that returns true; a null confirm counts as No. An
    // undefined one goes without asking.
    if (font_.chars.back().defined && !(confirm && confirm(kDeleteLastCharQuestion))) return false;
    font_.chars.pop_back();
    // The editor must never write into the removed entry: it moves to the new last character.
    if (editor_.current >= font_.count()) loadCharIntoEditor(font_.count() - 1);
    return true;
}

std::string ZorModel::sizeText() const {
    if (!hasFont_) return {};
    if (font_.proportional) return " proportional";
    return " fixed " + std::to_string(font_.cellWidth) + " x " + std::to_string(font_.cellHeight);
}

std::string ZorModel::rangeText() const {
    if (!hasFont_) return {};
    return " " + std::to_string(font_.firstCode) + " - " + std::to_string(font_.lastCode());
}

std::string ZorModel::countText() const {
    if (!hasFont_) return {};
    return " " + std::to_string(font_.count());
}

std::string ZorModel::widthText() const {
    if (!hasFont_) return {};
    return " " + std::to_string(editor_.editImage.width());
}

void ZorModel::restore(bool hasFont, ZorFont font, const ZorEditor& editor) {
    // The copy buffer is moved out and put back, so undo and redo never change what Paste inserts.
    BitImage copyBuffer = std::move(editor_.copyBuffer);
    hasFont_ = hasFont;
    font_ = std::move(font);
    editor_ = editor;
    editor_.copyBuffer = std::move(copyBuffer);
}

void ZorModel::markSaved() {
    editor_.charDirty = false;
    editor_.fontUnsaved = false;
}

} // namespace dotwerk::zor
