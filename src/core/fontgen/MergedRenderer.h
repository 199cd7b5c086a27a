// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace dotwerk {

// Two fonts as one (--merge): the characters of `taken` drawn by the second font (icons, arrows,
// symbols), every other by the first, each as its own font draws it, all on one baseline. The cell
// reaches as far above and below the baseline as the taller of the two.
class MergedRenderer : public TextRenderer {
  public:
    // `secondName` is the family the second renderer is set to when the font is set (empty: the
    // second keeps its own, as a font file does).
    MergedRenderer(std::unique_ptr<TextRenderer> first, std::unique_ptr<TextRenderer> second,
                   std::u32string_view taken, std::string secondName = {});

    void setFont(const FontChoice& font) override;
    void renderText(Picture& picture, int x, int y, std::u32string_view text) override;
    void renderInk(InkMap& map, int x, int y, std::u32string_view text) override;
    int textWidth(std::u32string_view text) override;
    int textHeight() override;
    int ascent() override;
    std::optional<InkReach> inkReach(std::u32string_view text) override;
    int maxInkLevel() override { return first_->maxInkLevel(); }
    std::optional<CharacterInk> characterInk(char32_t c) override;
    void prepare(std::u32string_view text) override;

  private:
    TextRenderer& rendererOf(char32_t c) { return taken_.count(c) ? *second_ : *first_; }
    // How far the renderer's cell lies below the merged cell's top, so both baselines meet.
    int dropOf(TextRenderer& r) { return ascent() - r.ascent(); }
    // Each character drawn by its renderer: draw(renderer, pen, drop, character), the pen moving on.
    template <typename Draw>
    void eachCharacter(int x, std::u32string_view text, Draw draw);

    std::unique_ptr<TextRenderer> first_;
    std::unique_ptr<TextRenderer> second_;
    std::unordered_set<char32_t> taken_;
    std::string secondName_;
};

} // namespace dotwerk
