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
    fb->grey = 0;
    fb->grey_ctx = 0;
    dw_fb_clear(fb);
}

void dw_fb_clear(dw_fb *fb) {
#if DW_ROWS_LAYOUT
    memset(fb->buf, 0, DW_FB_BYTES(fb->width, fb->rows, fb->layout));
#else
    memset(fb->buf, 0, DW_FB_BYTES(fb->width, fb->rows, DW_PAGES));
#endif
}

void dw_fb_first_page(dw_fb *fb) {
    fb->top = 0;
    dw_fb_clear(fb);
}

uint8_t dw_fb_next_page(dw_fb *fb) {
    if (fb->height - fb->top <= fb->rows) return 0;
    fb->top += fb->rows;
    dw_fb_clear(fb);
    return 1;
}

/* Rows of the buffer that lie on the screen. */
int16_t dw_visible_rows(const dw_fb *fb) {
    int16_t rows = (int16_t)(fb->height - fb->top);
    return rows < (int16_t)fb->rows ? rows : (int16_t)fb->rows;
}

/* The byte and bit of a pixel, or 0 when the pixel is not in the buffer. */
static uint8_t *locate(const dw_fb *fb, int16_t x, int16_t y, uint8_t *mask) {
    int16_t ry = (int16_t)(y - (int16_t)fb->top);
    if (x < 0 || x >= (int16_t)fb->width || ry < 0 || ry >= dw_visible_rows(fb)) return 0;
#if DW_ROWS_LAYOUT
    if (fb->layout == DW_ROWS) {
        *mask = (uint8_t)(0x80u >> (x & 7));
        return fb->buf + (uint16_t)ry * ((fb->width + 7u) >> 3) + ((uint16_t)x >> 3);
    }
#endif
    *mask = (uint8_t)(1u << (ry & 7));
    return fb->buf + (uint16_t)(ry >> 3) * fb->width + (uint16_t)x;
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
    /* Eight pixels at a time down the columns; dw_put8 takes them across where that is the layout's way. */
    for (i = 0; i < w; ++i)
        for (j = 0; j < h; j += 8)
            dw_put8(fb, (int16_t)(x + i), (int16_t)(y + j), 1, 0xFF, (uint8_t)(h - j < 8 ? h - j : 8), 0);
    fb->color = saved;
}

static void write_bits(uint8_t *p, uint8_t color, uint8_t ink, uint8_t bg) {
    if (color)
        *p = (uint8_t)((*p | ink) & ~bg);
    else
        *p = (uint8_t)((*p & ~ink) | bg);
}

/* Up to 8 pixels along the buffer's own byte direction: cut to [0, limit) where `at` is the first
   pixel's place, then written into one byte or across two. */
static void put_run(dw_fb *fb, uint8_t *p, uint16_t step, int16_t at, int16_t limit, uint8_t bits, uint8_t valid,
                    uint8_t opaque) {
    uint16_t ink = bits, m = valid, bg;
    if (at < 0) {
        ink >>= -at;
        m >>= -at;
        at = 0;
    }
    if (limit - at < 8) m &= (uint16_t)((1u << (limit - at)) - 1u);
    ink = (uint16_t)((ink & m) << (at & 7));
    m = (uint16_t)(m << (at & 7));
    bg = opaque ? (uint16_t)(m & ~ink) : 0;
    p += (uint16_t)(at >> 3) * step;
    write_bits(p, fb->color, (uint8_t)ink, (uint8_t)bg);
    if (m >> 8) write_bits(p + step, fb->color, (uint8_t)(ink >> 8), (uint8_t)(bg >> 8));
}

