// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/CharacterSet.h"
#include "core/shell/Cp1250.h"

#include <string>
#include <string_view>

namespace dotwerk::test {

// Windows-1250 bytes as the codes of a character list / as the characters they stand for.
inline CodeList codesOf(std::string_view bytes) {
    CodeList codes;
    for (const char b : bytes) codes.push_back(static_cast<unsigned char>(b));
    return codes;
}
inline std::u32string charactersOf(std::string_view bytes) {
    std::u32string text;
    for (const char b : bytes) text += cp1250ToUnicode(static_cast<unsigned char>(b));
    return text;
}

} // namespace dotwerk::test
