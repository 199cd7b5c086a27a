// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/CharacterSet.h"
#include "core/shell/Picture.h"

#include <functional>
#include <string>
#include <vector>

namespace dotwerk::zor {

// Limits of a ZOR font: one-byte codes, at most 255 characters, cells up to 64 pixels.
constexpr int kMaxCode = 255;
constexpr int kMaxCount = 255;
constexpr int kMaxCellSize = 64;
// The column and row tools never grow a font beyond these, nor shrink it below.
constexpr int kToolMaxSize = 32;
constexpr int kToolMinWidth = 1;
constexpr int kToolMinHeight = 5;

constexpr int kSpaceCode = 32;

// One character: its own width and cellHeight rows of ink / no ink (the image is width x cellHeight).
struct ZorChar {
    BitImage pixels;
    bool defined = false;
    bool marked = false;

    int width() const { return pixels.width(); }
    friend bool operator==(const ZorChar&, const ZorChar&) = default;
};

// A run of consecutive one-byte codes, each a small one-bit picture of the common height.
struct ZorFont {
    std::string name = "Untitled";
    int firstCode = 0;
    int cellWidth = 8;
    int cellHeight = 8;
    bool proportional = false;
    bool extRange = false;
    std::string unsortedText;
    std::string sortedText;
    std::vector<ZorChar> chars;
    // What the codes stand for: the character imported from a system font, the comments of the C
    // export, the BDF's registry.
    const CharacterSet* charset = &cp1250Set();
    // Where a glyph's pen and baseline lie in its cell, for BDF: the rows of the cell below the baseline
    // and the columns left of the pen (a font whose glyphs reach left of it). The .lxf keeps them.
    int descent = 0;
    int originX = 0;

    int count() const { return int(chars.size()); }
    int lastCode() const { return firstCode + count() - 1; }
    bool containsCode(int code) const { return code >= firstCode && code <= lastCode(); }
    const ZorChar& charOf(int code) const { return chars[std::size_t(code - firstCode)]; }

    friend bool operator==(const ZorFont&, const ZorFont&) = default;
};

// The editing state beside the font.
struct ZorEditor {
    int current = 0;
    BitImage editImage;
    BitImage copyBuffer; // 0 x 0 until the first Copy or Cut
    bool charDirty = false;
    bool fontUnsaved = false;
};

// Builds a font as "New font" does: every character cellWidth wide and empty, only code 32 defined,
// marks from sortedText when extRange. Throws DotwerkError for a range or size the format cannot hold
// (first code above last code, more than 255 characters, a code above 255, a cell outside 1..64).
ZorFont makeFont(int firstCode, int lastCode, int cellWidth, int cellHeight, const std::string& name,
                 bool extRange = false, const std::string& unsortedText = {},
                 const std::string& sortedText = {});

// True when the image holds no ink and the code is not 32 (the space is never empty).
bool isCharEmpty(const BitImage& image, int code);

// Sets `marked` of every character from the font's sortedText (only with extRange).
void applyMarks(ZorFont& font);

// The image as a character of a font `cellHeight` high: rows beyond it are cut, missing rows are no ink,
// so a rotated or pasted image never gives a character of another height.
BitImage fitToCellHeight(const BitImage& image, int cellHeight);

// The editor's questions (caption "Confirmation", Yes / No).
inline constexpr const char* kDeleteLastCharQuestion = "Delete last char ? ";
inline constexpr const char* kUnsavedDataQuestion = "There are unsaved data, would you like to continue ?   ";
// Asked before leaving a changed character: its byte (or "space") and its code.
std::string saveCharQuestion(int code);

// Asked before a defined last character is deleted; true means go ahead.
using ConfirmFn = std::function<bool(const std::string& question)>;

enum class ShiftDirection { Right, Left, Down, Up };
enum class ColumnScope { AllChars, OneChar };

// The ZOR's one font and its editor. Every operation is what one button, menu item or mouse action of
// the editor window runs; every one does nothing while no font exists.
class ZorModel {
  public:
    bool hasFont() const { return hasFont_; }
    const ZorFont& font() const { return font_; }
    const ZorEditor& editor() const { return editor_; }
    const BitImage& editImage() const { return editor_.editImage; }

    // --- font and characters -------------------------------------------------------------------
    // Replaces the font (see makeFont); loads character 0; clears both change flags. The copy buffer stays.
    void newFont(int firstCode, int lastCode, int cellWidth, int cellHeight, const std::string& name,
                 bool extRange = false, const std::string& unsortedText = {},
                 const std::string& sortedText = {});
    // Replaces the font by a ready one (a read file); loads character 0, clears both change flags.
    void replaceFont(ZorFont font);
    void setName(const std::string& name);
    // What the codes stand for; the file keeps it, so the font counts as unsaved.
    void setCharset(const CharacterSet& set);

    void loadCharIntoEditor(int index);
    // Stores the editing image as the current character (fitted to cellHeight) and updates `defined`;
    // the caller reloads the character, as the "write" action does.
    void writeCharToFont();
    void recomputeProportional();
    int maxCharWidth() const;
    // Return whether anything changed.
    bool addCharAtEnd();
    bool deleteLastChar(const ConfirmFn& confirm);

    // Status bar texts.
    std::string sizeText() const;
    std::string rangeText() const;
    std::string countText() const;
    std::string widthText() const;

    // Replaces the editing image by a drawn one (a character rendered from a system font).
    void replaceEditImage(const BitImage& image);

    // --- tools on the editing image --------------------------------------------------------------
    void shift(ShiftDirection direction);
    void snap(ShiftDirection direction);
    void invert();
    void flipHorizontal();
    void flipVertical();
    void mirror();
    void rotateLeft();
    void rotateRight();

    // --- actions -------------------------------------------------------------------------------
    void copy();
    void cut();
    bool canPaste() const { return hasFont_ && !editor_.copyBuffer.isEmpty(); }
    void paste(); // nothing while the copy buffer was never filled
    void erase();
    void write(); // writeCharToFont, then reload the current character

    // --- column tools (all characters or the current one) and row tools (all characters) -----------
    void insertColumnLeft(ColumnScope scope);
    void insertColumnRight(ColumnScope scope);
    void deleteFirstColumn(ColumnScope scope);
    void deleteLastColumn(ColumnScope scope);
    void insertRowTop();
    void insertRowBottom();
    void deleteFirstRow();
    void deleteLastRow();

    // --- mouse editing ---------------------------------------------------------------------------
    // Positions outside the image are ignored; every call marks the character changed.
    void setPixel(int x, int y, bool ink);
    void setColumn(int x, bool ink);
    void setRow(int y, bool ink);

    // Saving writes the font only; the editing image stays as it is.
    void markSaved();

    // Puts back an earlier font and editing state (undo, redo); the copy buffer stays as it is.
    void restore(bool hasFont, ZorFont font, const ZorEditor& editor);

  private:
    void touch() { editor_.charDirty = true; }
    enum class ColumnEdit { InsertLeft, InsertRight, DeleteFirst, DeleteLast };
    void columnTool(ColumnEdit edit, ColumnScope scope);
    enum class RowEdit { InsertTop, InsertBottom, DeleteFirst, DeleteLast };
    void rowTool(RowEdit edit);

    bool hasFont_ = false;
    ZorFont font_;
    ZorEditor editor_;
};

} // namespace dotwerk::zor
