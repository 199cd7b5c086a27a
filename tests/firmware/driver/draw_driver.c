/* SPDX-License-Identifier: MIT */
/*
 * A host program around the firmware library, built by the tests with the tables Dotwerk generated:
 *
 *   draw_driver LAYOUT W H ROWS X Y text|utf8 HEX
 *   draw_driver LAYOUT W H ROWS X Y picture ORIENTATION FLAGS WIDTH HEIGHT LENGTH [FILE]
 *
 * LAYOUT is pages or rows, ROWS the rows of the buffer (H, or 8 for one page at a time). It draws at
 * (X, Y) and prints a status line, then the screen as H rows of '#' (bit set) and '.'. Built with
 * DRIVER_GREY, grey pixels go to the callback and show as the hex digit of their level.
 */
#include "dotwerk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef DRIVER_FONT_HEADER
#include DRIVER_FONT_HEADER
#endif
#ifdef DRIVER_ZOR_TABLE
extern const uint8_t DRIVER_ZOR_TABLE[];
#endif
#ifdef DRIVER_COMPACT
extern const uint8_t DRIVER_COMPACT[];
#endif
#ifdef DRIVER_PICTURE_TABLE
extern const uint8_t DRIVER_PICTURE_TABLE[];
#endif

static uint16_t file_read(void *ctx, uint32_t offset, uint8_t *buf, uint16_t len) {
    FILE *f = (FILE *)ctx;
    if (fseek(f, (long)offset, SEEK_SET) != 0) return 0;
    return (uint16_t)fread(buf, 1, len, f);
}

#ifdef DRIVER_GREY
/* Grey pixels as the font source's strip shows them: a hex digit, level 0..15. */
static char *grey_screen;
static int grey_width;
static void grey_pixel(void *ctx, int16_t x, int16_t y, uint8_t level) {
    (void)ctx;
    grey_screen[y * grey_width + x] = "0123456789ABCDEF"[(level * 15 + 127) / 255];
}
#endif

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

static int load_font(dw_font *font, dw_file *file) {
    (void)file;
#if defined(DRIVER_FONT_INFO)
    dw_font_from_info(font, &DRIVER_FONT_INFO, DRIVER_LAST);
#elif defined(DRIVER_FONT_SD)
    {
        /* The record names its file when it was made with the SD pointer. */
        char name[13];
        FILE *f;
        if (!dw_font_file_name(&DRIVER_FONT_SD, name)) strcpy(name, DRIVER_SD_NAME);
        f = fopen(name, "rb");
        if (!f) return -1;
        file->read = file_read;
        file->ctx = f;
        if (dw_font_from_file(font, &DRIVER_FONT_SD, file)) return -1;
    }
#elif defined(DRIVER_COMPACT)
    if (dw_font_from_compact(font, DRIVER_COMPACT)) return -1;
#elif defined(DRIVER_FONT_BLOCKS)
    dw_font_from_blocks(font, &DRIVER_FONT_BLOCKS);
#elif defined(DRIVER_ZOR_INFO)
    dw_font_from_zor(font, &DRIVER_ZOR_INFO, DRIVER_LAST);
#elif defined(DRIVER_ZOR_TABLE)
    dw_font_from_zor_table(font, DRIVER_ZOR_TABLE, DRIVER_FIRST, DRIVER_LAST, DRIVER_CELL_W, DRIVER_CELL_H,
                           DRIVER_ORIENTATION, DRIVER_WITH_WIDTH, DRIVER_INTERSPACE, DRIVER_SPACE);
#else
    (void)font;
    return -1;
#endif
    return 0;
}

