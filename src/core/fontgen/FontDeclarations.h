// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// The profile's texts that go into the font's C text, read before they are written: what a
// declaration declares and under which name, which integer types the descriptors may have and
// whether the include block leaves the rest of the text as C. Messages are UTF-8, for the user.

enum class DeclarationRole {
    Bitmaps,  // an array of bytes: const uint8_t NAME[] PROGMEM
    CharInfo, // an array of FONT_CHAR_INFO
    FontInfo, // one FONT_INFO record
};

// The field of the profile dialog a role's format is typed into ("Bitmaps:", ...).
std::string declarationLabel(DeclarationRole role);

// The name a filled declaration declares. Throws DotwerkError naming what keeps it from compiling:
// a character no declaration may hold, a type other than the role's, no "[]" on an array, PROGMEM
// without const, an attribute other than PROGMEM, a name that cannot stand (CName rules).
std::string declaredName(std::string_view filled, DeclarationRole role);
// The same check for a format as typed (its "{0}" filled with a sample font name); none when sound.
std::optional<std::string> declarationProblem(std::string_view format, DeclarationRole role);

// The values an integer type of the descriptors holds on the AVR and on the host alike.
struct IntegerRange {
    long long min = 0;
    long long max = 0;
};
// The range of a C integer type name as the profile's "8-bit typ:" / "16-bit typ:" may give it
// (uint8_t, unsigned char, int, ...); none for any other text.
std::optional<IntegerRange> integerTypeRange(std::string_view type);
std::optional<std::string> integerTypeProblem(std::string_view type, std::string_view label);

// Whether the include block leaves what follows it as C: every comment it opens closed, no stray
// "*/", no line ending in a backslash, no unclosed quote, and "{filename}" and "{data}" inside
// comments (the companion source fills them with bare text).
std::optional<std::string> includeBlockProblem(const std::vector<std::string>& lines);

// The names the three declarations give for a font, checked against each other and against the
// names the font's C text declares itself. Throws DotwerkError.
struct DeclaredNames {
    std::string bitmaps;
    std::string charInfo;
    std::string fontInfo;
};
DeclaredNames checkDeclaredNames(const OutputProfile& profile, std::string_view fontId, std::string_view infoId);

// Every check above on a profile as the dialog holds it; the first problem, or none.
std::optional<std::string> profileProblem(const OutputProfile& profile);

} // namespace dotwerk
