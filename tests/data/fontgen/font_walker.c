/* Reads a generated font back through FONT_INFO and prints every glyph it describes:
   "code width" and then one line of '#' and '.' per row. Build with -DFONT=<infoId> -DLAST_CHAR=<code>. */
#include <avr/pgmspace.h>
#include <stdio.h>

#include "lx_fonts.h"

static int pixel(const FONT_INFO *font, const FONT_CHAR_INFO *d, int x, int y) {
    const uint8_t *data = font->data + d->offset;
    int h = font->heightPixels;
    uint8_t byte;
    int bit;
    if (font->bitOrientation == 1) {
        byte = pgm_read_byte(data + y * ((d->widthBits + 7) / 8) + x / 8);
        bit = x % 8;
    } else {
        byte = pgm_read_byte(data + x * ((h + 7) / 8) + y / 8);
        bit = y % 8;
        if (font->bitOrientation == 0) return (byte >> bit) & 1; /* pages: the top pixel in bit 0 */
    }
    return (byte & (0x80 >> bit)) != 0;
}

int main(void) {
    const FONT_INFO *font = &FONT;
    int code;
    for (code = font->startChar; code <= LAST_CHAR; ++code) {
        const FONT_CHAR_INFO *d = &font->charInfo[code - font->startChar];
        int x, y;
        if (d->widthBits == 0) continue;
        printf("%d %d\n", code, d->widthBits);
        for (y = 0; y < font->heightPixels; ++y) {
            for (x = 0; x < d->widthBits; ++x) putchar(pixel(font, d, x, y) ? '#' : '.');
            putchar('\n');
        }
    }
    return 0;
}