int main(int argc, char **argv) {
    dw_fb fb;
    uint8_t *buf;
    char *screen;
    int w, h, rows, x, y, i, status = 0, row, col;
    char line[96] = "";
    if (argc < 9) return 2;
    w = atoi(argv[2]);
    h = atoi(argv[3]);
    rows = atoi(argv[4]);
    x = atoi(argv[5]);
    y = atoi(argv[6]);
    buf = (uint8_t *)calloc(1, DW_FB_BYTES(w, rows, strcmp(argv[1], "rows") == 0 ? DW_ROWS : DW_PAGES) + 1u);
    screen = (char *)malloc((size_t)w * (size_t)h);
    dw_fb_init(&fb, buf, (uint16_t)w, (uint16_t)h, (uint16_t)rows, strcmp(argv[1], "rows") == 0 ? DW_ROWS : DW_PAGES);
#ifdef DRIVER_GREY
    grey_screen = (char *)calloc((size_t)w * (size_t)h, 1);
    grey_width = w;
    fb.grey = grey_pixel;
#endif

    dw_fb_first_page(&fb);
    do {
        if (strcmp(argv[7], "text") == 0 || strcmp(argv[7], "utf8") == 0) {
            const int utf8 = strcmp(argv[7], "utf8") == 0;
            dw_font font;
            dw_file file = {0, 0};
            char text[1024];
            size_t n = 0;
            const char *hex = argv[8];
            while (hex[0] && hex[1] && n + 1 < sizeof text) {
                text[n++] = (char)(hex_digit(hex[0]) * 16 + hex_digit(hex[1]));
                hex += 2;
            }
            text[n] = 0;
            if (load_font(&font, &file)) return 3;
            i = utf8 ? dw_draw_text_utf8(&fb, (int16_t)x, (int16_t)y, &font, text)
                     : dw_draw_text(&fb, (int16_t)x, (int16_t)y, &font, text);
            sprintf(line, "x %d width %u height %u", i, utf8 ? dw_text_width_utf8(&font, text) : dw_text_width(&font, text),
                    font.height);
            if (file.ctx) fclose((FILE *)file.ctx);
        } else if (strcmp(argv[7], "picture") == 0 && argc >= 13) {
            dw_picture picture;
            dw_file file;
            FILE *f = 0;
            uint16_t pw, ph;
            memset(&picture, 0, sizeof picture);
            picture.orientation = (uint8_t)atoi(argv[8]);
            picture.flags = (uint8_t)atoi(argv[9]);
            picture.width = (uint16_t)atoi(argv[10]);
            picture.height = (uint16_t)atoi(argv[11]);
            picture.length = (uint16_t)atoi(argv[12]);
            if (argc > 13) {
                f = fopen(argv[13], "rb");
                if (!f) return 3;
                file.read = file_read;
                file.ctx = f;
                picture.file = &file;
            } else {
#ifdef DRIVER_PICTURE_TABLE
                picture.data = DRIVER_PICTURE_TABLE;
#else
                return 3;
#endif
            }
            /* An opaque picture is drawn over a lit screen, so its dark pixels show. */
            if (picture.flags & DW_PIC_OPAQUE) dw_fill_rect(&fb, 0, 0, (int16_t)w, (int16_t)h, 1);
            status = dw_draw_picture(&fb, (int16_t)x, (int16_t)y, &picture);
            dw_picture_size(&picture, &pw, &ph);
            sprintf(line, "status %d size %ux%u", status, pw, ph);
            if (f) fclose(f);
        } else {
            return 2;
        }
        for (row = fb.top; row < fb.top + fb.rows && row < h; ++row)
            for (col = 0; col < w; ++col) {
                screen[row * w + col] = dw_get_pixel(&fb, (int16_t)col, (int16_t)row) ? '#' : '.';
#ifdef DRIVER_GREY
                if (grey_screen[row * w + col]) screen[row * w + col] = grey_screen[row * w + col];
#endif
            }
    } while (dw_fb_next_page(&fb));

    printf("%s\n", line);
    for (row = 0; row < h; ++row) {
        fwrite(screen + row * w, 1, (size_t)w, stdout);
        putchar('\n');
    }
    free(screen);
    free(buf);
    return 0;
}
