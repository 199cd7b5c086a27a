/* SPDX-License-Identifier: MIT */
/* Text in the fonts Dotwerk writes: FONT_INFO tables (flash or SD card) and the ZOR's pixel fonts. */
#include "dw_internal.h"

static uint8_t find_in_table(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src);
#if DW_FILES
static uint8_t find_in_file(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src);
#endif
static uint8_t find_in_zor_table(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src);
#if !DW_LEAN_TEXT
static void grey_or_nothing(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, dw_src *src, uint8_t packed);
static void compact_pixels(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, dw_src *src, uint8_t packed);
#endif

#define INFO_BYTE(info, field) DW_PGM_BYTE((const uint8_t *)(info) + offsetof(dw_font_info, field))

/* read_record copies the record's first five bytes into the font as they stand. */
typedef char dw_record_order[offsetof(dw_font_info, spacePixels) == 4 &&
                                     offsetof(dw_font, space) - offsetof(dw_font, down_space) == 4
                                 ? 1
                                 : -1];

static void read_record(dw_font *font, const void *info) {
    uint8_t *to = (uint8_t *)font + offsetof(dw_font, down_space), i;
    for (i = 0; i < 5; ++i) to[i] = DW_PGM_BYTE((const uint8_t *)info + i);
    font->info = (const uint8_t *)dw_pgm_ptr((const uint8_t *)info + offsetof(dw_font_info, charInfo));
    font->data = (const uint8_t *)dw_pgm_ptr((const uint8_t *)info + offsetof(dw_font_info, data));
    font->file = 0;
    font->file_data = 0;
    font->cell_width = 0;
    font->with_width = 0;
}

/* The font generator writes 1 for rows and 2 for columns, the first pixel of a byte in bit 7, 0 for
   columns with the top pixel in bit 0 (display pages), and 0x21, 0x41, 0x81 for grey rows of 2, 4, 8
   bits a pixel. Any other value is a layout this library does not know: its glyphs are not drawn. */
static void generator_orientation(dw_font *font, uint8_t value) {
    font->orientation = value == 0 ? DW_T2B : value == 2 ? DW_B2T : DW_R2L;
    font->draw = 0;
#if DW_LEAN_TEXT
    font->bpp = 1; /* grey and unknown glyphs are rows to the lean path: measured, not drawn */
#else
    font->bpp = value <= 2 ? 1 : (value == 0x21 || value == 0x41 || value == 0x81) ? (uint8_t)(value >> 4) : 0;
    if (font->bpp != 1) font->draw = grey_or_nothing;
#endif
}

void dw_font_from_info(dw_font *font, const void *font_info, uint8_t last) {
    read_record(font, font_info);
    font->find = find_in_table;
    font->last = last;
    generator_orientation(font, INFO_BYTE(font_info, bitOrientation));
}

void dw_font_from_zor(dw_font *font, const void *font_info, uint8_t last) {
    read_record(font, font_info);
    font->find = find_in_table;
    font->last = last;
    font->orientation = (uint8_t)(INFO_BYTE(font_info, bitOrientation) & 3u);
    font->bpp = 1;
    font->draw = 0;
}

int dw_font_from_file(dw_font *font, const void *font_info, const dw_file *file) {
#if DW_FILES
    uint8_t head[2];
    uint16_t start, count;
    read_record(font, font_info);
    generator_orientation(font, INFO_BYTE(font_info, bitOrientation));
    font->find = find_in_file;
    font->file = file;
    font->last = 0;
    if (file->read(file->ctx, 0, head, 2) != 2) return -1;
    start = (uint16_t)(head[0] | head[1] << 8); /* 2 + 3 x the number of codes */
    if (start < 5 || (start - 2u) % 3u) return -1;
    count = (uint16_t)((start - 2u) / 3u);
    if ((uint16_t)font->first + count - 1u > 255u) return -1;
    font->last = (uint8_t)(font->first + count - 1u);
    font->file_data = start;
    return 0;
#else
    (void)font;
    (void)font_info;
    (void)file;
    return -1;
#endif
}

