/* SPDX-License-Identifier: MIT */
/* ST7735-class colour TFT, 128 x 160, over the ATmega328P's SPI: SCK PB5, MOSI PB3, CS PB2, DC PB1,
   RESET PB0. Pixels go out as RGB 565, high byte first. */
#ifndef ST7735_H
#define ST7735_H

#include "dotwerk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ST7735_WIDTH 128
#define ST7735_HEIGHT 160

void st7735_init(void);
void st7735_fill(uint16_t color);
/* The display as the library's colour callbacks see it. */
extern const dw_color_display st7735_display;

#ifdef __cplusplus
}
#endif

#endif
