#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Flash and cycle figures of the firmware library for docs/benchmarks.md (run by hand):
#   tests/firmware/sim/measure.sh BUILD_DIR
# needs avr-gcc and the simulator harness BUILD_DIR/dotwerk_ssd1306_sim (libsimavr-dev).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
src=$root/firmware/src
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/dotwerk-cli" font --font "DejaVu Sans" --size 12 --range 0 --orientation vertical \
  --out-c font.c --out-h lx_fonts.h >/dev/null
flags="-mmcu=atmega328p -DF_CPU=16000000UL -Os -std=c99 -ffunction-sections -fdata-sections -Wl,--gc-sections -I. -I$src"
text_of() { avr-size "$1" | awk 'NR == 2 { print $1 }'; }
font=$(avr-size font.o 2>/dev/null || true)
avr-gcc $flags -c font.c -o font.o
font_bytes=$(avr-size font.o | awk 'NR == 2 { print $1 }')

# The same program without the library: what is left is the font, main's own work and the C runtime.
cat > bare.c <<'C'
#include "lx_fonts.h"
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
static uint8_t screen[128];
volatile uint8_t sink;
int main(void) {
    GPIOR0 = 1; sink = pgm_read_byte(&DejaVuSans12ptBitmaps[0]) + pgm_read_byte(&DejaVuSans12pt) + screen[0];
    GPIOR0 = 2; GPIOR0 = 3; cli(); sleep_mode(); return 0;
}
C
avr-gcc $flags -o bare.elf bare.c font.o
bare=$(text_of bare.elf)
echo "font tables: $font_bytes bytes; program without the library: $bare bytes"
for switches in "" "-DDW_FILES=0 -DDW_RLE=0 -DDW_ROWS_LAYOUT=0"; do
  for rows in 8 64; do
    avr-gcc $flags $switches -DPAGE_ROWS=$rows -o bench.elf "$root/tests/firmware/sim/bench_text.c" font.o \
      "$src/dw_fb.c" "$src/dw_text.c"
    marks=$("$build/dotwerk_ssd1306_sim" bench.elf --marks 2>/dev/null | awk '/^mark/ { c[$2] = $3 } END { print c[2] - c[1], c[3] - c[2] }')
    set -- $marks
    echo "text path, buffer of $rows rows, switches [${switches:-all on}]: $(( $(text_of bench.elf) - bare )) bytes;" \
         "one 21-character line: $1 cycles; the 128 x 64 screen through the buffer: $2 cycles"
  done
done
avr-gcc -mmcu=atmega328p -Os -std=c99 -ffunction-sections -c "$src/dw_fb.c" -o fb.o
echo "RLE expander (dw_src_rle): $(avr-nm -S -t d fb.o | awk '$4 == "dw_src_rle" { print $2 + 0 }') bytes"
for f in dw_fb dw_text dw_picture dw_rgb; do
  avr-gcc -mmcu=atmega328p -Os -std=c99 -c "$src/$f.c" -o $f.o
  echo "$f.o: $(avr-size $f.o | awk 'NR == 2 { print $1 }') bytes"
done
