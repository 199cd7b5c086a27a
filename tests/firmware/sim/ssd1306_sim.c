/* SPDX-License-Identifier: MIT */
/*
 * Runs a firmware in a simulated ATmega328P at 16 MHz with simavr's SSD1306 on the I2C bus, until the
 * firmware sleeps with interrupts off, and prints what the display shows: "cycles N", then 64 rows of
 * '#' (lit) and '.'. With --marks it also prints the cycle of every write to GPIOR0 ("mark V CYCLE"),
 * which the benchmarks use to time a stretch of code.
 */
#include <parts/ssd1306_virt.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define GPIOR0_ADDRESS 0x3E /* data space address of GPIOR0 on the ATmega328P */

static void mark(struct avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)param;
    avr->data[addr] = v;
    printf("mark %u %llu\n", v, (unsigned long long)avr->cycle);
}

int main(int argc, char **argv) {
    elf_firmware_t firmware;
    avr_t *avr;
    ssd1306_t display;
    ssd1306_wiring_t wiring = {{'B', 2}, {'B', 1}, {'D', 7}};
    unsigned long long limit = 400000000ull; /* 25 s of the chip's time: far beyond any of ours */
    int state = cpu_Running, page, column, bit, marks = argc > 2 && strcmp(argv[2], "--marks") == 0;
    if (argc < 2) {
        fprintf(stderr, "usage: ssd1306_sim FIRMWARE.elf [--marks]\n");
        return 2;
    }
    memset(&firmware, 0, sizeof firmware);
    if (elf_read_firmware(argv[1], &firmware) != 0) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    avr = avr_make_mcu_by_name("atmega328p");
    if (!avr) return 2;
    avr_init(avr);
    avr->frequency = 16000000;
    avr->log = LOG_NONE;
    avr_load_firmware(avr, &firmware);
    ssd1306_init(avr, &display, 128, 64);
    ssd1306_connect_twi(&display, &wiring);
    if (marks) avr_register_io_write(avr, GPIOR0_ADDRESS, mark, 0);
    while (state != cpu_Done && state != cpu_Crashed && avr->cycle < limit) state = avr_run(avr);
    if (state != cpu_Done) {
        fprintf(stderr, "the firmware did not finish (state %d after %llu cycles)\n", state,
                (unsigned long long)avr->cycle);
        return 1;
    }
    printf("cycles %llu\n", (unsigned long long)avr->cycle);
    for (page = 0; page < 8; ++page)
        for (bit = 0; bit < 8; ++bit) {
            for (column = 0; column < 128; ++column) putchar(display.vram[page][column] >> bit & 1 ? '#' : '.');
            putchar('\n');
        }
    return 0;
}
