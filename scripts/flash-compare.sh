#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Flash of DejaVu Sans at 8, 12, 16 and 24 px, codes 33-126 and with the Polish letters: our table
# layouts and the compact layout beside lv_font_conv's 1-bit binary font, as a markdown table.
# Usage: scripts/flash-compare.sh [path/to/dotwerk-cli]   (needs lv_font_conv on the PATH)
set -euo pipefail
cli=${1:-build/dotwerk-cli}
cli=$(realpath "$cli")
ttf=$(fc-match -f '%{file}' 'DejaVu Sans')
command -v lv_font_conv >/dev/null || { echo "lv_font_conv is not installed" >&2; exit 77; }
polish="ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"
polishRanges=$(python3 -c "import sys; print(','.join(hex(ord(c)) for c in sys.argv[1]))" "$polish")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

ourBytes() { # the flash figure of one run
    "$cli" font --font "DejaVu Sans" "$@" --stats --out-c f.c --out-h f.h 2>&1 | grep -o '[0-9]* bytes' | head -1 | cut -d' ' -f1
}
compactBytes() {
    "$cli" font --font "DejaVu Sans" "$@" --layout compact --out-c c.c --out-h c.h
    grep -o '[0-9]* bytes' c.c | head -1 | cut -d' ' -f1
}

echo "| characters | px | lv_font_conv bin | table fixed | table tight vertical | compact | compact --rle | compact --rle / lv |"
echo "|---|---|---|---|---|---|---|---|"
for set in "33-126" "33-126 + Polish"; do
    for px in 8 12 16 24; do
        ours=(--px "$px" --range 0) lv=(-r 0x21-0x7E)
        if [ "$set" != "33-126" ]; then ours+=(--chars "$polish"); lv+=(-r "$polishRanges"); fi
        lv_font_conv --font "$ttf" --size "$px" --bpp 1 --format bin "${lv[@]}" -o lv.bin >/dev/null
        peer=$(stat -c %s lv.bin)
        fixed=$(ourBytes "${ours[@]}" --width fixed)
        vertical=$(ourBytes "${ours[@]}" --width tight --orientation vertical)
        compact=$(compactBytes "${ours[@]}" --width tight)
        rle=$(compactBytes "${ours[@]}" --width tight --rle)
        echo "| $set | $px | $peer | $fixed | $vertical | $compact | $rle | $(python3 -c "print(f'{$rle/$peer:.2f}')") |"
    done
done
