// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <QString>

namespace dotwerk {

struct TextStampStyle {
    QString family = QStringLiteral("Tahoma");
    int styleIndex = 0; // none, bold, italic, bold and italic
    int pointSize = 8;
};

// The text picture of the stamp: as large as the text in that font (cut at the edges of `base`),
// holding the part of `base` under it when its top-left corner is at (x, y), with the text drawn over
// it two pixels above the font's cell, without smoothing, in `colour`.
Picture renderTextStamp(const QString& text, const TextStampStyle& style, Rgb colour, const Picture& base,
                        int x, int y);

} // namespace dotwerk
