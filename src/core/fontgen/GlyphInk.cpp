// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/GlyphInk.h"

#include <algorithm>
#include <bit>

namespace dotwerk {

std::optional<InkBox> findInkBox(const OneBitPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    // XOR with the flip turns clear ink bits into set ones, so ink is always a set bit below.
    const std::uint8_t flip = picture.inkIsClear ? 0xFF : 0x00;
    const int lastByte = (picture.width - 1) / 8;
    // Keeps only the last byte's columns inside the width and ignores its padding bits. For width
    // 10: lastByte is 1, (9 % 8) is 1, and 0xFF << 6 becomes 0xC0, which keeps columns 8 and 9.
    const auto lastMask = std::uint8_t(0xFF << (7 - (picture.width - 1) % 8));
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.bits + std::ptrdiff_t(y) * picture.pitch;
        for (int b = 0; b <= lastByte; ++b) {
            const auto ink = std::uint8_t((row[b] ^ flip) & (b == lastByte ? lastMask : 0xFF));
            if (!ink) continue;
            // Bit 7 is the leftmost pixel, so leading zeros give the first ink column and trailing
            // zeros the last. For ink 0x30 in byte 1, left is 8 + 2 = 10 and right is 8 + 7 - 4 =
            // 11.
            left = std::min(left, 8 * b + std::countl_zero(ink));
            right = std::max(right, 8 * b + 7 - std::countr_zero(ink));
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // `right` stays at -1 only when no byte held ink.
    if (right < 0) return std::nullopt;
    return InkBox{left, top, right, bottom};
}

GlyphInk cutGlyphInk(const OneBitPicture& picture, const InkBox& box, int left, int top) {
    GlyphInk glyph;
    glyph.left = left;
    glyph.top = top;
    glyph.width = box.right - box.left + 1;
    glyph.height = box.bottom - box.top + 1;
    glyph.ink.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    // The box must lie inside the picture, since rows and bytes are read without bounds checks.
    const int inkBit = picture.inkIsClear ? 0 : 1;
    for (int y = 0; y < glyph.height; ++y) {
        const std::uint8_t* row = picture.bits + std::ptrdiff_t(box.top + y) * picture.pitch;
        std::uint8_t* out = glyph.ink.data() + std::size_t(y) * std::size_t(glyph.width);
        for (int x = 0; x < glyph.width; ++x) {
            const int bx = box.left + x;
            // Column bx lives in byte bx >> 3, at bit 7 - (bx & 7).
            out[x] = ((row[bx >> 3] >> (7 - (bx & 7))) & 1) == inkBit;
        }
    }
    return glyph;
}

void stampGlyphInk(InkMap& map, int x, int y, const GlyphInk& glyph) {
    const int gx = x + glyph.left, gy = y + glyph.top;
    // The glyph is clipped to the map. A negative gx skips the columns left of the map, and a
    // glyph wholly outside gives x0 >= x1, so nothing is drawn.
    const int x0 = std::max(0, -gx), x1 = std::min(glyph.width, map.width() - gx);
    const int y0 = std::max(0, -gy), y1 = std::min(glyph.height, map.height() - gy);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* src = glyph.ink.data() + std::size_t(row) * std::size_t(glyph.width);
        std::uint8_t* dst = map.data() + std::size_t(gy + row) * std::size_t(map.stride()) + std::size_t(gx);
        for (int col = x0; col < x1; ++col)
            if (src[col]) dst[col] = 0;
    }
}

} // namespace dotwerk
