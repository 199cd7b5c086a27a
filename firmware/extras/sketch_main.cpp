/* SPDX-License-Identifier: MIT */
/* What the Arduino core does around a sketch, for building the examples with make and avr-gcc alone. */
void setup(void);
void loop(void);

int main(void) {
    setup();
    for (;;) loop();
}
