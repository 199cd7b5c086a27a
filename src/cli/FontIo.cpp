// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FontIo.h"

#include "core/fontgen/FontNames.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/GenerationTime.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace dotwerk::cli {

std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named) {
    // A named font must be there: the font configuration would quietly draw another one under its
    // name. Only the default may stand for its substitute.
    if (named && !isKnownInstalledFamily(font.name)) {
        std::vector<std::string> installed;
        for (const std::string& family : installedFontFamilies()) installed.push_back(utf8ToCp1250(family));
        if (!isFamilyAmong(font.name, installed))
            throw DotwerkError(cp1250ToUtf8(unknownFamilyMessage(font.name, nearestFamilies(font.name, installed))));
        rememberInstalledFamily(font.name);
    }
    auto renderer = std::make_unique<FreeTypeRenderer>();
    renderer->setFont(font);
    return renderer;
}

// PIXEL_SIZE wins when it reads as a positive number; atoi gives 0 for a missing or non-numeric
// property, which falls back to ascent plus descent, e.g. 13 + 3 = 16. A FreeType font takes its
// first strike.
int FontFile::ownPixels() const {
    if (bdf) {
        const std::string pixels = bdf->property("PIXEL_SIZE");
        const int size = std::atoi(pixels.c_str());
        return size > 0 ? size : bdf->ascent() + bdf->descent();
    }
    return strikes.empty() ? 0 : strikes.front();
}

// The file is checked with inputProblem before anything is read; the extension is lowercased so
// that ".BDF" is read as a BDF too. A BDF is read whole with a 64 MiB cap, and its errors get the
// path in front. A family left empty falls back to the stem, so "fonts/Tiny.pcf.gz" gives
// "Tiny.pcf".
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

// A BDF is drawn from the parsed font and ignores the choice; a FreeType renderer gets the file
// before the choice so that the choice's size applies to that file.
std::unique_ptr<TextRenderer> fontFileRenderer(const FontFile& file, const FontChoice& choice) {
    if (file.bdf) return std::make_unique<BdfRenderer>(*file.bdf);
    auto renderer = std::make_unique<FreeTypeRenderer>();
    renderer->setFontFile(file.path);
    renderer->setFont(choice);
    return renderer;
}

std::string fontTimestamp() {
    return generationTimestamp();
}

void importZorCharacters(zor::ZorModel& model, zor::ZorImportState& state) {
    // A renderer is made for each call and not kept.
    FreeTypeRenderer renderer;
    zor::importAllChars(model, renderer, state, 0);
}

} // namespace dotwerk::cli
