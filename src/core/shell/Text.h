// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Single-byte text helpers. Core keeps every text in Windows-1250 bytes.

std::string_view trimBlanks(std::string_view text);                // blanks and tabs
std::string_view trimWhitespace(std::string_view text);            // blanks, tabs, CR and LF
std::string toLowerAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// A whole decimal number that fits 32 bits ("-5", "+7", " 12"); nothing for "12abc", "", "1e3".
std::optional<std::int32_t> parseInt32(std::string_view text);
std::int32_t parseInt32Or(std::string_view text, std::int32_t fallback);

// Splits at CR LF, LF or CR; a break at the very end adds no empty line.
std::vector<std::string> splitLines(std::string_view text);
// Joins the lines, each ended by CR LF.
std::string joinCrlf(const std::vector<std::string>& lines);

void replaceAll(std::string& text, std::string_view from, std::string_view to);

} // namespace dotwerk