uint8_t dw_font_file_name(const void *font_info, char name[13]) {
    const uint8_t *p = (const uint8_t *)dw_pgm_ptr((const uint8_t *)font_info + offsetof(dw_font_info, FontFileName));
    uint8_t i;
    if (!p) return 0;
    for (i = 0; i < 12 && (name[i] = (char)DW_PGM_BYTE(p + i)) != 0; ++i) {
    }
    name[i] = 0;
    return 1;
}

void dw_font_from_zor_table(dw_font *font, const uint8_t *table, uint8_t first, uint8_t last,
                            uint8_t cell_width, uint8_t cell_height, uint8_t orientation, uint8_t with_width,
                            uint8_t interspace, uint8_t space) {
    font->data = table;
    font->info = 0;
    font->file = 0;
    font->file_data = 0;
    font->first = first;
    font->last = last;
    font->height = cell_height;
    font->down_space = 0;
    font->interspace = interspace;
    font->space = space;
    font->orientation = (uint8_t)(orientation & 3u);
    font->bpp = 1;
    font->draw = 0;
    font->cell_width = cell_width;
    font->with_width = with_width ? 1 : 0;
    font->find = find_in_zor_table;
}

#define BLOCK_FIELD(info, field) ((const uint8_t *)(info) + offsetof(dw_font_block_info, field))

/* A binary search over the runs for the one holding the code point, then its descriptor. */
static uint8_t find_in_blocks(const dw_font *font, uint16_t code, uint8_t *packed, dw_src *src) {
    uint16_t low = 0, high = font->block_count;
    while (low < high) {
        uint16_t mid = (uint16_t)((low + high) >> 1);
        const uint8_t *b = font->blocks + mid * sizeof(dw_char_block);
        uint32_t first = (uint32_t)dw_pgm_word(b + offsetof(dw_char_block, firstChar)) |
                         (uint32_t)dw_pgm_word(b + offsetof(dw_char_block, firstChar) + 2) << 16;
        if (code < first) {
            high = mid;
        } else if (code - first >= dw_pgm_word(b + offsetof(dw_char_block, charCount))) {
            low = (uint16_t)(mid + 1);
        } else {
            return find_in_table(font, (uint16_t)(dw_pgm_word(b + offsetof(dw_char_block, charInfoIndex)) + (code - first)),
                                 packed, src);
        }
    }
    return 0;
}

void dw_font_from_blocks(dw_font *font, const void *info) {
    read_record(font, info); /* its first two bytes and spacing; the rest is read below */
    font->interspace = DW_PGM_BYTE(BLOCK_FIELD(info, interspacePixels));
    font->space = DW_PGM_BYTE(BLOCK_FIELD(info, spacePixels));
    font->info = (const uint8_t *)dw_pgm_ptr(BLOCK_FIELD(info, charInfo));
    font->data = (const uint8_t *)dw_pgm_ptr(BLOCK_FIELD(info, data));
    font->blocks = (const uint8_t *)dw_pgm_ptr(BLOCK_FIELD(info, blocks));
    font->block_count = dw_pgm_word(BLOCK_FIELD(info, blockCount));
    font->first = 0;
    font->last = 0xFFFF;
    font->find = find_in_blocks;
    generator_orientation(font, DW_PGM_BYTE(BLOCK_FIELD(info, bitOrientation)));
}

/* ---- the compact layout: a header, ranges of codes, bit-packed descriptors, one bit stream ---- */

/* font->orientation of a compact font: its glyphs are ink boxes, drawn by compact_pixels. */
enum { COMPACT = 4 };

enum { C_BPP = 1, C_HEIGHT = 2, C_DOWN = 4, C_INTERSPACE = 5, C_SPACE = 6, C_RANGES = 7, C_GLYPHS = 8,
       C_BITS = 10, C_BASES = 16, C_K0 = 21, C_K1 = 22, C_RANGE = 23 };

/* n bits (up to 32) from bit *pos on, the first in bit 7 of its byte. */
static uint32_t take_bits(const uint8_t *p, uint32_t *pos, uint8_t n) {
    uint32_t v = 0;
    while (n--) {
        v = v << 1 | (uint32_t)((DW_PGM_BYTE(p + (*pos >> 3)) >> (7u - (*pos & 7u))) & 1u);
        ++*pos;
    }
    return v;
}

