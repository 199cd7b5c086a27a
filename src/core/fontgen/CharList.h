// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/CharacterSet.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Texts and character lists are Windows-1250 bytes; a character code is one byte.

// The distinct codes of the text without blanks, CR and LF, in ascending order (as bytes).
std::string normaliseChars(std::string_view text);

// Every line break (CR LF, CR or LF) as CR LF, the way the character box holds its text.
std::string withCrlfBreaks(std::string_view text);

// True when the text holds nothing but characters of code 32 or below at its ends, i.e. nothing to do.
bool isBlankText(std::string_view text);

// The 18 Polish letters with their tails, capitals first.
const std::string& polishLetters();
bool isPolishLetter(std::uint8_t code);

// The nine built-in character ranges of "Wybierz zakres znaków:".
inline constexpr int kRangeCount = 9;
const std::vector<std::string>& rangeCaptions();
// The characters of range `position`; empty for a position outside the list.
std::string rangeCharacters(int position);

// "Dodaj wybrane znaki": with the national list in use the chosen entry's own text replaces the
// text; otherwise the chosen range's characters are appended. No chosen entry (-1) changes nothing.
std::string addRangeText(std::string_view text, int position, const std::vector<std::string>& entries,
                         bool nationalChars);

// --- The same in any character set: texts of Unicode characters, lists of codes of the set. ---

// The codes of a text in a character set, taken as normaliseChars takes them: characters of code 32
// or below at the text's ends and every blank, CR and LF inside left out, each code once, ascending.
// A character the set cannot hold is left out and goes to *missing (each once, in text order).
CodeList textCodes(std::u32string_view text, const CharacterSet& set, std::u32string* missing = nullptr);
// "Windows-1251 cannot represent \"Ą\" (U+0104)" (UTF-8), for the characters textCodes left out.
std::string cannotRepresentMessage(const CharacterSet& set, std::u32string_view missing);

// The characters of built-in range `position` in a set: ranges of codes (all but the Polish letters)
// are the set's characters of those codes, the Polish letters are those letters. Empty outside the list.
std::u32string rangeCharacters(int position, const CharacterSet& set);

// Code ranges as typed: items "FIRST-LAST" or "CODE" apart by commas (blanks allowed), each code
// "0x20", "U+2190" or decimal "32". Throws DotwerkError naming the item that is no code, runs
// backwards or lies beyond maxCode.
std::vector<CodeBlock> parseCodeRanges(std::string_view text, CharCode maxCode);
// The set's characters of the codes of the ranges, in order; codes without a character are left out.
std::u32string codeRangeCharacters(const std::vector<CodeBlock>& ranges, const CharacterSet& set);
// A --range value: a built-in range by its number (0..8), else code ranges.
std::u32string rangeValueCharacters(std::string_view value, const CharacterSet& set);

inline constexpr const char* kNationalCharsFile = "national_characters.txt";
// The national list: the lines of the file, or, when the file does not exist yet, the current entries,
// which are then written as the file's lines. Throws DotwerkError when the file cannot be read or written.
std::vector<std::string> loadNationalList(const std::filesystem::path& file,
                                          const std::vector<std::string>& entries);

} // namespace dotwerk
