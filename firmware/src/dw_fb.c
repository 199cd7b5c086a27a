/* SPDX-License-Identifier: MIT */
/* The framebuffer, its pixel writers, and the byte sources every drawing reads through. */
#include "dw_internal.h"

#include <string.h>

void dw_fb_init(dw_fb *fb, uint8_t *buf, uint16_t width, uint16_t height, uint16_t rows, uint8_t layout) {
    fb->buf = buf;
    fb->width = width;
    fb->height = height;
    fb->top = 0;
    fb->rows = rows;
    fb->layout = layout;
    fb->color = 1;
    dw_fb_clear(fb);
}

void dw_fb_clear(dw_fb *fb) {
    memset(fb->buf, 0, DW_FB_BYTES(fb->width, fb->rows, fb->layout));
}

void dw_fb_first_page(dw_fb *fb) {
    fb->top = 0;
    dw_fb_clear(fb);
}

uint8_t dw_fb_next_page(dw_fb *fb) {
    if ((uint32_t)fb->top + fb->rows >= fb->height) return 0;
    fb->top += fb->rows;
    dw_fb_clear(fb);
    return 1;
}

/* Rows of the buffer that lie on the screen. */
static int16_t visible_rows(const dw_fb *fb) {
    int16_t rows = (int16_t)fb->rows;
    if ((int32_t)fb->top + rows > fb->height) rows = (int16_t)(fb->height - fb->top);
    return rows;
}

/* The byte and bit of a pixel, or 0 when the pixel is not in the buffer. */
static uint8_t *locate(const dw_fb *fb, int16_t x, int16_t y, uint8_t *mask) {
    int16_t ry = (int16_t)(y - (int16_t)fb->top);
    if (x < 0 || x >= (int16_t)fb->width || ry < 0 || ry >= visible_rows(fb)) return 0;
    if (fb->layout == DW_PAGES) {
        *mask = (uint8_t)(1u << (ry & 7));
        return fb->buf + (uint16_t)(ry >> 3) * fb->width + (uint16_t)x;
    }
    *mask = (uint8_t)(0x80u >> (x & 7));
    return fb->buf + (uint16_t)ry * ((fb->width + 7u) >> 3) + ((uint16_t)x >> 3);
}

void dw_pixel(dw_fb *fb, int16_t x, int16_t y, uint8_t on) {
    uint8_t mask;
    uint8_t *p = locate(fb, x, y, &mask);
    if (!p) return;
    if (on)
        *p |= mask;
    else
        *p &= (uint8_t)~mask;
}

uint8_t dw_get_pixel(const dw_fb *fb, int16_t x, int16_t y) {
    uint8_t mask;
    const uint8_t *p = locate(fb, x, y, &mask);
    return p && (*p & mask) ? 1 : 0;
}

void dw_fill_rect(dw_fb *fb, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t on) {
    uint8_t saved = fb->color;
    int16_t i, j;
    fb->color = on;
    /* Eight pixels at a time along the buffer's own byte direction. */
    if (fb->layout == DW_PAGES) {
        for (i = 0; i < w; ++i)
            for (j = 0; j < h; j += 8)
                dw_put8(fb, (int16_t)(x + i), (int16_t)(y + j), 1, 0xFF, (uint8_t)(h - j < 8 ? h - j : 8), 0);
    } else {
        for (j = 0; j < h; ++j)
            for (i = 0; i < w; i += 8)
                dw_put8(fb, (int16_t)(x + i), (int16_t)(y + j), 0, 0xFF, (uint8_t)(w - i < 8 ? w - i : 8), 0);
    }
    fb->color = saved;
}

uint8_t dw_reverse(uint8_t b) {
    b = (uint8_t)((b & 0xF0u) >> 4 | (b & 0x0Fu) << 4);
    b = (uint8_t)((b & 0xCCu) >> 2 | (b & 0x33u) << 2);
    return (uint8_t)((b & 0xAAu) >> 1 | (b & 0x55u) << 1);
}

static void write_bits(uint8_t *p, uint8_t color, uint8_t ink, uint8_t bg) {
    if (color)
        *p = (uint8_t)((*p | ink) & ~bg);
    else
        *p = (uint8_t)((*p & ~ink) | bg);
}

