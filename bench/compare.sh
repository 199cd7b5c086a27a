#!/usr/bin/env bash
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

DEJAVU=$(fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null || true)

# Wall time of one run in milliseconds (output thrown away; a failing run stops the script).
run_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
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
for size in 12 72; do
    px=$((size * 96 / 72))
    compare "font DejaVu Sans ${size} pt (${px} px), range 8" lv_font_conv -- \
        "$CLI" font --font "DejaVu Sans" --size "$size" --range 8 --out-c f.c --out-h f.h -- \
        lv_font_conv --font "$DEJAVU" --size "$px" --bpp 1 --format lvgl --no-compress --symbols "$SYMBOLS" -o lv.c
done

# A 1024 x 768 picture with detail everywhere, as a PNG both sides decode.
if command -v convert >/dev/null; then
    convert -seed 1 -size 1024x768 plasma:fractal photo.png
else
    "$CLI" --version >/dev/null # no peer to make it either: the picture comparisons skip
fi
if [ -f photo.png ]; then
    compare "mono 1024x768 PNG to 128x64 packed bytes" convert -- \
        "$CLI" mono photo.png --size 128x64 --format bin -o m.bin -- \
        convert photo.png -resize '128x64!' -threshold 56% mono:m.mono
    compare "rgb 1024x768 PNG to 320x240 RGB565" ffmpeg -- \
        "$CLI" rgb photo.png --size 320x240 --format 565 -o r.rg5 -- \
        ffmpeg -v error -y -i photo.png -vf scale=320:240:flags=neighbor -pix_fmt rgb565le -f rawvideo r.raw
fi
