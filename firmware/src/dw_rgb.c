/* SPDX-License-Identifier: MIT */
/* RGB 888 / 565 data to a colour controller that takes an address window and then its pixels. */
#include "dw_internal.h"

/* Pixels are gathered in a stack buffer of this many 16-bit values and sent with one write_pixels
   call per full buffer. */
#define BATCH 16

/* RGB888 takes three bytes, the 565 formats take two; for example, bytes 0x12, 0x34 give 0x1234 as
   big-endian and 0x3412 otherwise. */
static uint16_t read_pixel(dw_src *s, uint8_t format) {
    uint8_t a = dw_src_raw(s), b = dw_src_raw(s);
    if (format == DW_RGB888) return DW_RGB565(a, b, dw_src_raw(s));
    if (format == DW_RGB565_BE) return (uint16_t)(a << 8 | b);
    return (uint16_t)(b << 8 | a);
}

int dw_draw_rgb(const dw_color_display *display, int16_t x, int16_t y, const dw_rgb_picture *picture) {
    dw_src src;
    uint16_t w = picture->width, h = picture->height, row, col, n = 0;
    uint16_t batch[BATCH];
    int16_t x0, y0, x1, y1;
    /* The C array's length is not known here; a file ends where its reads come back short. */
    if (picture->data)
        dw_src_pgm(&src, picture->data, (dw_len)-1);
    else
#if DW_FILES
        dw_src_file(&src, picture->file, 0, 0xFFFFFFFFu);
#else
        return -1;
#endif
    if (picture->flags & DW_RGB_HEADER) {
        uint8_t a = dw_src_raw(&src), b = dw_src_raw(&src);
        w = (uint16_t)(a | b << 8);
        a = dw_src_raw(&src);
        b = dw_src_raw(&src);
        h = (uint16_t)(a | b << 8);
        /* The header's size and height are followed by bytes that are skipped up to and including
           a zero byte. */
        while (dw_src_raw(&src) && !src.failed) {
        }
        if (src.failed) return -1;
    }
    /* The part on the screen. */
    x0 = x < 0 ? 0 : x;
    y0 = y < 0 ? 0 : y;
    /* Computed in 32 bits so that x + w cannot overflow; for example, x=120, w=20 on a 128-wide
       display gives x1=128. */
    x1 = (int16_t)((int32_t)x + w > (int32_t)display->width ? display->width : x + w);
    y1 = (int16_t)((int32_t)y + h > (int32_t)display->height ? display->height : y + h);
    if (x0 >= x1 || y0 >= y1) return 0;
    /* The window's corners are inclusive, hence the -1. */
    display->set_window(display->ctx, (uint16_t)x0, (uint16_t)y0, (uint16_t)(x1 - 1), (uint16_t)(y1 - 1));
    for (row = 0; row < h; ++row) {
        int16_t sy = (int16_t)(y + row);
        if (sy >= y1) break;
        for (col = 0; col < w; ++col) {
            int16_t sx = (int16_t)(x + col);
            uint16_t v = read_pixel(&src, picture->format);
            if (src.failed) return -1;
            /* Clipped pixels are still read so that the stream stays in step with the next row. */
            if (sy < y0 || sx < x0 || sx >= x1) continue;
            batch[n++] = v;
            if (n == BATCH) {
                display->write_pixels(display->ctx, batch, n);
                n = 0;
            }
        }
    }
    /* Sends the last partial batch. */
    if (n) display->write_pixels(display->ctx, batch, n);
    return 0;
}
