// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace dotwerk {

// How eight pixels go into one byte. T2B / B2T pack a column of 8 rows (top row in bit 0 / bit 7);
// L2R / R2L pack 8 pixels of a row (leftmost pixel in bit 0 / bit 7). The graphics tab and the
// pixel-font export share these four.
enum class ByteOrientation { T2B, B2T, L2R, R2L };

inline bool isVertical(ByteOrientation o) { return o == ByteOrientation::T2B || o == ByteOrientation::B2T; }

} // namespace dotwerk
