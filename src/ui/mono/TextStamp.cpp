// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/TextStamp.h"

#include "core/fontgen/FreeTypeRenderer.h"
#include "platform/TextCodec.h"

#include <QList>

#include <algorithm>

namespace dotwerk {

Picture renderTextStamp(const QString& text, const TextStampStyle& style, Rgb colour, const Picture& base,
                        int x, int y) {
    // The program's font renderer, as for fonts: kept while the style stays, since the preview
    // follows the mouse. Points at 96 dpi, as the displays are designed on: 12 points are 16 pixels.
    static FreeTypeRenderer renderer;
    renderer.setFont({toCp1250(style.family), std::clamp(style.pointSize, 1, 1000), fontStyleFromIndex(style.styleIndex)});
    const QList<uint> characters = text.toUcs4();
    const std::u32string line(characters.begin(), characters.end());
    // Only the part that lands on the picture is ever seen: a huge font or a long text must not
    // make a huge scratch picture.
    const int w = std::clamp(std::min(renderer.textWidth(line), base.width() - x), 1, 65535);
    const int h = std::clamp(std::min(renderer.textHeight(), base.height() - y), 1, 65535);
    Picture stamp(w, h, kBlack);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            if (base.contains(x + sx, y + sy)) stamp.setPixel(sx, sy, base.pixel(x + sx, y + sy));
    InkMap ink;
    ink.reset(w, h);
    renderer.renderInk(ink, 0, -2, line);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            if (ink.ink(sx, sy)) stamp.setPixel(sx, sy, colour);
    return stamp;
}

} // namespace dotwerk
