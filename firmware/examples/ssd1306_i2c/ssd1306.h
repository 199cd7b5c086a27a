/* SPDX-License-Identifier: MIT */
/* SSD1306 128 x 64 over I2C (TWI of the ATmega328P, SDA PC4, SCL PC5, address 0x3C). */
#ifndef SSD1306_H
#define SSD1306_H

#include "dotwerk.h"

#ifdef __cplusplus
extern "C" {
#endif

void ssd1306_init(void);
/* Sends the rows the framebuffer holds (all of them, or the page at fb->top) to the display. */
void ssd1306_send(const dw_fb *fb);

#ifdef __cplusplus
}
#endif

#endif
