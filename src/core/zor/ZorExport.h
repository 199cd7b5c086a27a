// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/InkFont.h"
#include "core/shell/ByteOrientation.h"
#include "core/shell/Cp1250.h"
#include "core/zor/ZorFont.h"

#include <optional>
#include <string>

namespace dotwerk::zor {

// The export packs bytes in the same four orientations as the graphics tab.
using dotwerk::ByteOrientation;

// The value written into the font information record for each orientation.
std::string orientationDigit(ByteOrientation orientation);

// The export choices; one value lives as long as the editor window.
struct ZorExportOptions {
    std::optional<ByteOrientation> orientation; // the last one used; none before the first export
    std::string orientationDigit;
    int interspace = 2;
    int space = 2;
    bool includeWidth = false; // single-file source: each character begins with its width byte
    bool dollarHex = false;    // T2B only: full bytes written "$XX"
    int downSpace = 0;
    // The symbols' name instead of name + W + "x" + H, when given.
    std::string name;
    // The paired header as the paired source's #include names it; its file name decides the
    // header's guard.
    std::string headerName = "lx_fonts.h";
    // The paired texts' layout: FONT_INFO tables, the compact byte array (source and header) or an
    // Adafruit GFX header (the paired header; the paired source is then empty). The single-file
    // source is always the one table.
    FontLayout layout = FontLayout::Table;
    bool rle = false; // compact: glyphs as run lengths where that is shorter
    TextEncoding textEncoding = TextEncoding::Cp1250;
};

enum class ExportLayout { SingleFile, Paired };

struct CharBlock {
    std::string text;  // one or more lines (CR LF between them), without a line end at the end
    int byteCount = 0; // packed bytes, without the width byte
};

struct ZorExportTexts {
    std::string singleSource;
    std::string pairedSource; // "// font empty" when no character of the range is defined
    std::string pairedHeader; // empty when no character of the range is defined
};

// The character written into comments: the code's own character for 32..125 and the Polish letters,
// else a blank.
std::string commentChar(int code);

// The identifier of all three texts: name + cell width + "x" + cell height. buildCExport refuses
// one that cannot name a C object.
std::string exportId(const ZorFont& font);
// The same, or the name the options give.
std::string exportId(const ZorFont& font, const ZorExportOptions& options);

// The export window's font name field: name + "Proportional" (after a tool-bar export) or "Prop" (after a
// name change or a one-character column tool) for a proportional font, else name + W + "x" + H.
std::string exportNameText(const ZorFont& font, bool afterToolbarExport);
// The export window's size label: "proportional font" or "8 x 8".
std::string exportSizeText(const ZorFont& font);

// One character's bytes as C text, eight bytes a line, the first line commented with the character.
CharBlock emitCharBytes(const ZorFont& font, const ZorChar& c, int code, ExportLayout layout,
                        ByteOrientation orientation, const ZorExportOptions& options);

// The defined characters of fromCode..toCode cut to their ink, the baseline at the cell's bottom.
InkFont zorInkFont(const ZorFont& font, const ZorExportOptions& options, int fromCode, int toCode);

// The single-file source, the paired source and the paired header for the codes fromCode..toCode;
// remembers the orientation in `options`. Throws DotwerkError for a range outside the font or upside
// down, and for a font name that gives no C name (the message names the character).
ZorExportTexts buildCExport(const ZorFont& font, ZorExportOptions& options, ByteOrientation orientation,
                            int fromCode, int toCode);

} // namespace dotwerk::zor
