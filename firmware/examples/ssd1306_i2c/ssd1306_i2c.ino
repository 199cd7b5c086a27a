/* SPDX-License-Identifier: MIT */
/*
 * Dotwerk on an SSD1306 128 x 64 OLED over I2C (ATmega328P: SDA A4, SCL A5): a generated font, a ZOR
 * pixel font and an RLE logo. Run `make` (or `dotwerk-cli build dotwerk.ini`) once first: it writes
 * the tables this sketch draws.
 *
 * PAGE_ROWS 64 keeps the whole screen in 1,024 bytes of RAM; 8 draws it a page (128 bytes) at a time.
 */
#include <avr/interrupt.h>
#include <avr/sleep.h>

#include "demo.h"
#include "ssd1306.h"

#ifndef PAGE_ROWS
#define PAGE_ROWS 64
#endif

static uint8_t screen[DW_FB_BYTES(128, PAGE_ROWS, DW_PAGES)];

void setup(void) {
    dw_fb fb;
    ssd1306_init();
    dw_fb_init(&fb, screen, 128, 64, PAGE_ROWS, DW_PAGES);
    dw_fb_first_page(&fb);
    do {
        demo_draw(&fb);
        ssd1306_send(&fb);
    } while (dw_fb_next_page(&fb));
    /* The display keeps the picture; the chip has nothing more to do. */
    cli();
    set_sleep_mode(SLEEP_MODE_PWR_DOWN);
    sleep_mode();
}

void loop(void) {}
