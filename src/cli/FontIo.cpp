// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FontIo.h"

#include "core/fontgen/FontNames.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/GenerationTime.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"

namespace dotwerk::cli {

std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named) {
    // A named font must be there: the font configuration would quietly draw another one under its
    // name. Only the default may stand for its substitute.
    if (named) {
        std::vector<std::string> installed;
        for (const std::string& family : installedFontFamilies()) installed.push_back(utf8ToCp1250(family));
        if (!isFamilyAmong(font.name, installed))
            throw DotwerkError(cp1250ToUtf8(unknownFamilyMessage(font.name, nearestFamilies(font.name, installed))));
    }
    auto renderer = std::make_unique<FreeTypeRenderer>();
    renderer->setFont(font);
    return renderer;
}

std::string fontTimestamp() {
    return generationTimestamp();
}

void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state) {
    FreeTypeRenderer renderer;
    zor::importAllChars(model, renderer, state, 0);
}

} // namespace dotwerk::cli
