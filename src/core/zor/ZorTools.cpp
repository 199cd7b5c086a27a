// SPDX-License-Identifier: GPL-3.0-or-later
// The editing tools: moves and turns of the editing image, the clipboard actions, the column and row
// tools that reshape the whole font, and the pixel operations of the mouse.
#include "core/zor/FlipReverseRotateLibrary.h"
#include "core/zor/ZorFont.h"

#include <algorithm>

namespace dotwerk::zor {

namespace {

// Returns a new image of the same size with the content moved by dx, dy; out pixel (x, y) takes
// the source pixel (x - dx, y - dy), so with dx = 1 column 0 stays blank and the last column's ink
// is lost.
BitImage shifted(const BitImage& image, int dx, int dy) {
    BitImage out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.contains(x - dx, y - dy)) out.setPixel(x, y, image.pixel(x - dx, y - dy));
    return out;
}

// The caller must pass a column inside the image; nothing here checks it.
bool columnHasInk(const BitImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y)) return true;
    return false;
}

bool rowHasInk(const BitImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y)) return true;
    return false;
}

// A new image `width` wide: column x is former column x + offset (no ink where that does not exist).
BitImage columnsFrom(const BitImage& image, int width, int offset) {
    // With offset -1, column 0 reads former column -1 and stays blank, so a column is inserted at
    // the left; with offset 1 former column 0 is dropped; with offset 0 a larger width pads blank
    // columns at the right and a smaller one drops the last.
    BitImage out(width, image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            if (image.contains(x + offset, y)) out.setPixel(x, y, image.pixel(x + offset, y));
    return out;
}

// A new image `height` high: row y is former row y + offset (no ink where that does not exist).
BitImage rowsFrom(const BitImage& image, int height, int offset) {
    BitImage out(image.width(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.contains(x, y + offset)) out.setPixel(x, y, image.pixel(x, y + offset));
    return out;
}

} // namespace

// An empty image is ignored, so the editing image never loses its size through this call.
void ZorModel::replaceEditImage(const BitImage& image) {
    if (!hasFont_ || image.isEmpty()) return;
    editor_.editImage = image;
    touch();
}

void ZorModel::shift(ShiftDirection direction) {
    if (!hasFont_) return;
    // Only one of dx, dy is ever nonzero; the move is one pixel and ink pushed past the edge is
    // gone.
    const int dx = direction == ShiftDirection::Right ? 1 : direction == ShiftDirection::Left ? -1 : 0;
    const int dy = direction == ShiftDirection::Down ? 1 : direction == ShiftDirection::Up ? -1 : 0;
    editor_.editImage = shifted(editor_.editImage, dx, dy);
    touch();
}

// Moves the ink one pixel at a time toward the chosen edge until that edge holds ink. Example:
// width 8, ink only in column 5, Right: two shifts bring it to column 7.
void ZorModel::snap(ShiftDirection direction) {
    if (!hasFont_) return;
    BitImage& image = editor_.editImage;
    const bool horizontal = direction == ShiftDirection::Right || direction == ShiftDirection::Left;
    const auto edgeHasInk = [&] {
        switch (direction) {
        case ShiftDirection::Right:
            return columnHasInk(image, image.width() - 1);
        case ShiftDirection::Left:
            return columnHasInk(image, 0);
        case ShiftDirection::Down:
            return rowHasInk(image, image.height() - 1);
        case ShiftDirection::Up:
            return rowHasInk(image, 0);
        }
        // A direction outside the four cases stops the loop at once.
        return true;
    };
    const int dx = direction == ShiftDirection::Right ? 1 : direction == ShiftDirection::Left ? -1 : 0;
    const int dy = direction == ShiftDirection::Down ? 1 : direction == ShiftDirection::Up ? -1 : 0;
    // At most width (or height) shifts, so a blank image, whose edge never has ink, still ends;
    // the isEmpty test keeps edgeHasInk from reading column or row -1 of a zero-sized image.
    for (int n = horizontal ? image.width() : image.height(); n >= 1 && !image.isEmpty(); --n) {
        if (edgeHasInk()) break;
        image = shifted(image, dx, dy);
    }
    // Marks the edit even when no shift happened.
    touch();
}

void ZorModel::invert() {
    if (!hasFont_) return;
    BitImage& image = editor_.editImage;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, !image.pixel(x, y));
    touch();
}

