/* Draws every glyph of an Adafruit GFX font as the library's drawChar does (from the layout of
   gfxfont.h: bits row by row from bitmapOffset, first pixel in bit 7, the box at xOffset, yOffset
   from the cursor on the baseline) and prints it in the box the glyph takes: "code width" (xAdvance
   less the interspace) and one line of '#' and '.' per row of the line, the line's top BASELINE rows
   above the cursor. Build with -DFONT=<GFXfont> -DINTERSPACE=n -DBASELINE=n -DHEIGHT=n, and
   -DSKIP_SPACE when the font's blank was added. */
#include <avr/pgmspace.h>

#include "gfx_font.h"

#include <stdio.h>
#include <string.h>

static char canvas[256][256];

int main(void) {
    const GFXfont *font = &FONT;
    unsigned code;
    for (code = font->first; code <= font->last; ++code) {
        const GFXglyph *g = &font->glyph[code - font->first];
        const uint8_t *bitmap = font->bitmap;
        unsigned bo = g->bitmapOffset;
        uint8_t bits = 0, bit = 0;
        int width = g->xAdvance - INTERSPACE, xx, yy, x, y;
        if (g->xAdvance == 0) continue;
#ifdef SKIP_SPACE
        if (code == 32) continue;
#endif
        memset(canvas, '.', sizeof canvas);
        /* drawChar with the cursor at (0, BASELINE) */
        for (yy = 0; yy < g->height; ++yy)
            for (xx = 0; xx < g->width; ++xx) {
                if (!(bit++ & 7)) bits = pgm_read_byte(&bitmap[bo++]);
                if (bits & 0x80) canvas[BASELINE + g->yOffset + yy][g->xOffset + xx] = '#';
                bits <<= 1;
            }
        printf("%u %d\n", code, width);
        for (y = 0; y < HEIGHT; ++y) {
            for (x = 0; x < width; ++x) putchar(canvas[y][x]);
            putchar('\n');
        }
    }
    return 0;
}
