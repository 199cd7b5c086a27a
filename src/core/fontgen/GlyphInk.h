// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dotwerk {

// One character's drawing cut to its ink: the box relative to the pen and the top of the character
// cell, and its pixels one byte each (1 = ink). What the renderers keep of each character they draw.
struct GlyphInk {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink; // width x height

    TextRenderer::CharacterInk view() const { return {left, top, width, height, ink.data()}; }
};

// A one-bit drawing, eight pixels a byte with the first from bit 7, rows `pitch` bytes apart; ink is
// a set bit, or a clear one with `inkIsClear`.
struct OneBitPicture {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
    bool inkIsClear = false;
};

// The columns and rows of the drawing's ink, inclusive; nothing when it has none.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
std::optional<InkBox> findInkBox(const OneBitPicture& picture);

// The ink inside the box, placed with the box's top-left pixel at (left, top) relative to the pen.
GlyphInk cutGlyphInk(const OneBitPicture& picture, const InkBox& box, int left, int top);

// Blackens the glyph's ink in the map with the pen at (x, y); what falls outside the map is dropped.
void stampGlyphInk(InkMap& map, int x, int y, const GlyphInk& glyph);

} // namespace dotwerk
