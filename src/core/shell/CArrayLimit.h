// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dotwerk {

// AVR GCC refuses a single object larger than this ("size of array is too large"): its sizes are
// 16-bit signed numbers.
constexpr std::size_t kMaxAvrArrayBytes = 32767;

// The warning for a C array of that many bytes, naming the way out (such as "a binary file").
inline std::string avrArrayTooLargeText(std::size_t bytes, std::string_view wayOut) {
    return "The C array takes " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxAvrArrayBytes) + " that AVR GCC allows one object (\"size of array is too large\"); write " +
           std::string(wayOut) + " instead and read it from external memory.";
}

// The same as a C comment line for the generated text.
inline std::string avrArrayWarningLine(std::size_t bytes, std::string_view wayOut) {
    return "// WARNING: " + avrArrayTooLargeText(bytes, wayOut);
}

} // namespace dotwerk
