// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/BdfFont.h"
#include "core/fontgen/TextRenderer.h"

#include "core/zor/ZorImport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dotwerk::cli {

// The font command renders through these, in both programs: the core's FreeType renderer, as the
// windows draw.

// The renderer for the font. `named` is false when the font is the default, which may stand for its
// substitute. Throws DotwerkError when a named font is not installed.
std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named);
// A font given by its path (--font-file): a BDF, read here and drawn as it is, or any file FreeType
// reads (TrueType, OpenType, PCF, .pcf.gz).
struct FontFile {
    std::string path;
    std::string family;          // UTF-8: the font's family name, else the file's name without extension
    std::optional<BdfFont> bdf;  // a BDF font
    std::vector<int> strikes;    // the pixel sizes of a FreeType font of bitmaps only
    // The size a font of bitmaps is drawn at when none is asked for; 0 for outlines.
    int ownPixels() const;
};
// Throws DotwerkError naming the file and why it cannot be a font.
FontFile openFontFile(const std::string& path);
// The renderer of the file at the choice's size (a BDF keeps its own).
std::unique_ptr<TextRenderer> fontFileRenderer(const FontFile& file, const FontChoice& choice);

// The time written into the generated files (Windows-1250).
std::string fontTimestamp();
// Renders every character of the font's range in an installed font (zor import).
void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state);

} // namespace dotwerk::cli
