// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/GfxFont.h"

#include "core/fontgen/FontHeader.h"
#include "core/fontgen/FontSource.h"
#include "core/shell/Error.h"

#include <cstdio>

namespace dotwerk {

namespace {

// Writes "0x" and at least `digits` upper-case hex digits, zero-padded: hex(10, 2) gives "0x0A",
// hex(300, 2) gives "0x12C".
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

} // namespace

std::string gfxFontHeader(const InkFont& font, const GfxTextInput& in) {
    const auto& glyphs = font.glyphs;
    if (glyphs.empty()) throw DotwerkError("The font has no characters");
    if (font.bitsPerPixel != 1) throw DotwerkError("Adafruit GFX fonts have 1 bit a pixel: choose 1 bpp");
    if (glyphs.back().code > 65535) throw DotwerkError("Adafruit GFX fonts hold character codes up to 65535");
    // GFXfont has no separate down space, so the line's step holds both. For example, a line
    // height of 14 plus a down space of 2 gives a yAdvance of 16.
    const int yAdvance = font.lineHeight + font.downSpace;
    if (yAdvance > 255) throw DotwerkError("The line (" + std::to_string(yAdvance) + " rows) is higher than GFXfont's yAdvance holds (255)");

    // A blank to draw when the characters start right after it.
    const std::uint32_t first = glyphs.front().code == 33 ? 32 : glyphs.front().code;
    const std::uint32_t last = glyphs.back().code;

    std::string bitmaps, table;
    std::size_t offset = 0, next = 0;
    // Walks every code from first to last, with `next` on the next unmatched glyph. This needs the
    // glyphs ascending and each once, so that each one meets its code in turn. A code without a
    // glyph still gets an entry, because GFXfont indexes its table by code minus first.
    for (std::uint32_t code = first; code <= last; ++code) {
        const InkGlyph* g = next < glyphs.size() && glyphs[next].code == code ? &glyphs[next++] : nullptr;
        const std::string comment = "\t// " + hex(code, 2) + " " + glyphCommentChar(code);
        if (!g) {
            // Only the added or missing blank advances, by the space plus the interspace. Any
            // other gap advances 0, and with width 0 it points at the current offset and owns no
            // bits.
            const int advance = code == 32 ? font.space + font.interspace : 0;
            table += "\t{ " + std::to_string(offset) + ", 0, 0, " + std::to_string(advance) + ", 0, 0 }," + comment + "\r\n";
            continue;
        }
        const int xAdvance = g->advance + font.interspace;
        const int yOffset = g->y - font.baseline;
        // Width, height and xAdvance fill uint8_t fields, while xOffset and yOffset fill int8_t
        // ones. For example, a glyph whose ink starts 10 rows above a baseline at row 12 has
        // yOffset -10.
        if (g->width > 255 || g->height > 255 || xAdvance > 255 || g->x > 127 || yOffset < -128 || yOffset > 127)
            throw DotwerkError("The glyph of character " + std::to_string(code) + " is larger than GFXglyph holds");
        // Checked before this glyph's bits are added, because its start must fit the uint16_t
        // bitmapOffset.
        if (offset > 65535) throw DotwerkError("The glyphs take more than the 64 KB a GFXglyph can point into");
        table += "\t{ " + std::to_string(offset) + ", " + std::to_string(g->width) + ", " + std::to_string(g->height) +
                 ", " + std::to_string(xAdvance) + ", " + std::to_string(g->x) + ", " + std::to_string(yOffset) +
                 " }," + comment + "\r\n";
        // The glyph's pixels from a new byte, first pixel in bit 7.
        std::string line = "\t";
        // `byte` collects bits, `used` counts the bits in it, and `count` counts this glyph's
        // bytes. The count breaks the source line after every 16 bytes.
        unsigned byte = 0;
        int used = 0, count = 0;
        auto flush = [&] {
            line += hex(byte, 2) + ",";
            byte = 0, used = 0, ++offset;
            if (++count % 16 == 0) line += "\r\n\t";
        };
        // The levels are packed continuously, row after row, with no padding at row ends, and any
        // nonzero level counts as ink. For example, a 3 x 3 glyph takes 9 bits: one full byte and
        // a second byte with only bit 7 used.
        for (const std::uint8_t level : g->levels) {
            if (level) byte |= 0x80u >> used;
            if (++used == 8) flush();
        }
        // Flushes the partial last byte, so that the next glyph starts on a new byte.
        if (used) flush();
        while (!line.empty() && (line.back() == '\t' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // A glyph without ink (0 x 0) writes no bitmap line. Its offset equals the next glyph's.
        if (line.size() > 1) bitmaps += line + comment + "\r\n";
    }
    // Here the offset is the end of the last glyph, so exactly 65536 bytes still fits.
    if (offset > 65536) throw DotwerkError("The glyphs take more than the 64 KB a GFXglyph can point into");

    // When there is no '/', find_last_of returns npos. npos + 1 wraps to 0, so the whole name is
    // kept.
    const std::string headerFile = in.headerName.substr(in.headerName.find_last_of('/') + 1);
    const std::string guard = fontHeaderGuard(headerFile, in.symbol);
    const std::string bitmapsName = in.symbol + "Bitmaps", glyphsName = in.symbol + "Glyphs";
    std::string h = expandIncludeBlock(in.includeBlock + "\r\n", "//  " + headerFile + "\r\n", in.dataLine);
    h += "#ifndef " + guard + "\r\n#define " + guard + "\r\n\r\n";
    h += "// " + in.description + " as an Adafruit GFX font (setFont(&" + in.symbol +
         ")); the layout is described in docs/formats.md of Dotwerk.\r\n";
    h += "// It defines its tables: include it in one source file; others declare extern const GFXfont " +
         in.symbol + ";\r\n\r\n";
    h += "#if defined(__AVR__)\r\n#include <avr/pgmspace.h>\r\n#elif !defined(PROGMEM)\r\n#define PROGMEM\r\n#endif\r\n";
    h += "#include <stdint.h>\r\n\r\n";
    h += "// The types as Adafruit GFX's gfxfont.h declares them, under its guard.\r\n";
    h += "#ifndef _GFXFONT_H_\r\n#define _GFXFONT_H_\r\n";
    h += "typedef struct {\r\n"
         "\tuint16_t bitmapOffset;\t// where the glyph's bits begin in the bitmap array\r\n"
         "\tuint8_t width;\t\t// the ink box, in pixels\r\n"
         "\tuint8_t height;\r\n"
         "\tuint8_t xAdvance;\t// the cursor's step to the next character\r\n"
         "\tint8_t xOffset;\t\t// the ink box's left edge from the cursor\r\n"
         "\tint8_t yOffset;\t\t// the ink box's top edge from the cursor's line (the baseline), up negative\r\n"
         "} GFXglyph;\r\n\r\n"
         "typedef struct {\r\n"
         "\tuint8_t *bitmap;\t// the glyphs' bits, each glyph from a new byte\r\n"
         "\tGFXglyph *glyph;\t// one per code from first to last\r\n"
         "\tuint16_t first;\r\n"
         "\tuint16_t last;\r\n"
         "\tuint8_t yAdvance;\t// the line's step\r\n"
         "} GFXfont;\r\n";
    h += "#endif /* _GFXFONT_H_ */\r\n\r\n";
    // Declared first, so that the tables link from other files when compiled as C++ too.
    h += "extern const uint8_t " + bitmapsName + "[];\r\n";
    h += "extern const GFXglyph " + glyphsName + "[];\r\n";
    h += "extern const GFXfont " + in.symbol + ";\r\n\r\n";
    // A zero byte stands in when no glyph has ink, so the array is never declared without
    // elements.
    h += "const uint8_t " + bitmapsName + "[] PROGMEM = {\r\n" + (bitmaps.empty() ? "\t0x00,\r\n" : bitmaps) + "};\r\n\r\n";
    h += "const GFXglyph " + glyphsName + "[] PROGMEM = {\r\n" + table + "};\r\n\r\n";
    // The casts drop const, because GFXfont's pointers are declared without it.
    h += "const GFXfont " + in.symbol + " PROGMEM = {(uint8_t *)" + bitmapsName + ", (GFXglyph *)" + glyphsName +
         ", " + hex(first, 2) + ", " + hex(last, 2) + ", " + std::to_string(yAdvance) + "};\r\n\r\n";
    h += "#endif /* " + guard + " */\r\n";
    return h;
}

} // namespace dotwerk
