// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace dotwerk {

// How eight pixels go into one byte. T2B / B2T pack a column of 8 rows (top row in bit 0 / bit 7);
// L2R / R2L pack 8 pixels of a row (leftmost pixel in bit 0 / bit 7). The graphics tab and the
// pixel-font export share these four.
enum class ByteOrientation { T2B, B2T, L2R, R2L };

inline bool isVertical(ByteOrientation o) { return o == ByteOrientation::T2B || o == ByteOrientation::B2T; }

// "T2B", "B2T", "L2R", "R2L": the captions and the command line's words.
inline const char* byteOrientationName(ByteOrientation o) {
    switch (o) {
    case ByteOrientation::T2B: return "T2B";
    case ByteOrientation::B2T: return "B2T";
    case ByteOrientation::L2R: return "L2R";
    case ByteOrientation::R2L: return "R2L";
    }
    return "";
}

inline std::optional<ByteOrientation> byteOrientationFromName(std::string_view name) {
    for (auto o : {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L})
        if (name == byteOrientationName(o)) return o;
    return std::nullopt;
}

} // namespace dotwerk
