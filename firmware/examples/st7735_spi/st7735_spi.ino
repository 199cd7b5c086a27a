/* SPDX-License-Identifier: MIT */
/*
 * Dotwerk on an ST7735-class colour TFT over SPI (ATmega328P): an RGB 565 picture in program memory,
 * centred on a dark screen. Run `make` (or `dotwerk-cli build dotwerk.ini`) once first: it writes the
 * picture's table.
 */
#include "dotwerk.h"
#include "st7735.h"

extern "C" const uint8_t splash[];

void setup(void) {
    dw_rgb_picture picture = {};
    picture.data = splash;
    picture.format = DW_RGB565_BE;
    picture.flags = DW_RGB_HEADER; /* width and height come with the data */
    st7735_init();
    st7735_fill(DW_RGB565(0, 0, 32));
    dw_draw_rgb(&st7735_display, (ST7735_WIDTH - 96) / 2, (ST7735_HEIGHT - 64) / 2, &picture);
}

void loop(void) {}
