/* Reads a generated grey font back through FONT_INFO, as firmware drawing it would, and prints every
   glyph: "glyph code width" and then one line per row, each pixel's level of ink in decimal, blank-separated.
   bitOrientation 0x21, 0x41, 0x81: 2, 4, 8 bits a pixel, rows, first pixel in the top bits.
   Build with -DFONT=<infoId> -DLAST_CHAR=<code>. */
#include <avr/pgmspace.h>
#include <stdio.h>

#include "lx_fonts.h"

static int level(const FONT_INFO *font, const FONT_CHAR_INFO *d, int x, int y) {
    const int bpp = font->bitOrientation >> 4;
    const int perByte = 8 / bpp;
    const int rowBytes = (d->widthBits + perByte - 1) / perByte;
    const uint8_t byte = pgm_read_byte(font->data + d->offset + y * rowBytes + x / perByte);
    const int shift = 8 - bpp * (x % perByte + 1);
    return (byte >> shift) & ((1 << bpp) - 1);
}

int main(void) {
    const FONT_INFO *font = &FONT;
    int code;
    if ((font->bitOrientation & 0x0F) != 1) return 2;
    for (code = font->startChar; code <= LAST_CHAR; ++code) {
        const FONT_CHAR_INFO *d = &font->charInfo[code - font->startChar];
        int x, y;
        if (d->widthBits == 0) continue;
        printf("glyph %d %d\n", code, d->widthBits);
        for (y = 0; y < font->heightPixels; ++y) {
            for (x = 0; x < d->widthBits; ++x) printf(x ? " %d" : "%d", level(font, d, x, y));
            putchar('\n');
        }
    }
    return 0;
}
