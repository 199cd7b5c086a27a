// The full program's fonts: drawn by Qt, as in the windows.

#include "cli/FontIo.h"

#include "core/fontgen/FontNames.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "platform/fontgen/InstalledFonts.h"
#include "platform/fontgen/QtTextRenderer.h"
#include "platform/fontgen/Timestamp.h"

namespace dotwerk::cli {

std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named, const std::string&,
                                               const std::string&) {
    // A named font must be there: Qt would quietly draw another one under its name. Only the
    // default may stand for its substitute.
    if (named) {
        const auto installed = installedFamilies();
        if (!isFamilyAmong(font.name, installed))
            throw DotwerkError(cp1250ToUtf8(unknownFamilyMessage(font.name, nearestFamilies(font.name, installed))));
    }
    auto renderer = std::make_unique<QtTextRenderer>();
    renderer->setFont(font);
    return renderer;
}

std::string fontTimestamp() {
    return generationTimestamp();
}

void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state) {
    QtTextRenderer renderer;
    zor::importAllChars(model, renderer, state, 0);
}

} // namespace dotwerk::cli
