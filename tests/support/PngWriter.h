// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PNG files of every kind, written with libpng itself, for the tests of the picture readers.

#include <string>

namespace dotwerk::test {

struct PngKind {
    const char* name;
    int colourType; // PNG_COLOR_TYPE_...
    int depth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
    int paletteSize = 0;       // palette pictures only; indices run up to the whole depth's range
};

// A w x h PNG of the kind with a varied pattern of every value the depth can hold; with a tRNS chunk,
// some of its pixels hold the transparent colour.
std::string writePng(const PngKind& kind, int width, int height);

} // namespace dotwerk::test
