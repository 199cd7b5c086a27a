// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <string>
#include <vector>

namespace dotwerk::zor::test {

// An image from rows of '#' (ink) and '.' (no ink).
inline BitImage image(const std::vector<std::string>& rows) {
    // The width comes from the first row, and an empty list gives a 0 x 0 image. Every row must be
    // at least that long, because each x up to the width is indexed.
    BitImage out(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, rows[std::size_t(y)][std::size_t(x)] == '#');
    return out;
}

// The inverse of image(): one string per row with '#' for ink. This lets failures print readable
// pictures.
inline std::vector<std::string> rows(const BitImage& img) {
    std::vector<std::string> out;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x)
            row += img.pixel(x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

} // namespace dotwerk::zor::test
