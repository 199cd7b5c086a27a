/* SPDX-License-Identifier: MIT */
#include "ssd1306.h"

#include <avr/io.h>

#ifndef F_CPU
#define F_CPU 16000000UL
#endif

#define SSD1306_ADDRESS 0x3C
#define CONTROL_COMMANDS 0x00
#define CONTROL_DATA 0x40

/* Waits for the bus with a bound, so a missing display does not hang the firmware. */
static void twi_wait(void) {
    uint16_t n = 0xFFFF;
    while (!(TWCR & (1 << TWINT)) && --n) {
    }
}

static void twi_start(uint8_t control) {
    TWCR = (1 << TWINT) | (1 << TWSTA) | (1 << TWEN);
    twi_wait();
    TWDR = SSD1306_ADDRESS << 1;
    TWCR = (1 << TWINT) | (1 << TWEN);
    twi_wait();
    TWDR = control;
    TWCR = (1 << TWINT) | (1 << TWEN);
    twi_wait();
}

static void twi_write(uint8_t b) {
    TWDR = b;
    TWCR = (1 << TWINT) | (1 << TWEN);
    twi_wait();
}

static void twi_stop(void) {
    TWCR = (1 << TWINT) | (1 << TWSTO) | (1 << TWEN);
}

static void commands(const uint8_t *list, uint8_t n) {
    twi_start(CONTROL_COMMANDS);
    while (n--) twi_write(*list++);
    twi_stop();
}

void ssd1306_init(void) {
    static const uint8_t init[] = {
        0xAE,       /* display off */
        0xD5, 0x80, /* clock */
        0xA8, 0x3F, /* 64 rows */
        0xD3, 0x00, /* no offset */
        0x40,       /* start line 0 */
        0x8D, 0x14, /* charge pump on */
        0x20, 0x02, /* page addressing */
        0xA1,       /* column 127 at SEG0: the usual module mounting */
        0xC8,       /* rows scanned from COM63 */
        0xDA, 0x12, /* COM pins for 128 x 64 */
        0x81, 0xCF, /* contrast */
        0xD9, 0xF1, /* precharge */
        0xDB, 0x40, /* VCOMH */
        0xA4,       /* show the RAM */
        0xA6,       /* 1 bits lit */
        0xAF,       /* display on */
    };
    TWSR = 0;
    TWBR = (uint8_t)((F_CPU / 400000UL - 16) / 2); /* 400 kHz */
    commands(init, sizeof init);
}

void ssd1306_send(const dw_fb *fb) {
    uint8_t page = (uint8_t)(fb->top >> 3), pages = (uint8_t)(fb->rows >> 3);
    const uint8_t *p = fb->buf;
    uint8_t i;
    for (; pages--; ++page) {
        const uint8_t at[] = {(uint8_t)(0xB0 | page), 0x00, 0x10}; /* page, column 0 */
        commands(at, sizeof at);
        twi_start(CONTROL_DATA);
        for (i = 0; i < 128; ++i) twi_write(*p++);
        twi_stop();
    }
}
