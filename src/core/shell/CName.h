// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// Names the program writes into C text: every writer checks a name the user typed before it puts it
// into the text, so that what it writes compiles with avr-gcc and as C++. Texts are Windows-1250.

// Whether the byte may stand in a C name (letters, digits, '_'); a first character may not be a digit.
bool isCNameByte(char c);
// C and C++ keywords, and the words the compilers keep for themselves (typeof, asm, ...).
bool isCKeyword(std::string_view word);

// Why the text cannot name a C object, as the user reads it (UTF-8), or none when it can: empty, a
// character that cannot stand in a name (named in the message), a first digit, a keyword, or a name
// the compiler keeps for itself (two '_' or '_' and a capital letter at its start).
std::optional<std::string> cNameProblem(std::string_view name);
// Throws DotwerkError("<what>: <problem>") when the name cannot stand.
void requireCName(std::string_view name, std::string_view what);

// A character as a message names it: "„ć”", "a blank", "the control character 9".
std::string shownCharacter(char c);
// The message for a character that cannot stand in a C name, naming it.
std::string cNameCharacterMessage(char c);

// A valid C name made of the text, for names the program derives itself (from a font's or a file's
// name): letters with marks lose them, every other character that cannot stand becomes '_', a first
// digit or a kept beginning gets "_" in front (or "x" for a name the compiler keeps), a keyword
// gets "_" behind; an empty text gives `fallback`.
std::string toCName(std::string_view text, std::string_view fallback = "_");
// The characters alone: letters lose their marks, every other character that cannot stand becomes '_'.
std::string toCNameCharacters(std::string_view text);

} // namespace dotwerk
