/* SPDX-License-Identifier: MIT */
/* An example's demo_draw on the PC: prints the 128 x 64 screen it draws as rows of '#' and '.'. */
#include "demo.h"

#include <stdio.h>

int main(void) {
    static uint8_t screen[1024];
    dw_fb fb;
    int x, y;
    dw_fb_init(&fb, screen, 128, 64, 64, DW_PAGES);
    demo_draw(&fb);
    for (y = 0; y < 64; ++y) {
        for (x = 0; x < 128; ++x) putchar(dw_get_pixel(&fb, (int16_t)x, (int16_t)y) ? '#' : '.');
        putchar('\n');
    }
    return 0;
}
