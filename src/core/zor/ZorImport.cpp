// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorImport.h"

#include <string>

namespace dotwerk::zor {

namespace {

// Rows and columns beyond this are not searched for ink when placing a character.
constexpr int kPlacementReach = 60;

bool isInk(Rgb c) {
    // The renderer draws black without smoothing; anything darker than mid grey counts.
    return red(c) + green(c) + blue(c) < 384;
}

bool inkAt(const Picture& picture, int x, int y) {
    return picture.contains(x, y) && isInk(picture.pixel(x, y));
}

// Scans only the top-left 60x60 area row by row; with no ink there, the result is 60.
int blankRowsFromTop(const Picture& picture) {
    for (int y = 0; y < kPlacementReach; ++y)
        for (int x = 0; x < kPlacementReach; ++x)
            if (inkAt(picture, x, y)) return y;
    return kPlacementReach;
}

int blankColumnsFromLeft(const Picture& picture) {
    for (int x = 0; x < kPlacementReach; ++x)
        for (int y = 0; y < kPlacementReach; ++y)
            if (inkAt(picture, x, y)) return x;
    return kPlacementReach;
}

} // namespace

// With autoPlace, the character is drawn at the origin, shifted up by its blank top rows, then
// left by the blank columns of that second drawing. For example, ink starting at row 3 and column
// 2 gives offsets (-2, -3), which are stored for later calls.
BitImage renderCharFromFont(TextRenderer& renderer, char32_t character, ZorImportState& state, int width,
                            int height) {
    renderer.setFont(FontChoice{state.fontName, state.pointSize, FontStyle::Regular});
    const std::u32string text(1, character);
    Picture picture(width, height, kWhite);
    const auto drawAt = [&](int x, int y) {
        // Each drawing starts on a white picture, so ink from an earlier placement never remains.
        picture.fill(kWhite);
        renderer.renderText(picture, x, y, text);
    };
    if (state.autoPlace) {
        drawAt(0, 0);
        const int ty = -blankRowsFromTop(picture);
        drawAt(0, ty);
        const int tx = -blankColumnsFromLeft(picture);
        state.offsetX = tx;
        state.offsetY = ty;
        state.autoPlace = false;
    }
    drawAt(state.offsetX, state.offsetY);

    BitImage image(width, height);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (isInk(picture.pixel(x, y))) image.setPixel(x, y, true);
    return image;
}

int baselineOffsetY(const ZorFont& font, TextRenderer& renderer, int cellHeight) {
    // Example: cell 16 high, descent 3 and ascent 12 give offset 1; a descent of 0 draws at the
    // top.
    return font.descent > 0 ? cellHeight - font.descent - renderer.ascent() : 0;
}

void importAllChars(ZorModel& model, TextRenderer& renderer, ZorImportState& state, int keepRow,
                    const std::function<void(int row)>& showRow) {
    if (!model.hasFont()) return;
    // Every character takes the size of the one being edited when the import starts.
    const int width = model.editImage().width();
    const int height = model.editImage().height();
    const int count = model.font().count();
    // With keepBaseline, one offset computed from the font's descent serves every character, so
    // all glyphs share a baseline.
    if (state.keepBaseline) {
        renderer.setFont(FontChoice{state.fontName, state.pointSize, FontStyle::Regular});
        state.offsetX = 0;
        state.offsetY = baselineOffsetY(model.font(), renderer, height);
    }
    for (int i = 0; i < count; ++i) {
        model.loadCharIntoEditor(i);
        if (showRow) showRow(i);
        // Without keepBaseline, each character gets its own placement, starting at its ink.
        state.autoPlace = !state.keepBaseline;
        const char32_t character = model.font().charset->drawnCharacter(CharCode(model.font().firstCode + i));
        model.replaceEditImage(renderCharFromFont(renderer, character, state, width, height));
        model.writeCharToFont();
        // Reloading clears charDirty, which writeCharToFont leaves set.
        model.loadCharIntoEditor(i);
    }
    // An out-of-range row falls back to character 0.
    const int row = keepRow < 0 || keepRow >= count ? 0 : keepRow;
    model.loadCharIntoEditor(row);
}

std::string importAllQuestion(int count, const std::string& fontName, int pointSize) {
    return "Replace all " + std::to_string(count) + " characters with the rendering of " + fontName + " " +
           std::to_string(pointSize) + " pt?";
}

} // namespace dotwerk::zor
