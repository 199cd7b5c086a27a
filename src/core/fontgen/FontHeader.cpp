// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontHeader.h"

#include "core/shell/CSource.h"
#include "core/shell/Error.h"

namespace dotwerk {

namespace {

// This is the text after the last '/' or '\\', or the whole text when it holds neither.
std::string fileNameOf(std::string_view header) {
    const auto slash = header.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? header : header.substr(slash + 1));
}

} // namespace

// Only the file name is compared, so "out/lx_fonts.h" also gets LX_FONTX_H_.
std::string fontHeaderGuard(std::string_view header, std::string_view symbol) {
    if (fileNameOf(header) == kDefaultFontHeader) return "LX_FONTX_H_";
    return "LX_FONT_" + cNameChars(symbol) + "_H_";
}

// The default header gets empty open and close lists. The type names join the guard's name only
// when they differ from uint8_t and uint16_t. The open line also requires LX_FONTX_H_ to be
// undefined, so an lx_fonts.h included earlier keeps the types from being declared twice.
TypesGuard fontTypesGuard(std::string_view header, std::string_view type8, std::string_view type16) {
    if (fileNameOf(header) == kDefaultFontHeader) return {};
    std::string guard = "LX_FONT_TYPES_";
    if (type8 != "uint8_t" || type16 != "uint16_t") guard += cNameChars(type8) + "_" + cNameChars(type16) + "_";
    return {{"#if !defined(" + guard + ") && !defined(LX_FONTX_H_)", "#define " + guard},
            {"#endif /* " + guard + " */"}};
}

// An empty source, "-" (stdout) or a header in the source's own folder gives the bare file name.
// Otherwise the path is relative to the source's folder, or to "." when that folder is empty. A
// pair where one path is absolute and the other relative is first made absolute from the working
// directory. When no relative path comes out, the file name alone is used.
std::string headerIncludePath(const std::filesystem::path& source, const std::filesystem::path& header) {
    namespace fs = std::filesystem;
    std::string path;
    const fs::path from = source.lexically_normal().parent_path();
    const fs::path to = header.lexically_normal();
    if (source.empty() || source == "-" || from == to.parent_path()) {
        path = to.filename().generic_string();
    } else {
        // Both as the command line gave them, or both made absolute from here.
        const fs::path relative = (from.is_absolute() == to.is_absolute())
                                      ? to.lexically_relative(from.empty() ? fs::path(".") : from)
                                      : fs::absolute(to).lexically_relative(fs::absolute(from));
        path = (relative.empty() ? to.filename() : relative).generic_string();
    }
    // The check covers the final text, whichever branch built it.
    for (const char c : path)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 32)
            throw DotwerkError("The header's name \"" + path +
                               "\" cannot stand in the source's #include line (a quote, a backslash or a "
                               "control character)");
    return path;
}

std::string includeLine(std::string_view header) {
    return "#include \"" + std::string(header) + "\"";
}

} // namespace dotwerk
