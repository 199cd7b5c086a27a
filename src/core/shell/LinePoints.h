// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>

namespace dotwerk {

// Calls f(x, y) for every point of the straight line from (x0, y0) to (x1, y1), both ends included,
// each point touching the one before by a side or a corner. A mouse reports only some of the
// positions it passes; painting the line between two reports keeps a fast stroke unbroken.
template <typename F>
void forEachLinePoint(int x0, int y0, int x1, int y1, F&& f) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        f(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace dotwerk