/* Walks the ranges to the glyph's number, then reads its descriptor. */
static uint8_t find_in_compact(const dw_font *font, uint16_t code, uint8_t *packed, dw_src *src) {
    const uint8_t *t = font->data;
    uint8_t ranges = DW_PGM_BYTE(t + C_RANGES), r, i, field[5], per = 0, k0 = DW_PGM_BYTE(t + C_K0);
    uint16_t index = 0, glyphs = dw_pgm_word(t + C_GLYPHS);
    uint32_t at, offset;
    const uint8_t *descriptors = t + C_RANGE + 3u * ranges;
    for (r = 0;; ++r) {
        const uint8_t *range = t + C_RANGE + 3u * r;
        uint16_t first = dw_pgm_word(range);
        uint8_t count = DW_PGM_BYTE(range + 2);
        if (r == ranges) return 0;
        if (code >= first && code - first < count) {
            index = (uint16_t)(index + (code - first));
            break;
        }
        index = (uint16_t)(index + count);
    }
    if (index >= glyphs) return 0;
    for (i = 0; i < 6; ++i) per = (uint8_t)(per + DW_PGM_BYTE(t + C_BITS + i));
    if (k0) ++per;
    at = (uint32_t)index * per;
    for (i = 0; i < 5; ++i)
        field[i] = (uint8_t)(DW_PGM_BYTE(t + C_BASES + i) + take_bits(descriptors, &at, DW_PGM_BYTE(t + C_BITS + i)));
    *packed = field[4];
    if (src) {
        offset = take_bits(descriptors, &at, DW_PGM_BYTE(t + C_BITS + 5));
        src->runs = k0 ? (uint8_t)take_bits(descriptors, &at, 1) : 0;
        src->pgm = descriptors + (((uint32_t)glyphs * per + 7u) >> 3);
        src->pos = offset;
        for (i = 0; i < 4; ++i) src->box[i] = field[i < 2 ? i + 2 : i - 2];
    }
    return field[4];
}

int dw_font_from_compact(dw_font *font, const uint8_t *table) {
    font->data = table;
    font->info = 0;
    font->file = 0;
    font->down_space = DW_PGM_BYTE(table + C_DOWN);
    font->height = DW_PGM_BYTE(table + C_HEIGHT);
    font->interspace = DW_PGM_BYTE(table + C_INTERSPACE);
    font->space = DW_PGM_BYTE(table + C_SPACE);
    font->bpp = DW_PGM_BYTE(table + C_BPP);
    font->orientation = COMPACT;
    font->first = 0;
    font->last = 0xFFFF;
    font->find = find_in_compact;
#if DW_LEAN_TEXT
    font->draw = 0; /* measured, not drawn */
#else
    font->draw = compact_pixels;
#endif
    if (DW_PGM_BYTE(table) != 1) {
        font->last = 0; /* draws nothing */
        return -1;
    }
    return 0;
}

static uint16_t glyph_bytes(const dw_font *font, uint8_t width) {
    if (font->orientation == DW_T2B || font->orientation == DW_B2T)
        return (uint16_t)(width * ((font->height + 7u) >> 3));
    return (uint16_t)(font->height * (((uint16_t)width * font->bpp + 7u) >> 3));
}

/* Each finder takes the character's place in the table and returns its advance width (0 when the font
   lacks it) and the columns its bytes hold, and sets the source on its bytes. */
static uint8_t find_in_table(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src) {
    const uint8_t *d = (const uint8_t *)font->info + index * sizeof(dw_char_info);
    uint8_t width = DW_PGM_BYTE(d + offsetof(dw_char_info, widthBits));
    if (width && src)
        dw_src_glyph(src, font->data + dw_pgm_word(d + offsetof(dw_char_info, offset)), glyph_bytes(font, width));
    *packed = width;
    return width;
}

#if DW_FILES
static uint8_t find_in_file(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src) {
    uint8_t d[3];
    if (font->file->read(font->file->ctx, 2u + 3u * (uint32_t)index, d, 3) != 3) return 0;
    if (d[0] && src)
        dw_src_file(src, font->file, font->file_data + (uint16_t)(d[1] | d[2] << 8), glyph_bytes(font, d[0]));
    *packed = d[0];
    return d[0];
}
#endif

