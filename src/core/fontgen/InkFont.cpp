// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/InkFont.h"

#include "core/fontgen/CharList.h"

namespace dotwerk {

std::string glyphCommentChar(std::uint32_t code) {
    if (code == '\\') return "//"; // a backslash would carry the comment on to the next line
    if ((code >= 32 && code < 127) || (code < 256 && isPolishLetter(std::uint8_t(code))))
        return std::string(1, char(code));
    return " ";
}

} // namespace dotwerk
