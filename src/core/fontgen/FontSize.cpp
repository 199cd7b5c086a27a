// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontSize.h"

#include "core/shell/Text.h"

#include <cmath>

namespace dotwerk {

// The text splits at its first '.' or ','. The whole part needs 1 to 6 digits, and a fraction, if
// there is a mark, needs 1 or 2 digits. Signs or a second mark fail the digit checks. "10,5" gives
// 10.5, "1.234" and "0" give nothing, and pixels refuse any fraction.
std::optional<FontSize> parseFontSize(std::string_view text, bool pixels) {
    text = trimBlanks(text);
    const auto mark = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, mark);
    const std::string_view fraction = mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
    if (whole.empty() || whole.size() > 6 || (mark != std::string_view::npos && (fraction.empty() || fraction.size() > 2)))
        return std::nullopt;
    if (pixels && !fraction.empty()) return std::nullopt;
    double value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    double scale = 0.1;
    for (const char c : fraction) {
        if (c < '0' || c > '9') return std::nullopt;
        value += (c - '0') * scale;
        scale /= 10;
    }
    if (value <= 0) return std::nullopt;
    return FontSize{value, pixels};
}

// Points scale by 96/72 and round: 12 gives 16, 10.5 gives 14. Both paths give at least 1.
int pixelsOf(const FontSize& size) {
    if (size.pixels) return std::max(1, int(size.value));
    return std::max(1, int(std::lround(size.value * 96.0 / 72.0)));
}

// sizePoints is always the floor, at least 1. pixelSize stays 0 only for whole points: 12 pt gives
// (12, 0), 10.5 pt gives (10, 14), and 12 px gives (12, 12).
void setChoiceSize(FontChoice& choice, const FontSize& size) {
    const bool wholePoints = !size.pixels && size.value == std::floor(size.value);
    choice.sizePoints = int(std::max(1.0, std::floor(size.value)));
    choice.pixelSize = wholePoints ? 0 : pixelsOf(size);
}

} // namespace dotwerk