/* One block per code; vertical blocks are all cell_width columns, row blocks each character's own
   width (read from its width byte when there is one). */
static uint8_t find_in_zor_table(const dw_font *font, uint16_t index, uint8_t *packed, dw_src *src) {
    const uint8_t *p = font->data;
    uint8_t vertical = font->orientation == DW_T2B || font->orientation == DW_B2T, width;
    if (vertical || !font->with_width)
        p += index * (uint32_t)(font->with_width + glyph_bytes(font, font->cell_width));
    else
        while (index--) p += 1u + glyph_bytes(font, DW_PGM_BYTE(p));
    width = font->with_width ? DW_PGM_BYTE(p) : font->cell_width;
    if (!width) return 0;
    *packed = vertical || !font->with_width ? font->cell_width : width;
    if (src) dw_src_glyph(src, p + font->with_width, glyph_bytes(font, *packed));
    return width;
}

static uint8_t find_glyph(const dw_font *font, uint16_t c, uint8_t *packed, dw_src *src) {
    if (c < font->first || c > font->last) return 0;
    return font->find(font, (uint16_t)(c - font->first), packed, src);
}

/* A glyph's columns into the page layout, the common case of text on a page display: each byte is
   shifted into place with one multiplication (the shift is the same for the whole glyph) and split
   over two pages; pages outside the buffer are left out. Ink is or-ed in, then flipped back out where
   the colour is 0 (clear = 0xFF), which spares a branch per byte. */
static void columns_into_pages(dw_fb *fb, int16_t x, int16_t y, uint8_t w, uint8_t h, const uint8_t *p,
                               uint8_t msb) {
    int16_t ry = (int16_t)(y - (int16_t)fb->top);
    int8_t page0 = (int8_t)(ry >= 0 ? ry >> 3 : -((7 - ry) >> 3));
    uint8_t mult = (uint8_t)(1u << (ry - page0 * 8));
    uint8_t pages = (uint8_t)((h + 7u) >> 3), buffer_pages = (uint8_t)((dw_visible_rows(fb) + 7) >> 3);
    uint8_t last = (uint8_t)(0xFFu >> ((8u - (h & 7u)) & 7u)), clear = (uint8_t)(fb->color - 1u);
    uint16_t width = fb->width;
    uint8_t *column = fb->buf + x + page0 * (int16_t)width; /* only dereferenced for pages inside the buffer */
    for (; w; --w, ++x, ++column) {
        uint8_t *at = column, carry = 0, j;
        uint8_t page = (uint8_t)page0;
        if ((uint16_t)x >= width) {
            p += pages;
            continue;
        }
        /* Each page byte takes the low half of its glyph byte and the high half of the one above. */
        for (j = pages; j; --j, ++page, at += width) {
            uint8_t b = DW_PGM_BYTE(p++), out;
            uint16_t v;
            if (msb) b = dw_mirror(b);
            if (j == 1) b &= last;
            v = (uint16_t)((uint16_t)b * mult);
            out = (uint8_t)(carry | (uint8_t)v);
            carry = (uint8_t)(v >> 8);
            if (page < buffer_pages) *at = (uint8_t)((*at | out) ^ (out & clear));
        }
        if (page < buffer_pages) *at = (uint8_t)((*at | carry) ^ (carry & clear));
    }
}

#if !DW_LEAN_TEXT
/* Any other glyph, or any other framebuffer: pixel by pixel, bytes down columns (T2B, B2T) or along
   rows (L2R, R2L) as the glyph has them. */
