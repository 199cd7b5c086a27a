// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace dotwerk {

// "ver." + A + ".0." + C + "." + D for the file version A.B.C.D: the second number is always 0.
std::string versionText(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
// The version of this build, from the project version.
std::string versionText();

} // namespace dotwerk
