/* SPDX-License-Identifier: MIT */
/* Text in the fonts Dotwerk writes: FONT_INFO tables (flash or SD card) and the ZOR's pixel fonts. */
#include "dw_internal.h"

static uint8_t find_in_table(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src);
#if DW_FILES
static uint8_t find_in_file(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src);
#endif
static uint8_t find_in_zor_table(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src);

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

/* The font generator writes 1 for rows and 2 for columns, the first pixel of a byte in bit 7, and 0
   for columns with the top pixel in bit 0 (display pages). */
static uint8_t generator_orientation(uint8_t value) {
    return value == 0 ? DW_T2B : value == 2 ? DW_B2T : DW_R2L;
}

void dw_font_from_info(dw_font *font, const void *font_info, uint8_t last) {
    read_record(font, font_info);
    font->find = find_in_table;
    font->last = last;
    font->orientation = generator_orientation(INFO_BYTE(font_info, bitOrientation));
}

void dw_font_from_zor(dw_font *font, const void *font_info, uint8_t last) {
    read_record(font, font_info);
    font->find = find_in_table;
    font->last = last;
    font->orientation = (uint8_t)(INFO_BYTE(font_info, bitOrientation) & 3u);
}

int dw_font_from_file(dw_font *font, const void *font_info, const dw_file *file) {
#if DW_FILES
    uint8_t head[2];
    uint16_t start, count;
    read_record(font, font_info);
    font->orientation = generator_orientation(INFO_BYTE(font_info, bitOrientation));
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
    font->cell_width = cell_width;
    font->with_width = with_width ? 1 : 0;
    font->find = find_in_zor_table;
}

static uint16_t glyph_bytes(const dw_font *font, uint8_t width) {
    if (font->orientation == DW_T2B || font->orientation == DW_B2T)
        return (uint16_t)(width * ((font->height + 7u) >> 3));
    return (uint16_t)(font->height * ((width + 7u) >> 3));
}

/* Each finder takes the character's place in the table and returns its advance width (0 when the font
   lacks it) and the columns its bytes hold, and sets the source on its bytes. */
static uint8_t find_in_table(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src) {
    const uint8_t *d = (const uint8_t *)font->info + index * sizeof(dw_char_info);
    uint8_t width = DW_PGM_BYTE(d + offsetof(dw_char_info, widthBits));
    if (width && src)
        dw_src_glyph(src, font->data + dw_pgm_word(d + offsetof(dw_char_info, offset)), glyph_bytes(font, width));
    *packed = width;
    return width;
}

#if DW_FILES
static uint8_t find_in_file(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src) {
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
static uint8_t find_in_zor_table(const dw_font *font, uint8_t index, uint8_t *packed, dw_src *src) {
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

static uint8_t find_glyph(const dw_font *font, uint8_t c, uint8_t *packed, dw_src *src) {
    if (c < font->first || c > font->last) return 0;
    return font->find(font, (uint8_t)(c - font->first), packed, src);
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
#endif

uint8_t dw_char_width(const dw_font *font, uint8_t c) {
    uint8_t packed;
    if (c == ' ') return font->space;
    return find_glyph(font, c, &packed, 0);
}

int16_t dw_draw_char(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, uint8_t c) {
    dw_src src;
    uint8_t packed, width;
    if (c == ' ') return (int16_t)(x + font->space);
    /* A glyph wholly above or below the buffer (page-buffer mode) is only measured. */
    if (y >= (int16_t)(fb->top + fb->rows) || y + font->height <= (int16_t)fb->top || x >= (int16_t)fb->width)
        return (int16_t)(x + find_glyph(font, c, &packed, 0));
    width = find_glyph(font, c, &packed, &src);
    if (!width) return x;
    if (DW_IS_PAGES(fb) && (font->orientation == DW_T2B || font->orientation == DW_B2T) && src.pgm)
        columns_into_pages(fb, x, y, packed, font->height, src.pgm, font->orientation == DW_B2T);
#if !DW_LEAN_TEXT
    else
        glyph_pixels(fb, x, y, packed, font->height, &src, font->orientation);
#endif
    return (int16_t)(x + width);
}

static int16_t draw_text(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text, uint8_t pgm) {
    int16_t left = x;
    for (;;) {
        uint8_t c = pgm ? DW_PGM_BYTE((const uint8_t *)text) : (uint8_t)*text;
        int16_t next;
        ++text;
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
    return draw_text(fb, x, y, font, text, 0);
}

int16_t dw_draw_text_P(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text) {
    return draw_text(fb, x, y, font, text, 1);
}

static uint16_t text_width(const dw_font *font, const char *text, uint8_t pgm) {
    uint16_t widest = 0, line = 0;
    for (;;) {
        uint8_t c = pgm ? DW_PGM_BYTE((const uint8_t *)text) : (uint8_t)*text;
        uint8_t w;
        ++text;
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
    return text_width(font, text, 0);
}

uint16_t dw_text_width_P(const dw_font *font, const char *text) {
    return text_width(font, text, 1);
}
