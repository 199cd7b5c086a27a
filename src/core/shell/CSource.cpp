// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/CSource.h"

#include "core/shell/Text.h"

namespace dotwerk {

// Only the text before the first '=' is kept, blanks trimmed; a head without '=' is used whole.
std::string externDeclaration(std::string_view head) {
    const auto equals = head.find('=');
    if (equals != std::string_view::npos) head = head.substr(0, equals);
    return "extern " + std::string(trimBlanks(head)) + ";";
}

std::string cNameChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += keep ? c : '_';
    }
    return out;
}

// After the first-byte test, true exactly when cNameChars changes nothing; keywords and header
// names pass, unlike in cNameProblem.
bool isCSymbol(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    return cNameChars(text) == text;
}

} // namespace dotwerk
