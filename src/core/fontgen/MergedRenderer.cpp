// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/MergedRenderer.h"

#include <algorithm>

namespace dotwerk {

// taken_ holds the characters that prepare hands to the second renderer.
MergedRenderer::MergedRenderer(std::unique_ptr<TextRenderer> first, std::unique_ptr<TextRenderer> second,
                               std::u32string_view taken, std::string secondName)
    : first_(std::move(first)), second_(std::move(second)), taken_(taken.begin(), taken.end()),
      secondName_(std::move(secondName)) {}

// The first renderer gets the choice as it is. An empty secondName keeps the second on the same
// name too.
void MergedRenderer::setFont(const FontChoice& font) {
    first_->setFont(font);
    // The second font at the same size and style, under its own name.
    FontChoice second = font;
    if (!secondName_.empty()) second.name = secondName_;
    second_->setFont(second);
}

// The text is drawn one character at a time, each through the renderer that rendererOf picks. That
// renderer's dropOf is added to y, and the pen moves by that renderer's own width of the
// character.
template <typename Draw>
void MergedRenderer::eachCharacter(int x, std::u32string_view text, Draw draw) {
    int pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        TextRenderer& r = rendererOf(text[i]);
        draw(r, pen, dropOf(r), text.substr(i, 1));
        pen += r.textWidth(text.substr(i, 1));
    }
}

void MergedRenderer::renderText(Picture& picture, int x, int y, std::u32string_view text) {
    eachCharacter(x, text, [&](TextRenderer& r, int pen, int drop, std::u32string_view c) {
        r.renderText(picture, pen, y + drop, c);
    });
}

void MergedRenderer::renderInk(InkMap& map, int x, int y, std::u32string_view text) {
    eachCharacter(x, text, [&](TextRenderer& r, int pen, int drop, std::u32string_view c) {
        r.renderInk(map, pen, y + drop, c);
    });
}

// Uses the same per-character sum as eachCharacter, so the width matches how far drawing advances.
// No kerning across characters applies.
int MergedRenderer::textWidth(std::u32string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) width += rendererOf(text[i]).textWidth(text.substr(i, 1));
    return width;
}

int MergedRenderer::ascent() {
    return std::max(first_->ascent(), second_->ascent());
}

// Takes the larger ascent plus the deeper part below the baseline. For example, first 10 ascent in
// 13 rows and second 12 in 14 give 12 + max(3, 2) = 15.
int MergedRenderer::textHeight() {
    const int below = std::max(first_->textHeight() - first_->ascent(), second_->textHeight() - second_->ascent());
    return ascent() + below;
}

std::optional<TextRenderer::InkReach> MergedRenderer::inkReach(std::u32string_view text) {
    // Only a single character can be answered; longer text gives nothing.
    if (text.size() != 1) return std::nullopt;
    return rendererOf(text[0]).inkReach(text);
}

std::optional<TextRenderer::CharacterInk> MergedRenderer::characterInk(char32_t c) {
    TextRenderer& r = rendererOf(c);
    auto ink = r.characterInk(c);
    // Shifts the top by the renderer's drop, so the ink lies where renderText draws it.
    if (ink) ink->top += dropOf(r);
    return ink;
}

void MergedRenderer::prepare(std::u32string_view text) {
    std::u32string mine, theirs;
    // Each renderer prepares only the characters it will draw; theirs are those in taken_.
    for (const char32_t c : text) (taken_.count(c) ? theirs : mine) += c;
    first_->prepare(mine);
    second_->prepare(theirs);
}

} // namespace dotwerk