void dw_put8(dw_fb *fb, int16_t x, int16_t y, uint8_t down, uint8_t bits, uint8_t n, uint8_t opaque) {
    uint8_t valid = (uint8_t)(0xFFu >> (8 - n));
    int16_t ry = (int16_t)(y - (int16_t)fb->top), rows = dw_visible_rows(fb);
    bits &= valid;
#if DW_ROWS_LAYOUT
    if (fb->layout == DW_ROWS) {
        if (!down) {
            /* Along a row, leftmost pixel in bit 7: pixel k of the run at bit 15 - k, then shifted in. */
            uint16_t ink = (uint16_t)(dw_mirror(bits) << 8), m = (uint16_t)(dw_mirror(valid) << 8), bg;
            uint8_t *p;
            if (ry < 0 || ry >= rows || x >= (int16_t)fb->width || x <= -8) return;
            if (x < 0) {
                ink = (uint16_t)(ink << -x);
                m = (uint16_t)(m << -x);
                x = 0;
            }
            if ((int16_t)fb->width - x < 8) m &= (uint16_t)(0xFFFFu << (16 - (fb->width - x)));
            ink = (uint16_t)((ink & m) >> (x & 7));
            m = (uint16_t)(m >> (x & 7));
            bg = opaque ? (uint16_t)(m & ~ink) : 0;
            p = fb->buf + (uint16_t)ry * ((fb->width + 7u) >> 3) + ((uint16_t)x >> 3);
            write_bits(p, fb->color, (uint8_t)(ink >> 8), (uint8_t)(bg >> 8));
            if (m & 0xFF) write_bits(p + 1, fb->color, (uint8_t)ink, (uint8_t)bg);
            return;
        }
    } else
#endif
        if (down) {
        /* Down a column: one page byte or two. */
        if (x < 0 || x >= (int16_t)fb->width || ry >= rows || ry <= -8) return;
        put_run(fb, fb->buf + (uint16_t)x, fb->width, ry, rows, bits, valid, opaque);
        return;
    }
    /* Across the buffer's byte direction: one bit in each of up to 8 bytes. */
    {
        uint8_t k, mask;
        uint8_t *p = locate(fb, x, y, &mask);
        int16_t left = down ? (int16_t)(rows - ry) : (int16_t)(fb->width - x); /* pixels before the edge */
        uint16_t step = 1;
#if DW_ROWS_LAYOUT
        if (fb->layout == DW_ROWS) step = (uint16_t)((fb->width + 7u) >> 3);
#endif
        if (!p) {
            /* The run starts outside: pixel by pixel until it comes in. */
            for (k = 0; k < n; ++k, bits >>= 1)
                if ((bits & 1) || opaque)
                    dw_pixel(fb, down ? x : (int16_t)(x + k), down ? (int16_t)(y + k) : y, (bits & 1) ? fb->color : !fb->color);
            return;
        }
        if (left < n) n = (uint8_t)left;
        for (k = 0; k < n; ++k, bits >>= 1, p += step) {
            if (bits & 1)
                write_bits(p, fb->color, mask, 0);
            else if (opaque)
                write_bits(p, fb->color, 0, mask);
        }
    }
}

/* ---- byte sources ---------------------------------------------------------------------------- */

void dw_src_pgm(dw_src *s, const uint8_t *pgm, dw_len length) {
    memset(s, 0, offsetof(dw_src, chunk));
    s->pgm = pgm;
    s->left = length;
}

#if DW_FILES
void dw_src_file(dw_src *s, const dw_file *file, uint32_t offset, uint32_t length) {
    memset(s, 0, offsetof(dw_src, chunk));
    s->file = file;
    s->pos = offset;
    s->left = length;
}
#endif

uint8_t dw_src_raw(dw_src *s) {
    if (!s->left) {
        s->failed = 1;
        return 0;
    }
    --s->left;
#if DW_FILES
    if (!s->pgm) {
        if (s->at >= s->have) {
            uint16_t want = s->left < DW_READ_CHUNK ? (uint16_t)s->left + 1u : DW_READ_CHUNK;
            uint16_t got = s->file->read(s->file->ctx, s->pos, s->chunk, want);
            if (!got || got > want) {
                s->failed = 1;
                s->left = 0;
                return 0;
            }
            s->pos += got;
            s->have = (uint8_t)got;
            s->at = 0;
        }
        return s->chunk[s->at++];
    }
#endif
    return DW_PGM_BYTE(s->pgm++);
}

#if DW_RLE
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
            s->run = b;
            s->count = (uint8_t)(dw_src_raw(s) - 1u);
            if (s->count == 0xFF) s->count = 0; /* a count of 0 is no run */
        } else {
            s->held = c;
            s->has_held = 1;
        }
    }
    return b;
}
#endif

#if !DW_LEAN_PICTURES
static void src_skip(dw_src *s, uint16_t n) {
    while (n--) dw_src_next(s);
}

