// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// The header the font generator and the ZOR's paired export write unless given another name.
inline constexpr const char* kDefaultFontHeader = "lx_fonts.h";

// The include guard of one font's header. lx_fonts.h keeps LX_FONTX_H_, as a lone font always had;
// any other header gets one of its own from the font's symbol, so that the headers of several
// fonts can be included in one file.
std::string fontHeaderGuard(std::string_view header, std::string_view symbol);

// The lines around FONT_CHAR_INFO and FONT_INFO. lx_fonts.h has none, as a lone font's header always
// had. Any other header guards them, and every header written with the same type names uses the
// same guard, so the first one included declares the types for all; lx_fonts.h, included first,
// declares them for the others too. Headers with other type names use another guard, and meeting in
// one file they fail to compile (the types conflict) instead of reading each other's descriptors
// wrongly.
struct TypesGuard {
    std::vector<std::string> open; // empty for lx_fonts.h
    std::vector<std::string> close;
};
TypesGuard fontTypesGuard(std::string_view header, std::string_view type8, std::string_view type16);

// How a source written to `source` includes the header written to `header`: the path from the
// source's folder, with '/' (the file name alone when both lie in one folder, or when the source
// has no path, such as stdout). UTF-8 in, UTF-8 out. Throws DotwerkError for a name no #include
// line can hold (a quote, a backslash, a control character).
std::string headerIncludePath(const std::filesystem::path& source, const std::filesystem::path& header);

// The line "#include \"NAME\"".
std::string includeLine(std::string_view header);

} // namespace dotwerk
