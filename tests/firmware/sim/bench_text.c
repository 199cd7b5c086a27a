/* SPDX-License-Identifier: MIT */
/* Timing and flash of the one-bit text path: a 21-character line of a 12 pt font drawn into a 128 x 64
   screen kept whole, then the same screen drawn through one 128-byte page. Each stretch is marked by a
   write to GPIOR0, which the simulator harness times; the figures go to docs/benchmarks.md. */
#include "dotwerk.h"
#include "lx_fonts.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>

#ifndef PAGE_ROWS
#define PAGE_ROWS 8
#endif

static uint8_t screen[DW_FB_BYTES(128, PAGE_ROWS, DW_PAGES)];
volatile uint8_t sink;

int main(void) {
    static const char line[] PROGMEM = "The quick brown fox j";
    dw_fb fb;
    dw_font font;
    dw_font_from_info(&font, &DejaVuSans12pt, 126);
    dw_fb_init(&fb, screen, 128, 64, PAGE_ROWS, DW_PAGES);
    GPIOR0 = 1;
    dw_draw_text_P(&fb, 0, 0, &font, line);
    GPIOR0 = 2;
    dw_fb_first_page(&fb);
    do {
        dw_draw_text_P(&fb, 0, 24, &font, line);
        sink = fb.buf[0]; /* where a firmware sends the page */
    } while (dw_fb_next_page(&fb));
    GPIOR0 = 3;
    cli();
    sleep_mode();
    return 0;
}
