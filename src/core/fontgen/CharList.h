// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

inline constexpr const char* kNationalCharsFile = "national_characters.txt";
// The national list: the lines of the file, or, when the file does not exist yet, the current entries,
// which are then written as the file's lines. Throws DotwerkError when the file cannot be read or written.
std::vector<std::string> loadNationalList(const std::filesystem::path& file,
                                          const std::vector<std::string>& entries);

} // namespace dotwerk