static void glyph_pixels(dw_fb *fb, int16_t x, int16_t y, uint8_t w, uint8_t h, dw_src *src, uint8_t orientation) {
    uint8_t down = orientation == DW_T2B || orientation == DW_B2T;
    uint8_t msb = orientation == DW_B2T || orientation == DW_R2L;
    uint8_t lines = down ? w : h, along = down ? h : w, i, j, k;
    for (i = 0; i < lines; ++i)
        for (j = 0; j < along; j = (uint8_t)(j + 8)) {
            uint8_t b = dw_src_next(src);
            if (msb) b = dw_mirror(b);
            for (k = 0; k < 8 && j + k < along; ++k, b >>= 1)
                if (b & 1)
                    dw_pixel(fb, (int16_t)(x + (down ? i : j + k)), (int16_t)(y + (down ? j + k : i)), fb->color);
        }
}

/* A pixel with ink of the given level (1 .. 2^bpp - 1): to the grey callback when the buffer holds
   it, else ink from half the full level on. */
static void plot_level(dw_fb *fb, int16_t px, int16_t py, uint8_t level, uint8_t bpp) {
    if (fb->grey) {
        if (px >= 0 && px < (int16_t)fb->width && py >= (int16_t)fb->top && py < (int16_t)(fb->top + dw_visible_rows(fb)))
            fb->grey(fb->grey_ctx, px, py, (uint8_t)(level * (255u / ((1u << bpp) - 1u))));
    } else if (level >> (bpp - 1u)) {
        dw_pixel(fb, px, py, fb->color);
    }
}

/* A compact glyph: its ink box's pixels row by row, raw (bpp bits each) or as runs of background and
   ink taking turns, each run in chunks of k0 or k1 bits where a full chunk says the run goes on. */
static void compact_pixels(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, dw_src *src, uint8_t packed) {
    uint8_t w = src->box[2], col = 0, ink = 0, bpp = font->bpp;
    uint16_t left = (uint16_t)(w * src->box[3]);
    (void)packed;
    x = (int16_t)(x + src->box[0]);
    y = (int16_t)(y + src->box[1]);
    while (left) {
        uint16_t run = 1;
        uint8_t level;
        if (src->runs) {
            uint8_t k = DW_PGM_BYTE(font->data + (ink ? C_K1 : C_K0)), full = (uint8_t)((1u << k) - 1u), chunk;
            if (!k) return; /* no such table: runs need chunk bits */
            run = 0;
            do {
                chunk = (uint8_t)take_bits(src->pgm, &src->pos, k);
                run = (uint16_t)(run + chunk);
            } while (chunk == full && run < left);
            level = ink;
            ink = (uint8_t)!ink;
        } else {
            level = (uint8_t)take_bits(src->pgm, &src->pos, bpp);
        }
        for (; run && left; --run, --left) {
            if (level) plot_level(fb, (int16_t)(x + col), y, level, bpp);
            if (++col == w) {
                col = 0;
                ++y;
            }
        }
    }
}

/* Grey rows: each row from a new byte, the leftmost pixel in the top bits. */
static void grey_pixels(dw_fb *fb, int16_t x, int16_t y, uint8_t w, uint8_t h, dw_src *src, uint8_t bpp) {
    uint8_t i, j, b = 0, left;
    for (i = 0; i < h; ++i) {
        int16_t py = (int16_t)(y + i);
        for (j = 0, left = 0; j < w; ++j) {
            int16_t px = (int16_t)(x + j);
            uint8_t level;
            if (!left) {
                b = dw_src_next(src);
                left = 8;
            }
            level = (uint8_t)(b >> (8u - bpp));
            b = (uint8_t)(b << bpp);
            left = (uint8_t)(left - bpp);
            if (level) plot_level(fb, px, py, level, bpp);
        }
    }
}

/* Grey glyphs of a FONT_INFO font; a layout this library does not know draws nothing. */
static void grey_or_nothing(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, dw_src *src, uint8_t packed) {
    if (font->bpp) grey_pixels(fb, x, y, packed, font->height, src, font->bpp);
}
#endif

uint8_t dw_char_width(const dw_font *font, uint16_t c) {
    uint8_t packed;
    if (c == ' ') return font->space;
    return find_glyph(font, c, &packed, 0);
}

