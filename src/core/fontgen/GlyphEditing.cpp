// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/GlyphEditing.h"

#include "core/shell/PictureOps.h"

#include <algorithm>

namespace dotwerk {

Picture moveGlyph(const Picture& glyph, GlyphMove move) {
    const int w = glyph.width(), h = glyph.height();
    Picture out(w, h);
    // An empty glyph gives a fresh picture of its size, with no pixels copied.
    if (glyph.isEmpty()) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x, sy = y;
            switch (move) {
            case GlyphMove::Up:
                // Each output pixel is read from a source row or column, so Up reads the row
                // below. With h = 5, row 4 receives row 0.
                sy = (y + 1) % h;
                break;
            case GlyphMove::Down:
                sy = (y + h - 1) % h;
                break;
            case GlyphMove::Left:
                sx = (x + 1) % w;
                break;
            case GlyphMove::Right:
                // Adding w before the modulo keeps the index non-negative, so column 0 receives
                // column w - 1.
                sx = (x + w - 1) % w;
                break;
            }
            out.setPixel(x, y, glyph.pixel(sx, sy));
        }
    return out;
}

Picture pasteIntoArea(const Picture& target, Picture& clip, int areaWidth, int areaHeight) {
    // Here the caller's clip is changed in place and returned, and the target is ignored. std::max
    // keeps the sizes at 0 or more for areas under 2 pixels.
    if (clip.height() > areaHeight || clip.width() > areaWidth) {
        stretchPicture(clip, std::max(0, areaWidth - 2), std::max(0, areaHeight - 2));
        return clip;
    }
    Picture out(target.width(), target.height(), kWhite);
    const int w = std::min(clip.width(), out.width()), h = std::min(clip.height(), out.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, clip.pixel(x, y));
    return out;
}

// A linear search; later entries with the same code are left as they are.
bool saveGlyph(GlyphStrip& strip, CharCode code, const Picture& glyph) {
    for (auto& entry : strip)
        if (entry.code == code) {
            entry.picture = glyph;
            return true;
        }
    return false;
}

} // namespace dotwerk
