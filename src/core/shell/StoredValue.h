// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace dotwerk {

// Stored numbers come from a file anyone can edit: each is brought into what its control can show
// before it is applied, so that a hostile value can neither hide a control nor be written back.

// A stored list position: kept when the list has it, else the fallback when the list has that,
// else the first entry (-1 only for an empty list).
inline int storedIndex(int stored, int count, int fallback) {
    if (stored >= 0 && stored < count) return stored;
    if (fallback >= 0 && fallback < count) return fallback;
    return count > 0 ? 0 : -1;
}

// A stored size in pixels, clamped to minimum..maximum (maximum below minimum counts as minimum).
inline int storedSize(int stored, int minimum, int maximum) {
    return std::clamp(stored, minimum, std::max(minimum, maximum));
}

} // namespace dotwerk
