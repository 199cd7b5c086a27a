#pragma once

#include "core/fontgen/TextRenderer.h"
#include "core/zor/ZorImport.h"

#include <memory>
#include <string>

namespace dotwerk::cli {

// The font command renders through these. The full program draws with the GUI libraries; the quick
// front draws the fonts it can draw pixel for pixel the same with FreeType alone and throws
// FullProgramNeeded for the rest, always before anything is written, so that the front can hand the
// whole command line over to the full program.
struct FullProgramNeeded {};

// The renderer for the font, ready for the text and the character list (Windows-1250). `named` is
// false when the font is the default, which may stand for its substitute. Throws DotwerkError when a
// named font is not installed.
std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named, const std::string& text,
                                               const std::string& charList);
// The time written into the generated files (Windows-1250).
std::string fontTimestamp();
// Renders every character of the font's range in an installed font (zor import).
void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state);

} // namespace dotwerk::cli
