/* SPDX-License-Identifier: MIT */
/* Shared between the library's files; not for firmware. */
#ifndef DW_INTERNAL_H
#define DW_INTERNAL_H

#include "dotwerk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Lengths of what is read: files may be large; without them, everything is in program memory,
   which a 16-bit address reaches on AVR. */
#if DW_FILES
typedef uint32_t dw_len;
#else
typedef uint16_t dw_len;
#endif

/* Bytes one after the other, from program memory or from a file (in chunks), optionally through the
   RLE expander. `left` counts the input bytes still to be taken, so nothing is read past the end. */
typedef struct dw_src_t {
    const uint8_t *pgm;
    const dw_file *file;
    uint32_t pos;
    dw_len left;
    uint8_t have, at;
    uint8_t rle;
    uint8_t run, count; /* RLE: the byte of the current run and how often it still stands */
    uint8_t held, has_held;
    uint8_t failed;     /* a file read came back short */
    uint8_t box[4];     /* compact layout: the ink box's x, y, width, height in the glyph box; pos is
                           the bit of its first pixel, pgm the start of the pixel stream */
    uint8_t runs;       /* compact layout: the pixels are stored as runs */
    uint8_t chunk[DW_READ_CHUNK];
} dw_src;

void dw_src_pgm(dw_src *s, const uint8_t *pgm, dw_len length);
void dw_src_file(dw_src *s, const dw_file *file, uint32_t offset, uint32_t length);
uint8_t dw_src_raw(dw_src *s);
uint8_t dw_src_rle(dw_src *s);

/* The source of a glyph in program memory. The lean text path reads nothing but the address. */
static inline void dw_src_glyph(dw_src *s, const uint8_t *pgm, dw_len length) {
#if DW_LEAN_TEXT
    s->pgm = pgm;
    (void)length;
#else
    dw_src_pgm(s, pgm, length);
#endif
}

/* Whether the buffer is in the page layout; always, when the rows layout is left out. */
#if DW_ROWS_LAYOUT
#define DW_IS_PAGES(fb) ((fb)->layout == DW_PAGES)
#else
#define DW_IS_PAGES(fb) 1
#endif

static inline uint8_t dw_src_next(dw_src *s) {
#if DW_RLE
    if (s->rle) return dw_src_rle(s);
#endif
    return dw_src_raw(s);
}

/* Eight pixels (fewer when n < 8) of one source byte, first pixel in bit 0, starting at (x, y) and
   running down (down = 1) or right. Ink is written as fb->color; with opaque the other n pixels are
   written as background. */
void dw_put8(dw_fb *fb, int16_t x, int16_t y, uint8_t down, uint8_t bits, uint8_t n, uint8_t opaque);

/* Draws a packed picture of w x h pixels from the source: pages of 8 rows across the picture (T2B,
   B2T) or rows (L2R, R2L), each line of bytes from the left. */
void dw_blit(dw_fb *fb, int16_t x, int16_t y, uint16_t w, uint16_t h, dw_src *src, uint8_t orientation,
             uint8_t invert, uint8_t opaque);
/* The rows of the screen the buffer holds. */
int16_t dw_visible_rows(const dw_fb *fb);

/* The byte's bits in the opposite order (bit 7 to bit 0): eight rotates on AVR, 16 cycles. */
static inline __attribute__((always_inline)) uint8_t dw_mirror(uint8_t b) {
#if defined(__AVR__)
    uint8_t r;
    __asm__("ror %1\n\trol %0\n\tror %1\n\trol %0\n\tror %1\n\trol %0\n\tror %1\n\trol %0\n\t"
            "ror %1\n\trol %0\n\tror %1\n\trol %0\n\tror %1\n\trol %0\n\tror %1\n\trol %0"
            : "=&r"(r), "+r"(b));
    return r;
#else
    b = (uint8_t)((b & 0xF0u) >> 4 | (b & 0x0Fu) << 4);
    b = (uint8_t)((b & 0xCCu) >> 2 | (b & 0x33u) << 2);
    return (uint8_t)((b & 0xAAu) >> 1 | (b & 0x55u) << 1);
#endif
}
#if defined(__AVR__) && !defined(DW_PGM_BYTE_OWN)
/* Two-byte words and pointers as avr-libc reads them: two lpm, no call. */
#define dw_pgm_word(addr) pgm_read_word(addr)
#define dw_pgm_ptr(addr) ((const void *)pgm_read_word(addr))
#else
uint16_t dw_pgm_word(const void *addr);
const void *dw_pgm_ptr(const void *addr);
#endif

#ifdef __cplusplus
}
#endif

#endif
