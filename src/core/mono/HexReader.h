// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <string>

namespace dotwerk {

// How the bytes of a pasted table are laid out: "horizontal" rows with bit 7 first, "vertical" 8-row
// page columns with bit 0 at the top.
enum class HexOrientation { Horizontal, Vertical };

struct HexReadResult {
    std::string text; // the input without blanks and TABs (what the window shows afterwards)
    bool error = false;
    int bytesRead = 0; // good tokens drawn before the end or the bad token
    // The bad token: where it stands in the input (its first to its last non-blank character) and
    // its text without blanks.
    std::size_t errorOffset = 0;
    std::size_t errorLength = 0;
    std::string errorToken;
};

// A whole pasted declaration made ready for readHexTable: C comments, everything up to the first
// "{" and from the last "}" on, and line breaks become blanks. Every character keeps its offset, so
// a bad token found in the result can be shown in the text as pasted.
std::string hexTableBody(const std::string& text);

// Draws the bytes of a pasted C table body ("0x1F,0x80,...") into the picture in place: a 1 bit in
// ink, a 0 bit in background. Pixels beyond the picture are skipped, pixels the data does not reach
// keep their colours. A token that is not "...x" followed by hex digits stops the drawing with error
// set; what was drawn before it stays.
HexReadResult readHexTable(const std::string& text, int width, HexOrientation orientation, Picture& picture,
                           Rgb ink, Rgb background);

} // namespace dotwerk
