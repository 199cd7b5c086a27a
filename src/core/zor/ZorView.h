// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

namespace dotwerk::zor {

// Geometry and colours of the ZOR window's pictures, kept apart from the widgets so they can be checked.

// A picture of an image W x H at cell size g: g*W + 1 by g*H + 1, one frame line on each cell's top and
// left and one at the right and bottom of the whole picture.
constexpr int gridExtent(int cells, int cellSize) {
    return cellSize * cells + 1;
}

// The preview's cell size for an image `height` rows high in a panel `panelHeight` high: starts at
// height / 8 + 3 and shrinks while the preview would not fit.
inline int previewScale(int height, int panelHeight) {
    int s = height / 8 + 3;
    while (s * height >= panelHeight && s * height != 1 && s > 1)
        --s;
    return s;
}

struct ZorColours {
    Rgb pixel = kBlack;
    Rgb background = kWhite;
    Rgb frame = rgb(192, 192, 192);
    Rgb previewBackground = rgb(0, 0, 128);
    Rgb previewInk = rgb(0, 255, 255);
};

struct NamedColour {
    const char* name;
    Rgb colour;
};

inline constexpr NamedColour kPixelColours[] = {
    {"clBlack", rgb(0, 0, 0)},       {"clRed", rgb(255, 0, 0)},     {"clMaroon", rgb(128, 0, 0)},
    {"clPurple", rgb(128, 0, 128)},  {"clFuchsia", rgb(255, 0, 255)}, {"clTeal", rgb(0, 128, 128)},
    {"clNavy", rgb(0, 0, 128)},      {"clBlue", rgb(0, 0, 255)},    {"$00FF8000", rgb(0, 128, 255)},
    {"clGreen", rgb(0, 128, 0)},
};
inline constexpr NamedColour kBackgroundColours[] = {
    {"clWhite", rgb(255, 255, 255)}, {"clYellow", rgb(255, 255, 0)}, {"clAqua", rgb(0, 255, 255)}};
inline constexpr NamedColour kFrameColours[] = {
    {"clWhite", rgb(255, 255, 255)},  {"clGray", rgb(128, 128, 128)}, {"clSilver", rgb(192, 192, 192)},
    {"$00E0E0E0", rgb(224, 224, 224)}, {"clOlive", rgb(128, 128, 0)}, {"$00FFDFFF", rgb(255, 223, 255)}};
inline constexpr int kStartFrameIndex = 2;

// The "Preview" list: background and ink of "Blue", "Green", "Red".
struct PreviewScheme {
    const char* name;
    Rgb background;
    Rgb ink;
};
inline constexpr PreviewScheme kPreviewSchemes[] = {
    {"Blue", rgb(0, 0, 128), rgb(0, 255, 255)},
    {"Green", rgb(0, 91, 46), rgb(0, 255, 0)},
    {"Red", rgb(89, 0, 0), rgb(255, 0, 0)},
};

} // namespace dotwerk::zor
