/* Reads a font in the compact layout back as a firmware would, from the layout docs/formats.md
   describes, and prints every glyph in its box: "code advance" and then one line of '#' (ink) and
   '.' per row of the line, the ink placed at its offsets. Build with -DFONT=<array name> and the
   generated source. */
#include <avr/pgmspace.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern const uint8_t FONT[];

/* n bits from bit position *pos on, the first in bit 7 of its byte. */
static uint32_t take(const uint8_t *p, uint32_t *pos, int n) {
    uint32_t v = 0;
    while (n-- > 0) {
        v = v << 1 | ((pgm_read_byte(p + (*pos >> 3)) >> (7 - (*pos & 7))) & 1u);
        ++*pos;
    }
    return v;
}

int main(void) {
    const uint8_t *f = FONT;
    const int bpp = pgm_read_byte(f + 1), height = pgm_read_byte(f + 2);
    const int ranges = pgm_read_byte(f + 7);
    const int glyphs = pgm_read_byte(f + 8) | pgm_read_byte(f + 9) << 8;
    int bits[6], base[5], k0, k1, per = 0, i, r, index = 0;
    const uint8_t *descriptors, *pixels;
    if (pgm_read_byte(f) != 1) return 2;
    for (i = 0; i < 6; ++i) per += bits[i] = pgm_read_byte(f + 10 + i);
    for (i = 0; i < 5; ++i) base[i] = pgm_read_byte(f + 16 + i);
    k0 = pgm_read_byte(f + 21), k1 = pgm_read_byte(f + 22);
    if (k0) ++per;
    descriptors = f + 23 + 3 * ranges;
    pixels = descriptors + ((uint32_t)glyphs * per + 7) / 8;
    for (r = 0; r < ranges; ++r) {
        const int first = pgm_read_byte(f + 23 + 3 * r) | pgm_read_byte(f + 24 + 3 * r) << 8;
        const int count = pgm_read_byte(f + 25 + 3 * r);
        int c;
        for (c = 0; c < count; ++c, ++index) {
            uint32_t at = (uint32_t)index * per, pos;
            int v[5], runs = 0, x, y, n;
            unsigned char *level;
            for (i = 0; i < 5; ++i) v[i] = base[i] + (int)take(descriptors, &at, bits[i]);
            pos = take(descriptors, &at, bits[5]);
            if (k0) runs = (int)take(descriptors, &at, 1);
            n = v[0] * v[1];
            level = calloc((size_t)n + 1, 1);
            if (runs) {
                int done = 0, ink = 0;
                while (done < n) {
                    const int k = ink ? k1 : k0, full = (1 << k) - 1;
                    int length = 0, chunk;
                    do length += chunk = (int)take(pixels, &pos, k);
                    while (chunk == full);
                    while (length-- > 0 && done < n) level[done++] = (unsigned char)ink;
                    ink = !ink;
                }
            } else {
                for (i = 0; i < n; ++i) level[i] = (unsigned char)take(pixels, &pos, bpp);
            }
            printf("%d %d\n", first + c, v[4]);
            for (y = 0; y < height; ++y) {
                for (x = 0; x < v[4]; ++x) {
                    const int ix = x - v[2], iy = y - v[3];
                    const int in = ix >= 0 && iy >= 0 && ix < v[0] && iy < v[1];
                    putchar(in && level[iy * v[0] + ix] ? '#' : '.');
                }
                putchar('\n');
            }
            free(level);
        }
    }
    return index == glyphs ? 0 : 3;
}
