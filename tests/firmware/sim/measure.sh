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
# The library's own functions in a program (what main adds to call them is left out).
library_of() {
  avr-gcc -mmcu=atmega328p -Os -std=c99 -ffunction-sections $2 -I"$src" -c "$src/dw_fb.c" -o lib_fb.o
  avr-gcc -mmcu=atmega328p -Os -std=c99 -ffunction-sections $2 -I"$src" -c "$src/dw_text.c" -o lib_text.o
  avr-gcc -mmcu=atmega328p -Os -std=c99 -ffunction-sections $2 -I"$src" -c "$src/dw_picture.c" -o lib_pic.o
  avr-nm lib_fb.o lib_text.o lib_pic.o | awk '$2 ~ /^[tT]$/ { print $3 }' | sort -u > lib.names
  avr-nm -S -t d "$1" | awk 'NR == FNR { own[$1] = 1; next } ($3 ~ /^[tT]$/ && ($4 in own || $4 ~ /\.(isra|constprop|part)/)) || $4 == "memset" { s += $2 } END { print s + 0 }' lib.names -
}
for switches in "" "-DDW_FILES=0 -DDW_RLE=0 -DDW_ROWS_LAYOUT=0" "-DDW_LEAN=1"; do
  for rows in 8 64; do
    avr-gcc $flags $switches -DPAGE_ROWS=$rows -o bench.elf "$root/tests/firmware/sim/bench_text.c" font.o \
      "$src/dw_fb.c" "$src/dw_text.c"
    marks=$("$build/dotwerk_ssd1306_sim" bench.elf --marks 2>/dev/null | awk '/^mark/ { c[$2] = $3 } END { print c[2] - c[1], c[3] - c[2] }')
    set -- $marks
    echo "text path, buffer of $rows rows, switches [${switches:-all on}]: $(( $(text_of bench.elf) - bare )) bytes" \
         "($(library_of bench.elf "$switches") in the library's functions);" \
         "one 21-character line: $1 cycles; the 128 x 64 screen through the buffer: $2 cycles"
  done
done

# The SSD1306 example as its Makefile builds it (lean), one page at a time, and with the whole library;
# its assets (the tables it draws) are subtracted.
cp -r "$root/firmware/examples/ssd1306_i2c" example
for build_vars in "BUILD=lean" "BUILD=lean_paged PAGE_ROWS=8" "BUILD=whole DOTWERK_FLAGS=" "BUILD=whole_paged PAGE_ROWS=8 DOTWERK_FLAGS="; do
  make -s -C example $build_vars DOTWERK_CLI="$build/dotwerk-cli" FIRMWARE="$root/firmware" >/dev/null
  elf=example/${build_vars%% *}; elf=example/${elf#example/BUILD=}/ssd1306_i2c.elf
  assets=$(avr-nm -S -t d "$elf" | awk '$4 ~ /^(DejaVuSans12pt|Tiny6x9|logo)/ { s += $2 } END { print s }')
  cycles=$("$build/dotwerk_ssd1306_sim" "$elf" 2>/dev/null | awk '/^cycles/ { print $2 }')
  echo "SSD1306 example [$build_vars]: $(( $(text_of "$elf") - assets )) bytes without its $assets bytes of assets" \
       "($(text_of "$elf") in all; RAM $(avr-size "$elf" | awk 'NR == 2 { print $2 + $3 }')); $cycles cycles to the last byte"
done
avr-gcc -mmcu=atmega328p -Os -std=c99 -ffunction-sections -c "$src/dw_fb.c" -o fb.o
echo "RLE expander (dw_src_rle): $(avr-nm -S -t d fb.o | awk '$4 == "dw_src_rle" { print $2 + 0 }') bytes"
for f in dw_fb dw_text dw_picture dw_rgb; do
  avr-gcc -mmcu=atmega328p -Os -std=c99 -c "$src/$f.c" -o $f.o
  echo "$f.o: $(avr-size $f.o | awk 'NR == 2 { print $1 }') bytes"
done