void dw_put8(dw_fb *fb, int16_t x, int16_t y, uint8_t down, uint8_t bits, uint8_t n, uint8_t opaque) {
    uint8_t valid = n >= 8 ? 0xFF : (uint8_t)((1u << n) - 1u);
    uint16_t ink, m, bg;
    int16_t lim;
    bits &= valid;
    if (fb->layout == DW_PAGES && down) {
        /* A column of up to 8 pixels lands in one page byte or straddles two. */
        int16_t ry = (int16_t)(y - (int16_t)fb->top);
        uint8_t *p;
        lim = visible_rows(fb);
        if (x < 0 || x >= (int16_t)fb->width || ry >= lim || ry <= -8) return;
        ink = bits;
        m = valid;
        if (ry < 0) {
            ink >>= -ry;
            m >>= -ry;
            ry = 0;
        }
        if (lim - ry < 8) m &= (uint16_t)((1u << (lim - ry)) - 1u);
        ink = (uint16_t)((ink & m) << (ry & 7));
        m = (uint16_t)(m << (ry & 7));
        bg = opaque ? (uint16_t)(m & ~ink) : 0;
        p = fb->buf + (uint16_t)(ry >> 3) * fb->width + (uint16_t)x;
        write_bits(p, fb->color, (uint8_t)ink, (uint8_t)bg);
        if (m >> 8) write_bits(p + fb->width, fb->color, (uint8_t)(ink >> 8), (uint8_t)(bg >> 8));
        return;
    }
    if (fb->layout == DW_ROWS && !down) {
        /* A run of up to 8 pixels along a row: one or two bytes, leftmost pixel in bit 7. */
        int16_t ry = (int16_t)(y - (int16_t)fb->top);
        int16_t rx = x;
        uint8_t *p;
        if (ry < 0 || ry >= visible_rows(fb) || rx >= (int16_t)fb->width || rx <= -8) return;
        ink = bits;
        m = valid;
        if (rx < 0) {
            ink >>= -rx;
            m >>= -rx;
            rx = 0;
        }
        if ((int16_t)fb->width - rx < 8) m &= (uint16_t)((1u << (fb->width - rx)) - 1u);
        ink = (uint16_t)(((uint16_t)dw_reverse((uint8_t)(ink & m)) << 8) >> (rx & 7));
        m = (uint16_t)(((uint16_t)dw_reverse((uint8_t)m) << 8) >> (rx & 7));
        bg = opaque ? (uint16_t)(m & ~ink) : 0;
        p = fb->buf + (uint16_t)ry * ((fb->width + 7u) >> 3) + ((uint16_t)rx >> 3);
        write_bits(p, fb->color, (uint8_t)(ink >> 8), (uint8_t)(bg >> 8));
        if (m & 0xFF) write_bits(p + 1, fb->color, (uint8_t)ink, (uint8_t)bg);
        return;
    }
    /* Across the buffer's byte direction: pixel by pixel. */
    {
        uint8_t k;
        for (k = 0; k < n; ++k, bits >>= 1) {
            int16_t px = down ? x : (int16_t)(x + k), py = down ? (int16_t)(y + k) : y;
            if (bits & 1)
                dw_pixel(fb, px, py, fb->color);
            else if (opaque)
                dw_pixel(fb, px, py, (uint8_t)!fb->color);
        }
    }
}

/* ---- byte sources ---------------------------------------------------------------------------- */

void dw_src_pgm(dw_src *s, const uint8_t *pgm, uint32_t length) {
    memset(s, 0, offsetof(dw_src, chunk));
    s->pgm = pgm;
    s->left = length;
}

void dw_src_file(dw_src *s, const dw_file *file, uint32_t offset, uint32_t length) {
    memset(s, 0, offsetof(dw_src, chunk));
    s->file = file;
    s->pos = offset;
    s->left = length;
}

uint8_t dw_src_raw(dw_src *s) {
    if (!s->left) {
        s->failed = 1;
        return 0;
    }
    if (s->pgm) {
        --s->left;
        return DW_PGM_BYTE(s->pgm++);
    }
    if (s->at >= s->have) {
        uint16_t want = s->left < DW_READ_CHUNK ? (uint16_t)s->left : DW_READ_CHUNK;
        uint16_t got = s->file->read(s->file->ctx, s->pos, s->chunk, want);
        if (got > want) got = want;
        if (!got) {
            s->failed = 1;
            s->left = 0;
            return 0;
        }
        s->pos += got;
        s->have = (uint8_t)got;
        s->at = 0;
    }
    --s->left;
    return s->chunk[s->at++];
}

