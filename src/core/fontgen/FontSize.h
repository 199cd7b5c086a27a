// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/TextRenderer.h"

#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// A font size as the user gives it: points at 96 dpi (12 pt = 16 px), which may have a fraction, or
// whole pixels (the em's height).
struct FontSize {
    double value = 12;
    bool pixels = false;
};

// A size text: a number above 0 with at most two decimals after a point or a comma ("12", "10.5",
// "10,5"); blanks around it are fine. Nothing for anything else; pixels must be whole.
std::optional<FontSize> parseFontSize(std::string_view text, bool pixels);

// The pixels a size draws: pixels as they are, points rounded like MulDiv(size, 96, 72), at least 1.
int pixelsOf(const FontSize& size);

// The choice at that size: whole points as sizePoints (so the choice is what it always was), any
// other size as pixelSize.
void setChoiceSize(FontChoice& choice, const FontSize& size);

} // namespace dotwerk
