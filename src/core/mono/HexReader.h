// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/ByteOrientation.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <optional>
#include <vector>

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
// The same in any of the four byte orientations ("horizontal" is R2L, "vertical" T2B).
HexReadResult readHexTable(const std::string& text, int width, ByteOrientation orientation, Picture& picture,
                           Rgb ink, Rgb background);

// The values of a pasted table body by the same rules, without drawing: the bytes up to the end or
// the first bad token.
struct HexBytes {
    std::vector<std::uint8_t> bytes;
    HexReadResult result;
};
HexBytes readHexBytes(const std::string& text);

// A table that starts with the graphics tab's own five-byte header, plain or compressed, whose
// numbers agree with the bytes that follow: the picture as the tab packed it, the header not drawn.
// The compressed header holds no height: `heightHint` (the tab's height) is taken when it packs to
// the same bytes, otherwise the data's whole pages or rows. Nothing for any other table.
struct OwnHeaderTable {
    int width = 0;
    int height = 0;
    bool compressed = false;
    BitImage picture;
};
std::optional<OwnHeaderTable> readOwnHeaderTable(const std::vector<std::uint8_t>& bytes, ByteOrientation orientation,
                                                 int heightHint);

} // namespace dotwerk
