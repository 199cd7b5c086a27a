// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Whether the family is among the installed ones; letter case is ignored, as font matching does.
bool isFamilyAmong(std::string_view family, const std::vector<std::string>& installed);

// Up to `count` installed names nearest to a family that is not installed, nearest first: names that
// begin with it (or that it begins with) before the rest, then by edit distance, letter case ignored.
std::vector<std::string> nearestFamilies(std::string_view family, const std::vector<std::string>& installed,
                                         std::size_t count = 3);

// "Font \"X\" is not installed; the nearest installed ones: A, B, C" (or "no font is installed").
std::string unknownFamilyMessage(std::string_view family, const std::vector<std::string>& nearest);

} // namespace dotwerk
