// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/Rasteriser.h"
#include "core/shell/Picture.h"

#include <cstdint>

namespace dotwerk {

// Editing of one glyph picture in the "Pixel Font Edit" window. The window counts a pure black
// pixel as ink and anything else as background; what it writes is pure black or pure white.

enum class GlyphMove { Up, Down, Left, Right };

// Every row (Up, Down) or column (Left, Right) moves by one; the one pushed off re-enters on the
// opposite side.
Picture moveGlyph(const Picture& glyph, GlyphMove move);

// The enlarged grid: cell (x, y) is the 10 x 10 square at (11x + 1, 11y + 1); the 1-pixel lines
// between cells belong to no cell.
inline constexpr int kGridPitch = 11;
inline constexpr int kGridCell = 10;
inline bool isGlyphInk(Rgb c) {
    return (c & 0xFFFFFF) == kBlack;
}
// A press counts for the cell whose square starts at or after the point: a press on a grid line
// belongs to the cell right of it or below it.
inline int gridCellOf(int gridCoordinate) {
    return gridCoordinate / kGridPitch;
}
inline bool isOnGridLine(int x, int y) {
    return x % kGridPitch == 0 || y % kGridPitch == 0;
}

// "paste": the target picture after pasting `clip` onto a box of areaWidth x areaHeight. A clip
// taller or wider than the area is first scaled in place to (areaWidth - 2) x (areaHeight - 2) and
// becomes the result; otherwise the target is cleared to white and the clip drawn at its top left,
// cut at the target's edges.
Picture pasteIntoArea(const Picture& target, Picture& clip, int areaWidth, int areaHeight);

// "Save": the first entry with the code gets the picture; false when none has it.
bool saveGlyph(GlyphStrip& strip, CharCode code, const Picture& glyph);

} // namespace dotwerk