void ZorModel::flipHorizontal() {
    if (!hasFont_) return;
    editor_.editImage = FlipReverseRotateLibrary::FlipHorizontal(editor_.editImage);
    touch();
}

void ZorModel::flipVertical() {
    if (!hasFont_) return;
    editor_.editImage = FlipReverseRotateLibrary::FlipVertical(editor_.editImage);
    touch();
}

void ZorModel::mirror() {
    if (!hasFont_) return;
    // All three turns use the same rotate call: 180 here, 90 for rotateLeft, 270 for rotateRight.
    editor_.editImage = FlipReverseRotateLibrary::Rotate90(180, editor_.editImage);
    touch();
}

void ZorModel::rotateLeft() {
    if (!hasFont_) return;
    editor_.editImage = FlipReverseRotateLibrary::Rotate90(90, editor_.editImage);
    touch();
}

void ZorModel::rotateRight() {
    if (!hasFont_) return;
    editor_.editImage = FlipReverseRotateLibrary::Rotate90(270, editor_.editImage);
    touch();
}

// The editing image is unchanged, so unlike cut there is no touch.
void ZorModel::copy() {
    if (!hasFont_) return;
    editor_.copyBuffer = editor_.editImage;
}

void ZorModel::cut() {
    if (!hasFont_) return;
    editor_.copyBuffer = editor_.editImage;
    // Leaves a blank image of the font's cell size, whatever size the cut image had.
    editor_.editImage = BitImage(font_.cellWidth, font_.cellHeight);
    touch();
}

void ZorModel::paste() {
    if (!canPaste()) return;
    // The buffer is taken whole, its size included.
    editor_.editImage = editor_.copyBuffer;
    touch();
}

// Only columns inside the font's cell width are cleared; columns of a wider image keep their ink.
void ZorModel::erase() {
    if (!hasFont_) return;
    BitImage& image = editor_.editImage;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(font_.cellWidth, image.width()); ++x)
            image.setPixel(x, y, false);
    touch();
}

void ZorModel::write() {
    if (!hasFont_) return;
    // Reloading the current character makes the editor show what the font now holds.
    writeCharToFont();
    loadCharIntoEditor(editor_.current);
}

void ZorModel::insertColumnLeft(ColumnScope scope) {
    columnTool(ColumnEdit::InsertLeft, scope);
}
void ZorModel::insertColumnRight(ColumnScope scope) {
    columnTool(ColumnEdit::InsertRight, scope);
}
void ZorModel::deleteFirstColumn(ColumnScope scope) {
    columnTool(ColumnEdit::DeleteFirst, scope);
}
void ZorModel::deleteLastColumn(ColumnScope scope) {
    columnTool(ColumnEdit::DeleteLast, scope);
}

