// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Cp1250.h"

#include "core/shell/CharacterSet.h"

namespace dotwerk {

// Windows-1250 is the first of the character sets and keeps its rules: the unused bytes stand
// for the C1 controls of their number, both ways.

char32_t cp1250ToUnicode(unsigned char byte) {
    return cp1250Set().drawnCharacter(byte);
}

int unicodeToCp1250(char32_t c) {
    const auto code = cp1250Set().fromUnicode(c);
    return code ? int(*code) : -1;
}

void appendCp1250(std::string& out, char32_t codePoint, bool* ok) {
    const int byte = unicodeToCp1250(codePoint);
    if (byte < 0) {
        if (ok) *ok = false;
        out += '?';
    } else {
        out += char(byte);
    }
}

std::string utf8ToCp1250(std::string_view utf8, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendCp1250(out, nextCodePoint(utf8, i), ok);
    return out;
}

std::string cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) appendUtf8(out, cp1250ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string encodeText(std::string text, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp1250) return text;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return cp1250ToUtf8(text);
    return text; // plain ASCII is both
}

} // namespace dotwerk
