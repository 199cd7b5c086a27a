// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontFile.h"

#include "core/fontgen/CharList.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace dotwerk {

// For a BDF, the PIXEL_SIZE property is read with atoi, so an absent, non-numeric or non-positive
// value gives 0 and falls back to ascent plus descent. Any other font answers with its first
// strike, or 0 when it has none.
int FontFile::ownPixels() const {
    if (bdf) {
        const std::string pixels = bdf->property("PIXEL_SIZE");
        const int size = std::atoi(pixels.c_str());
        return size > 0 ? size : bdf->ascent() + bdf->descent();
    }
    return strikes.empty() ? 0 : strikes.front();
}

// The input check runs before anything is read, and the extension is lowercased so ".BDF" counts
// as BDF. A BDF is read with a 64 MiB cap, and its parse errors are thrown again with the path in
// front. Any other extension takes family and strikes from FreeType. An empty family falls back to
// the stem, so "fonts/Tiny.bdf" with no FAMILY_NAME becomes "Tiny".
FontFile openFontFile(const std::string& path) {
    if (const auto problem = inputProblem(path)) throw DotwerkError("The font file " + displayPath(path) + " " + *problem);
    FontFile file;
    file.path = path;
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".bdf") {
        try {
            file.bdf = readBdf(readInputFile(path, 64u * 1024u * 1024u));
        } catch (const DotwerkError& e) {
            throw DotwerkError(displayPath(path) + ": " + e.what());
        }
        file.family = file.bdf->property("FAMILY_NAME");
    } else {
        const FontFileFacts facts = fontFileFacts(path);
        file.family = facts.family;
        file.strikes = facts.strikes;
    }
    if (file.family.empty()) file.family = std::filesystem::path(path).stem().string();
    return file;
}

// A BDF renderer ignores the choice. A FreeType renderer is given the file first, then the
// choice's size and style.
std::unique_ptr<TextRenderer> fontFileRenderer(const FontFile& file, const FontChoice& choice) {
    if (file.bdf) return std::make_unique<BdfRenderer>(*file.bdf);
    auto renderer = std::make_unique<FreeTypeRenderer>();
    renderer->setFontFile(file.path);
    renderer->setFont(choice);
    return renderer;
}

// The split is at the last colon, so "C:/f.ttf:0x41-0x5A" gives font "C:/f.ttf" and ranges
// "0x41-0x5A". No colon, a leading colon (empty font) or a trailing colon (empty ranges) is
// refused. Range errors come back prefixed with "--merge: ".
FontMerge parseFontMerge(std::string_view value, const CharacterSet& set) {
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size())
        throw DotwerkError("--merge takes FONT:RANGES, such as \"DejaVu Sans:0x2190-0x2193\", not \"" +
                           std::string(value) + "\"");
    FontMerge merge;
    merge.font = std::string(value.substr(0, colon));
    try {
        merge.characters = rangeValueCharacters(value.substr(colon + 1), set);
    } catch (const DotwerkError& e) {
        throw DotwerkError("--merge: " + std::string(e.what()));
    }
    return merge;
}

void requireBdfGlyphs(const FontFile& file, const CodeList& codes, const CharacterSet& set,
                      std::u32string_view merged) {
    // Only a BDF is checked; other fonts return at once.
    if (!file.bdf) return;
    const BdfRenderer lookup(*file.bdf);
    std::u32string missing;
    // A code is missing when the set has no Unicode for it, or when its character is neither among
    // `merged` nor drawn by the BDF. Merged characters never reach the lookup.
    for (const CharCode code : codes)
        if (const auto c = set.toUnicode(code); !c || (merged.find(*c) == std::u32string::npos && !lookup.glyphFor(*c)))
            missing += set.drawnCharacter(code);
    if (missing.empty()) return;
    std::string list;
    // At most 20 missing characters are named, each quoted with its code point. The rest are only
    // counted: 25 missing gives 20 named and "and 5 more".
    for (std::size_t i = 0; i < missing.size() && i < 20; ++i)
        list += (i ? ", \"" : "\"") + codePointsToUtf8(missing.substr(i, 1)) + "\" (" + codePointText(missing[i]) + ")";
    throw DotwerkError(displayPath(file.path) + " has no glyph for " + list +
                       (missing.size() > 20 ? " and " + std::to_string(missing.size() - 20) + " more" : ""));
}

} // namespace dotwerk
