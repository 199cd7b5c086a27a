// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"
#include "core/zor/ZorFont.h"

#include <functional>
#include <string>

namespace dotwerk::zor {

// Where and with what a character is rendered from a system font; lives as long as the editor window.
struct ZorImportState {
    std::string fontName = "Arial";
    int pointSize = 8; // 3..64
    int offsetX = 0;   // where the character cell is drawn; negative moves it left or up
    int offsetY = 0;
    bool autoPlace = false; // the next rendering finds the offsets itself
    // Import all keeps the font's baseline instead of moving each character to the top left.
    bool keepBaseline = false;
};

inline constexpr int kMinImportSize = 3;
inline constexpr int kMaxImportSize = 64;

// The character (Unicode; the font's character set says which one a code stands for) drawn black on
// white into a width x height image; black is ink. With autoPlace the ink is moved to the top row and
// the leftmost column and the offsets found are kept in the state (autoPlace then clears); otherwise
// the state's offsets are used.
BitImage renderCharFromFont(TextRenderer& renderer, char32_t character, ZorImportState& state, int width,
                            int height);

// Where a character is drawn so that the font keeps its baseline: the font's cell at the top of the
// ZOR cell, or, for a ZOR font that knows its baseline (one made from a BDF), the font's baseline on it.
// The renderer must have its font set.
int baselineOffsetY(const ZorFont& font, TextRenderer& renderer, int cellHeight);

// Renders every character of the font (with automatic placement, or on the baseline with keepBaseline) into an image of the size the editing
// image has now, and writes it (so `defined` follows the ink and the font counts as unsaved). Ends
// with the character `keepRow` loaded. `showRow` is told each row as the import passes it.
void importAllChars(ZorModel& model, TextRenderer& renderer, ZorImportState& state, int keepRow,
                    const std::function<void(int row)>& showRow = {});

// The question asked before every character of the font is replaced by a rendering.
std::string importAllQuestion(int count, const std::string& fontName, int pointSize);

} // namespace dotwerk::zor
