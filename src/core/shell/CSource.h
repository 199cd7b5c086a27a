// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace dotwerk {

// Small pieces of the C text every writer puts out.

// The declaration that gives a table external linkage when the file is compiled as C++ (a const
// object at namespace scope is local to its file there): "extern " + the definition's head up to
// " =" + ";". "const uint8_t logo[] PROGMEM = " gives "extern const uint8_t logo[] PROGMEM;".
std::string externDeclaration(std::string_view definitionHead);

// Characters that cannot stand in a C name become '_' (letters, digits and '_' stay; bytes above
// 127 go too).
std::string cNameChars(std::string_view text);

// Whether the text can name a C object: a letter or '_', then letters, digits and '_'.
bool isCSymbol(std::string_view text);

} // namespace dotwerk
