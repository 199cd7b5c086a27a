#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed corpus of the fuzz targets (tests/fuzz/corpus/<target>/) with our own writers: the
# command line for fonts, pictures, RGB data and byte tables, the seed writer of the fuzz build for
# the files only the desktop program writes. Run it after a writer changes, check the files are
# small, and commit them.
#   scripts/make-fuzz-seeds.sh [BUILD_DIR] [FUZZ_BUILD_DIR]     (defaults: build, build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
fuzz_build=${2:-build-fuzz}
cli=$build/dotwerk-cli
seeds=$fuzz_build/dotwerk_fuzz_seeds
for tool in "$cli" "$seeds"; do
  [ -x "$tool" ] || { echo "missing $tool: run make build and make fuzz first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen SOURCE_DATE_EPOCH=0

corpus=tests/fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{lxf,rgb,hex,ini,settings,national,picture}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pixel fonts: an empty one, one drawn from an installed font, and the extended-range one below.
"$cli" zor new --range 48-57 --cell 5x7 --name digits -o "$corpus/lxf/digits-empty.lxf"
"$cli" zor new --range 65-70 --cell 6x8 --name letters -o "$work/letters.lxf"
"$cli" zor import "$work/letters.lxf" --font "DejaVu Sans" --size 7 -o "$corpus/lxf/letters-dejavu.lxf"

# Pictures: a PNG drawn from a byte table, the same as BMP, and a larger one from the font's export.
printf '0x3C,0x42,0x81,0xA5,0x81,0x99,0x42,0x3C,0xFF,0x00,0xF0,0x0F,0xAA,0x55,0x18,0x24' > "$work/smile.txt"
"$cli" hex "$work/smile.txt" --width 8 --height 16 -o "$corpus/picture/smile.png"
"$cli" hex "$work/smile.txt" --width 16 --height 8 --orientation vertical -o "$work/wide.png"
"$cli" mono "$corpus/picture/smile.png" --format bmp -o "$corpus/picture/smile.bmp"
"$cli" mono "$work/wide.png" --format bmp --size 20x6 --white-background -o "$corpus/picture/wide.bmp"
# The other kinds the readers take, small, from ImageMagick: JPEG, an animated GIF, WebP, an icon, an
# interlaced palette PNG with transparency and a 16-bit one.
magick=$(command -v convert-im6.q16 || command -v convert)
"$magick" "$corpus/picture/smile.png" -quality 80 "$corpus/picture/smile.jpg"
"$magick" -delay 10 -dispose background -size 8x6 xc:red -page +2+1 -size 3x3 xc:blue -loop 0 \
  "$corpus/picture/anim.gif"
"$magick" "$corpus/picture/smile.png" -define webp:lossless=true "$corpus/picture/smile.webp"
"$magick" "$corpus/picture/smile.png" "$corpus/picture/smile.ico"
"$magick" "$work/wide.png" -colors 4 -transparent black -interlace PNG "PNG8:$corpus/picture/wide-palette.png"
"$magick" "$work/wide.png" -depth 16 "PNG48:$corpus/picture/wide-16.png"

# RGB data files of both formats (the target reads every input as both).
"$cli" rgb "$corpus/picture/smile.png" --comment "smile 888" -o "$corpus/rgb/smile.rg8"
"$cli" rgb "$work/wide.png" --format 565 --size 5x3 --comment "wide 565" -o "$corpus/rgb/wide.rg5"
"$cli" rgb "$work/wide.png" --format 565 --big-endian --size 2x2 -o "$corpus/rgb/tiny-big-endian.rg5"

# Byte tables as pasted from C: the mono tables (plain, RLE, page-wise) and a font export.
"$cli" mono "$corpus/picture/smile.png" --name smile -o "$corpus/hex/smile.c"
"$cli" mono "$work/wide.png" --rle --name wide -o "$corpus/hex/wide-rle.c"
"$cli" mono "$work/wide.png" --orientation L2R --no-header --name wide -o "$corpus/hex/wide-l2r.c"
"$cli" zor export "$corpus/lxf/letters-dejavu.lxf" --orientation T2B --range 65-66 --single "$corpus/hex/letters.c"

# Profiles, the settings file, the national characters list and an extended-range font.
"$seeds" "$corpus"

# The hex target takes its settings from the first six bytes: give each table some.
for f in "$corpus"/hex/*.c; do
  { printf '\x08\x00\x00\x00\x10\x08'; cat "$f"; } > "$f.seed" && mv "$f.seed" "$f"
done

du -ab "$corpus" | sort -n | tail -n 5
