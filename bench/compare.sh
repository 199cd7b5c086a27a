#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Our commands beside the usual tools of the field, on the same input, whole processes, in alternating
# runs (so a change in the machine's load hits both sides alike). Prints the median wall time of each
# side and how many times faster we are. A peer that is not installed is skipped.
#
#   bench/compare.sh [BUILD_DIR]      (default: build; RUNS=N sets the runs per side, default 11)
#
# Peers: lv_font_conv (npm install -g lv_font_conv), ImageMagick's convert, ffmpeg.
set -euo pipefail

BUILD_DIR=${1:-build}
RUNS=${RUNS:-11}
CLI=$(realpath "$BUILD_DIR/dotwerk-cli")
[ -x "$CLI" ] || { echo "no $CLI: build first (make build)" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# ImageMagick's own program rather than whatever wrapper may stand first on PATH under its name.
CONVERT=${CONVERT:-$(command -v convert-im6.q16 || command -v convert || echo convert)}

DEJAVU=$(fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null || true)

# Wall time of one run in microseconds (output thrown away; a failing run stops the script). Bash's
# own clock: calling `date` around the run would add two process starts to every figure.
run_ms() {
    local start end
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}

median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m/1000}'; }

# compare NAME PEER -- OUR COMMAND... -- PEER COMMAND...
compare() {
    local name=$1 peer=$2
    shift 2
    local ours=() theirs=() side=ours
    for a in "$@"; do
        if [ "$a" = "--" ]; then [ ${#ours[@]} -gt 0 ] && side=theirs; continue; fi
        if [ $side = ours ]; then ours+=("$a"); else theirs+=("$a"); fi
    done
    if ! command -v "$peer" >/dev/null; then
        printf '%-44s skipped: %s is not installed\n' "$name" "$peer"
        return
    fi
    "${ours[@]}" >/dev/null 2>&1 && "${theirs[@]}" >/dev/null 2>&1 || {
        printf '%-44s skipped: a command failed\n' "$name"
        return
    }
    local a=() b=()
    for ((i = 0; i < RUNS; i++)); do
        a+=("$(run_ms "${ours[@]}")")
        b+=("$(run_ms "${theirs[@]}")")
    done
    local ma mb
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    printf '%-44s dotwerk %8s ms   %-13s %8s ms   %6sx\n' "$name" "$ma" "$peer" "$mb" \
        "$(awk -v a="$ma" -v b="$mb" 'BEGIN {printf "%.1f", b / a}')"
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $RUNS runs a side"

# The characters of range 8 (codes 33-255 of Windows-1250) as Unicode, for lv_font_conv.
SYMBOLS=$(for c in $(seq 33 255); do printf "\\x$(printf %x "$c")"; done | iconv -c -f CP1250 -t UTF-8)
# At 72 pt the glyphs of range 8 take more than the 64 KB that FONT_INFO's 16-bit offsets reach: the
# compact layout (glyphs cut to their ink, as lv_font_conv's are) is the one that holds them.
for size in 12 72; do
    px=$((size * 96 / 72))
    layout=table
    [ "$size" -gt 24 ] && layout=compact
    compare "font DejaVu Sans ${size} pt (${px} px), range 8, $layout" lv_font_conv -- \
        "$CLI" font --font "DejaVu Sans" --size "$size" --range 8 --layout "$layout" --out-c f.c --out-h f.h -- \
        lv_font_conv --font "$DEJAVU" --size "$px" --bpp 1 --format lvgl --no-compress --symbols "$SYMBOLS" -o lv.c
done

# Our own start-up and the largest font job, alone (goals: under 15 ms, and under 100 ms).
"$CLI" zor new --range 32-126 --cell 8x12 -o z.lxf >/dev/null
own() {
    local name=$1 a=()
    shift
    for ((i = 0; i < RUNS; i++)); do a+=("$(run_ms "$@")"); done
    printf '%-44s dotwerk %8s ms\n' "$name" "$(printf '%s\n' "${a[@]}" | median)"
}
own "--version" "$CLI" --version
own "zor show" "$CLI" zor show z.lxf --code 65
own "font DejaVu Sans 72 pt, range 8, compact, whole process" \
    "$CLI" font --font "DejaVu Sans" --size 72 --range 8 --layout compact --out-c f.c --out-h f.h
# Grey glyphs against plain ones (goal: 4 bits a pixel at most twice the time of 1); compact, as
# 4 bits a pixel at 24 pt outgrow FONT_INFO's 16-bit offsets.
for bpp in 1 4; do
    own "font DejaVu Sans 24 pt, range 8, compact, --bpp $bpp" \
        "$CLI" font --font "DejaVu Sans" --size 24 --range 8 --layout compact --bpp "$bpp" --out-c f.c --out-h f.h
done

# A 1024 x 768 picture with detail everywhere, as a PNG both sides decode.
if command -v convert >/dev/null; then
    convert -seed 1 -size 1024x768 plasma:fractal -depth 8 photo.png
else
    "$CLI" --version >/dev/null # no peer to make it either: the picture comparisons skip
fi
if [ -f photo.png ]; then
    compare "mono 1024x768 PNG to 128x64 packed bytes" "$CONVERT" -- \
        "$CLI" mono photo.png --size 128x64 --format bin -o m.bin -- \
        "$CONVERT" photo.png -resize '128x64!' -threshold 56% mono:m.mono
    compare "rgb 1024x768 PNG to 320x240 RGB565" ffmpeg -- \
        "$CLI" rgb photo.png --size 320x240 --format 565 -o r.rg5 -- \
        ffmpeg -v error -y -i photo.png -vf scale=320:240:flags=neighbor -pix_fmt rgb565le -f rawvideo r.raw
fi

# A firmware project's assets: 30 fonts (6 families, sizes 8 to 32, range 0) and 50 pictures (25 mono,
# 25 RGB 565) built by one `build` run from cold, again with nothing changed, and as 80 separate commands.
if command -v convert >/dev/null; then
    mkdir -p project/art project/gen
    : >project/dotwerk.ini
    n=0
    for family in "DejaVu Sans" "DejaVu Serif" "DejaVu Sans Mono" "Liberation Sans" "Liberation Serif" \
        "Liberation Mono"; do
        for size in 8 12 16 24 32; do
            n=$((n + 1))
            printf '[font:f%d]\nfont = %s\nsize = %d\nrange = 0\nout-c = gen/f%d.c\nout-h = gen/h%d.h\n\n' \
                "$n" "$family" "$size" "$n" "$n" >>project/dotwerk.ini
        done
    done
    for i in $(seq 1 25); do
        convert -seed "$i" -size 320x240 plasma:fractal -depth 8 "project/art/p$i.png"
        printf '[mono:m%d]\ninput = art/p%d.png\nsize = 128x64\nrle = true\nout = gen/m%d.c\n\n' \
            "$i" "$i" "$i" >>project/dotwerk.ini
        printf '[rgb:r%d]\ninput = art/p%d.png\nsize = 160x128\nformat = 565\nout = gen/r%d.rg5\n\n' \
            "$i" "$i" "$i" >>project/dotwerk.ini
    done
    separate() {
        local n=0
        for family in "DejaVu Sans" "DejaVu Serif" "DejaVu Sans Mono" "Liberation Sans" "Liberation Serif" \
            "Liberation Mono"; do
            for size in 8 12 16 24 32; do
                n=$((n + 1))
                "$CLI" font --font "$family" --size "$size" --range 0 --out-c "s/f$n.c" --out-h "s/h$n.h"
            done
        done
        for i in $(seq 1 25); do
            "$CLI" mono "project/art/p$i.png" --size 128x64 --rle -o "s/m$i.c"
            "$CLI" rgb "project/art/p$i.png" --size 160x128 --format 565 -o "s/r$i.rg5"
        done
    }
    mkdir -p s
    cold=() warm=() apart=()
    for ((i = 0; i < 5; i++)); do
        rm -f project/gen/*
        cold+=("$(run_ms "$CLI" build project/dotwerk.ini)")
        warm+=("$(run_ms "$CLI" build project/dotwerk.ini)")
        apart+=("$(run_ms separate)")
    done
    printf '%-44s cold %8s ms   unchanged %8s ms   80 separate commands %8s ms\n' \
        "build: 30 fonts + 50 pictures" "$(printf '%s\n' "${cold[@]}" | median)" \
        "$(printf '%s\n' "${warm[@]}" | median)" "$(printf '%s\n' "${apart[@]}" | median)"
fi
