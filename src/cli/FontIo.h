// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"

#include "core/zor/ZorImport.h"

#include <memory>
#include <string>

namespace dotwerk::cli {

// The font command renders through these, in both programs: the core's FreeType renderer, as the
// windows draw.

// The renderer for the font. `named` is false when the font is the default, which may stand for its
// substitute. Throws DotwerkError when a named font is not installed.
std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named);
// The time written into the generated files (Windows-1250).
std::string fontTimestamp();
// Renders every character of the font's range in an installed font (zor import).
void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state);

} // namespace dotwerk::cli