void dw_blit(dw_fb *fb, int16_t x, int16_t y, uint16_t w, uint16_t h, dw_src *src, uint8_t orientation,
             uint8_t invert, uint8_t opaque) {
    uint8_t msb = orientation == DW_B2T || orientation == DW_R2L;
    uint8_t down = orientation == DW_T2B || orientation == DW_B2T;
    int16_t bottom = (int16_t)(fb->top + dw_visible_rows(fb)); /* first screen row below the buffer */
    /* Lines of bytes across the picture: pages of 8 rows (vertical) or rows; each byte is 8 pixels
       down a column or along a row. */
    uint16_t lines = down ? (uint16_t)((h + 7u) >> 3) : h;
    uint16_t per_line = down ? w : (uint16_t)((w + 7u) >> 3);
    uint8_t step = down ? 8 : 1;
    uint16_t i, j;
    for (i = 0; i < lines; ++i) {
        int16_t row = (int16_t)(y + step * i);
        uint16_t left = (uint16_t)(down ? h - 8u * i : w); /* pixels from the byte's first one to the edge */
        if (row >= bottom) return; /* the rest lies below the buffer */
        if (row + step <= (int16_t)fb->top) {
            src_skip(src, per_line);
            continue;
        }
        for (j = 0; j < per_line; ++j) {
            uint8_t b = dw_src_next(src);
            if (invert) b = (uint8_t)~b;
            if (msb) b = dw_mirror(b);
            if (down)
                dw_put8(fb, (int16_t)(x + j), row, 1, b, (uint8_t)(left < 8 ? left : 8), opaque);
            else
                dw_put8(fb, (int16_t)(x + 8 * j), row, 0, b, (uint8_t)(left - 8u * j < 8 ? left - 8u * j : 8), opaque);
        }
    }
}
#else
/* Only T2B and B2T pictures into pages (dw_draw_picture takes no other): each byte is 8 rows of a
   column, shifted into its two buffer pages with one multiplication as glyphs are. What a byte covers
   (its ink, or all its rows when opaque) is cleared, then its ink written as fb->color. */
void dw_blit(dw_fb *fb, int16_t x, int16_t y, uint16_t w, uint16_t h, dw_src *src, uint8_t orientation,
             uint8_t invert, uint8_t opaque) {
    int16_t ry = (int16_t)(y - (int16_t)fb->top);
    uint8_t shift = (uint8_t)((uint8_t)ry & 7u), mult = (uint8_t)(1u << shift), msb = orientation == DW_B2T;
    int16_t page = (int16_t)((ry - (int16_t)shift) / 8); /* of the picture's top row; negative above */
    int16_t buffer_pages = (int16_t)((dw_visible_rows(fb) + 7) >> 3);
    uint16_t lines = (uint16_t)((h + 7u) >> 3), width = fb->width, i, j;
    uint8_t flip = (uint8_t)(fb->color - 1u), valid = 0xFF;
    for (i = 0; i < lines; ++i, ++page) {
        uint8_t *upper = 0, *lower = 0;
        if (page >= buffer_pages) return; /* the rest lies below the buffer */
        if (i + 1u == lines) valid = (uint8_t)(0xFFu >> ((8u - (h & 7u)) & 7u));
        if (page >= 0) upper = fb->buf + (uint16_t)page * width;
        if (shift && page + 1 >= 0 && page + 1 < buffer_pages) lower = fb->buf + (uint16_t)(page + 1) * width;
        for (j = 0; j < w; ++j) {
            uint8_t b = dw_src_next(src);
            uint16_t ink, cover, cx = (uint16_t)(x + (int16_t)j);
            if (cx >= width || (!upper && !lower)) continue;
            if (invert) b = (uint8_t)~b;
            if (msb) b = dw_mirror(b);
            b &= valid;
            ink = (uint16_t)((uint16_t)b * mult);
            cover = opaque ? (uint16_t)((uint16_t)valid * mult) : ink;
            ink ^= (uint16_t)(flip * 0x101u);
            if (upper) upper[cx] = (uint8_t)((upper[cx] & ~cover) | (ink & cover));
            if (lower) lower[cx] = (uint8_t)((lower[cx] & ~(cover >> 8)) | ((ink & cover) >> 8));
        }
    }
}
#endif

#if !defined(__AVR__) || defined(DW_PGM_BYTE_OWN)
/* Program memory copied a byte at a time, so a port defines no second read macro. */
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
#endif
