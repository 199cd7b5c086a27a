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
};

inline constexpr int kMinImportSize = 3;
inline constexpr int kMaxImportSize = 64;

// The character `code` (a Windows-1250 byte) drawn black on white into a width x height image; black
// is ink. With autoPlace the ink is moved to the top row and the leftmost column and the offsets found
// are kept in the state (autoPlace then clears); otherwise the state's offsets are used.
BitImage renderCharFromFont(TextRenderer& renderer, int code, ZorImportState& state, int width, int height);

// Renders every character of the font with automatic placement into an image of the size the editing
// image has now, and writes it (so `defined` follows the ink and the font counts as unsaved). Ends
// with the character `keepRow` loaded. `showRow` is told each row as the import passes it.
void importAllChars(ZorModel& model, TextRenderer& renderer, ZorImportState& state, int keepRow,
                    const std::function<void(int row)>& showRow = {});

// The question asked before every character of the font is replaced by a rendering.
std::string importAllQuestion(int count, const std::string& fontName, int pointSize);

} // namespace dotwerk::zor