int16_t dw_draw_char(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, uint16_t c) {
    dw_src src;
    uint8_t packed, width;
    if (c == ' ') return (int16_t)(x + font->space);
    /* A glyph wholly above or below the buffer (page-buffer mode) is only measured. */
    if (y >= (int16_t)(fb->top + fb->rows) || y + font->height <= (int16_t)fb->top || x >= (int16_t)fb->width)
        return (int16_t)(x + find_glyph(font, c, &packed, 0));
    width = find_glyph(font, c, &packed, &src);
    if (!width) return x;
#if !DW_LEAN_TEXT
    if (font->draw)
        font->draw(fb, x, y, font, &src, packed);
    else
#endif
        if (DW_IS_PAGES(fb) && (font->orientation == DW_T2B || font->orientation == DW_B2T) && src.pgm)
        columns_into_pages(fb, x, y, packed, font->height, src.pgm, font->orientation == DW_B2T);
#if !DW_LEAN_TEXT
    else
        glyph_pixels(fb, x, y, packed, font->height, &src, font->orientation);
#endif
    return (int16_t)(x + width);
}

/* Where the text is and how it is coded. */
enum { TEXT_RAM = 0, TEXT_PGM = 1, TEXT_UTF8 = 2 };

/* The rest of a UTF-8 sequence after its lead byte; 0xFFFF (no font holds it) for what is not UTF-8 or
   lies above U+FFFF. A broken sequence is left at the byte that breaks it. */
static uint16_t utf8_rest(const uint8_t **text, uint8_t lead) {
    uint8_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = (uint32_t)(lead & (0x3Fu >> more));
    if (!more) return 0xFFFF;
    while (more--) {
        if ((**text & 0xC0u) != 0x80u) return 0xFFFF;
        code = code << 6 | (uint32_t)(*(*text)++ & 0x3Fu);
    }
    return code > 0xFFFFu ? 0xFFFF : (uint16_t)code;
}

/* The next character code; 0 at the end. Inlined into each caller, so each reads only its own way. */
static inline __attribute__((always_inline)) uint16_t next_code(const uint8_t **text, uint8_t mode) {
    uint8_t c = mode == TEXT_PGM ? DW_PGM_BYTE(*text) : **text;
    ++*text;
    if (mode == TEXT_UTF8 && c >= 0x80) return utf8_rest(text, c);
    return c;
}

static inline __attribute__((always_inline)) int16_t draw_text(dw_fb *fb, int16_t x, int16_t y, const dw_font *font,
                                                               const char *text, uint8_t mode) {
    const uint8_t *t = (const uint8_t *)text;
    int16_t left = x;
    for (;;) {
        uint16_t c = next_code(&t, mode);
        int16_t next;
        if (!c) break;
        if (c == '\n') {
            x = left;
            y = (int16_t)(y + font->height + font->down_space);
            continue;
        }
        next = dw_draw_char(fb, x, y, font, c);
        if (next != x || c == ' ') x = (int16_t)(next + font->interspace);
    }
    return x;
}

int16_t dw_draw_text(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text) {
    return draw_text(fb, x, y, font, text, TEXT_RAM);
}

int16_t dw_draw_text_P(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text) {
    return draw_text(fb, x, y, font, text, TEXT_PGM);
}

int16_t dw_draw_text_utf8(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text) {
    return draw_text(fb, x, y, font, text, TEXT_UTF8);
}

static inline __attribute__((always_inline)) uint16_t text_width(const dw_font *font, const char *text, uint8_t mode) {
    const uint8_t *t = (const uint8_t *)text;
    uint16_t widest = 0, line = 0;
    for (;;) {
        uint16_t c = next_code(&t, mode);
        uint8_t w;
        if (!c || c == '\n') {
            if (line) line = (uint16_t)(line - font->interspace);
            if (line > widest) widest = line;
            if (!c) return widest;
            line = 0;
            continue;
        }
        w = dw_char_width(font, c);
        if (w || c == ' ') line = (uint16_t)(line + w + font->interspace);
    }
}

uint16_t dw_text_width(const dw_font *font, const char *text) {
    return text_width(font, text, TEXT_RAM);
}

uint16_t dw_text_width_P(const dw_font *font, const char *text) {
    return text_width(font, text, TEXT_PGM);
}

uint16_t dw_text_width_utf8(const dw_font *font, const char *text) {
    return text_width(font, text, TEXT_UTF8);
}
