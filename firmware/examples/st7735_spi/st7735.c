/* SPDX-License-Identifier: MIT */
#include "st7735.h"

#include <avr/io.h>
#include <util/delay.h>

/* Chip select, data/command and reset pins on port B; each acts when driven low. */
#define CS PB2
#define DC PB1
#define RST PB0

/* Sends one byte and busy-waits until SPIF reports the transfer complete. */
static void spi(uint8_t b) {
    SPDR = b;
    while (!(SPSR & (1 << SPIF))) {
    }
}

/* DC low marks the byte as a command; setting it high again makes the following bytes parameters
   or pixel data. Callers hold CS low around it. */
static void command(uint8_t c) {
    PORTB &= (uint8_t)~(1 << DC);
    spi(c);
    PORTB |= (1 << DC);
}

/* Only the low byte of each coordinate is sent, with a zero high byte, so the range is 0..255,
   enough for 128 x 160. It ends with RAMWR, so pixel data can follow. */
static void set_window(void *ctx, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
    (void)ctx;
    PORTB &= (uint8_t)~(1 << CS);
    command(0x2A); /* CASET */
    spi(0);
    spi((uint8_t)x0);
    spi(0);
    spi((uint8_t)x1);
    command(0x2B); /* RASET */
    spi(0);
    spi((uint8_t)y0);
    spi(0);
    spi((uint8_t)y1);
    command(0x2C); /* RAMWR: pixels follow */
    PORTB |= (1 << CS);
}

static void write_pixels(void *ctx, const uint16_t *pixels, uint16_t count) {
    (void)ctx;
    PORTB &= (uint8_t)~(1 << CS);
    while (count--) {
        spi((uint8_t)(*pixels >> 8));
        spi((uint8_t)*pixels++);
    }
    PORTB |= (1 << CS);
}

const dw_color_display st7735_display = {ST7735_WIDTH, ST7735_HEIGHT, set_window, write_pixels, 0};

void st7735_init(void) {
    DDRB |= (1 << CS) | (1 << DC) | (1 << RST) | (1 << PB3) | (1 << PB5);
    PORTB |= (1 << CS) | (1 << RST);
    SPCR = (1 << SPE) | (1 << MSTR); /* mode 0, F_CPU / 2 with SPI2X */
    SPSR = (1 << SPI2X);
    /* Reset pulse: 10 ms low, then 120 ms before the first command. */
    PORTB &= (uint8_t)~(1 << RST);
    _delay_ms(10);
    PORTB |= (1 << RST);
    _delay_ms(120);
    PORTB &= (uint8_t)~(1 << CS);
    command(0x11); /* sleep out */
    PORTB |= (1 << CS);
    _delay_ms(120);
    PORTB &= (uint8_t)~(1 << CS);
    command(0x3A); /* 16 bits a pixel */
    spi(0x05);
    command(0x36); /* rows top to bottom, RGB order */
    spi(0x00);
    command(0x29); /* display on */
    PORTB |= (1 << CS);
}

void st7735_fill(uint16_t color) {
    uint16_t row[16];
    uint16_t i;
    for (i = 0; i < 16; ++i) row[i] = color;
    set_window(0, 0, 0, ST7735_WIDTH - 1, ST7735_HEIGHT - 1);
    /* 128 * 160 / 16 = 1280 calls, each sending the 16-pixel stack row. */
    for (i = 0; i < ST7735_WIDTH * ST7735_HEIGHT / 16; ++i) write_pixels(0, row, 16);
}