/* A byte that stands twice in a row is followed by its count; a count is never data. */
uint8_t dw_src_rle(dw_src *s) {
    uint8_t b;
    if (s->count) {
        --s->count;
        return s->run;
    }
    if (s->has_held) {
        s->has_held = 0;
        b = s->held;
    } else {
        b = dw_src_raw(s);
    }
    if (s->left) {
        uint8_t c = dw_src_raw(s);
        if (c == b) {
            uint8_t n = dw_src_raw(s);
            s->run = b;
            s->count = n ? (uint8_t)(n - 1) : 0;
        } else {
            s->held = c;
            s->has_held = 1;
        }
    }
    return b;
}

static void src_skip(dw_src *s, uint32_t n) {
    if (s->rle) {
        while (n--) dw_src_rle(s);
        return;
    }
    if (n > s->left) {
        s->failed = 1;
        n = s->left;
    }
    if (s->pgm) {
        s->pgm += n;
        s->left -= n;
        return;
    }
    if (n <= (uint32_t)(s->have - s->at)) {
        s->at = (uint8_t)(s->at + n);
    } else {
        s->pos += n - (uint32_t)(s->have - s->at);
        s->at = s->have = 0;
    }
    s->left -= n;
}

static void put_byte(dw_fb *fb, dw_src *s, int16_t x, int16_t y, uint8_t down, uint8_t n, uint8_t msb, uint8_t invert,
                     uint8_t opaque) {
    uint8_t b = dw_src_next(s);
    if (invert) b = (uint8_t)~b;
    if (msb) b = dw_reverse(b);
    dw_put8(fb, x, y, down, b, n, opaque);
}

void dw_blit(dw_fb *fb, int16_t x, int16_t y, uint16_t w, uint16_t h, dw_src *src, uint8_t orientation,
             uint8_t pages_first, uint8_t invert, uint8_t opaque) {
    uint8_t msb = orientation == DW_B2T || orientation == DW_R2L;
    int32_t bottom = (int32_t)fb->top + visible_rows(fb); /* first screen row below the buffer */
    uint16_t i, j;
    if (orientation == DW_T2B || orientation == DW_B2T) {
        uint16_t pages = (uint16_t)((h + 7u) >> 3);
        if (pages_first) {
            for (j = 0; j < pages; ++j) {
                int32_t row = (int32_t)y + 8 * (int32_t)j;
                uint8_t n = (uint8_t)(h - 8u * j < 8u ? h - 8u * j : 8u);
                if (row >= bottom) return; /* the rest lies below the buffer */
                if (row + n <= (int32_t)fb->top) {
                    src_skip(src, w);
                    continue;
                }
                for (i = 0; i < w; ++i) put_byte(fb, src, (int16_t)(x + i), (int16_t)row, 1, n, msb, invert, opaque);
            }
        } else {
            for (i = 0; i < w; ++i)
                for (j = 0; j < pages; ++j)
                    put_byte(fb, src, (int16_t)(x + i), (int16_t)(y + 8 * j), 1,
                             (uint8_t)(h - 8u * j < 8u ? h - 8u * j : 8u), msb, invert, opaque);
        }
        return;
    }
    {
        uint16_t per_row = (uint16_t)((w + 7u) >> 3);
        for (j = 0; j < h; ++j) {
            int32_t row = (int32_t)y + j;
            if (row >= bottom) return;
            if (row < (int32_t)fb->top) {
                src_skip(src, per_row);
                continue;
            }
            for (i = 0; i < per_row; ++i)
                put_byte(fb, src, (int16_t)(x + 8 * i), (int16_t)row, 0, (uint8_t)(w - 8u * i < 8u ? w - 8u * i : 8u),
                         msb, invert, opaque);
        }
    }
}

/* Program memory copied a byte at a time, so the library needs no second read macro. */
static void pgm_copy(void *dst, const void *src, uint8_t n) {
    uint8_t *d = (uint8_t *)dst;
    const uint8_t *p = (const uint8_t *)src;
    while (n--) *d++ = DW_PGM_BYTE(p++);
}

uint16_t dw_pgm_word(const void *addr) {
    uint16_t v;
    pgm_copy(&v, addr, sizeof v);
    return v;
}

const void *dw_pgm_ptr(const void *addr) {
    const void *v;
    pgm_copy((void *)&v, addr, sizeof v);
    return v;
}