// offset picks the columns kept as in columnsFrom: InsertLeft -1, DeleteFirst 1, InsertRight and
// DeleteLast 0; w is the current character's width plus or minus one.
void ZorModel::columnTool(ColumnEdit edit, ColumnScope scope) {
    if (!hasFont_) return;
    const bool inserting = edit == ColumnEdit::InsertLeft || edit == ColumnEdit::InsertRight;
    const int offset = edit == ColumnEdit::InsertLeft ? -1 : edit == ColumnEdit::DeleteFirst ? 1 : 0;
    ZorChar& currentChar = font_.chars[std::size_t(editor_.current)];
    const int w = currentChar.width() + (inserting ? 1 : -1);

    // Only the current character and the editing image change. Example: width 5, InsertLeft gives
    // width 6 with a blank column 0; deleting never goes below kToolMinWidth.
    if (scope == ColumnScope::OneChar) {
        if (inserting && w > kToolMaxSize) return;
        const int width = std::max(w, kToolMinWidth);
        editor_.editImage = columnsFrom(editor_.editImage, width, offset);
        // InsertRight widens the stored pixels directly; the other edits store the new editing
        // image fitted to the cell height.
        if (edit == ColumnEdit::InsertRight)
            currentChar.pixels = columnsFrom(currentChar.pixels, width, 0);
        else
            currentChar.pixels = fitToCellHeight(editor_.editImage, font_.cellHeight);
        recomputeProportional();
        return;
    }

    // A font made wider than the tools' limit is left alone by the inserting tools, so they never
    // cut characters they were asked to widen.
    if (edit == ColumnEdit::InsertLeft && font_.cellWidth >= kToolMaxSize) return;
    if (edit == ColumnEdit::InsertRight && font_.cellWidth > kToolMaxSize) return;
    // Every character is cut or padded to this one width, derived from the current character, not
    // from each character's own width.
    const int width = std::clamp(w, kToolMinWidth, kToolMaxSize);
    // The cell width itself moves by one and stays within 1 and kToolMaxSize.
    font_.cellWidth =
        inserting ? std::min(font_.cellWidth + 1, kToolMaxSize) : std::max(font_.cellWidth - 1, 1);
    for (auto& c : font_.chars)
        c.pixels = columnsFrom(c.pixels, width, offset);
    editor_.editImage = columnsFrom(editor_.editImage, width, offset);
    // DeleteLast also stores the new editing image as the current character.
    if (edit == ColumnEdit::DeleteLast)
        currentChar.pixels = fitToCellHeight(editor_.editImage, font_.cellHeight);
}

void ZorModel::insertRowTop() {
    rowTool(RowEdit::InsertTop);
}
void ZorModel::insertRowBottom() {
    rowTool(RowEdit::InsertBottom);
}
void ZorModel::deleteFirstRow() {
    rowTool(RowEdit::DeleteFirst);
}
void ZorModel::deleteLastRow() {
    rowTool(RowEdit::DeleteLast);
}

// Inserting stops at kToolMaxSize rows and deleting at kToolMinHeight; offset works as in
// columnTool. Example: cellHeight 10, DeleteFirst gives 9 rows, row y being former row y + 1.
void ZorModel::rowTool(RowEdit edit) {
    if (!hasFont_) return;
    const bool inserting = edit == RowEdit::InsertTop || edit == RowEdit::InsertBottom;
    if (inserting && font_.cellHeight >= kToolMaxSize) return;
    if (!inserting && font_.cellHeight <= kToolMinHeight) return;
    const int h = font_.cellHeight + (inserting ? 1 : -1);
    const int offset = edit == RowEdit::InsertTop ? -1 : edit == RowEdit::DeleteFirst ? 1 : 0;
    font_.cellHeight = h;
    // Every character and the editing image get the new height, so all keep the cell's height.
    for (auto& c : font_.chars)
        c.pixels = rowsFrom(c.pixels, h, offset);
    editor_.editImage = rowsFrom(editor_.editImage, h, offset);
}

// A point outside the image changes nothing but is still marked as an edit.
void ZorModel::setPixel(int x, int y, bool ink) {
    if (!hasFont_) return;
    if (editor_.editImage.contains(x, y)) editor_.editImage.setPixel(x, y, ink);
    touch();
}

// Only rows inside the cell height are set, and only those the image holds.
void ZorModel::setColumn(int x, bool ink) {
    if (!hasFont_) return;
    BitImage& image = editor_.editImage;
    for (int y = 0; y < font_.cellHeight; ++y)
        if (image.contains(x, y)) image.setPixel(x, y, ink);
    touch();
}

// Only columns inside the cell width are set, and only those the image holds.
void ZorModel::setRow(int y, bool ink) {
    if (!hasFont_) return;
    BitImage& image = editor_.editImage;
    for (int x = 0; x < font_.cellWidth; ++x)
        if (image.contains(x, y)) image.setPixel(x, y, ink);
    touch();
}

} // namespace dotwerk::zor
