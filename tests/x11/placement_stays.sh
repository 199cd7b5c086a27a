#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real X server with a window manager (Xvfb + openbox), the main window closed and started
# again three times comes back at the same place and size: the frame the window manager adds must
# not creep into the stored values. Skipped (exit 77) when the tools are missing.
# Usage: placement_stays.sh PATH/TO/dotwerk
set -eu
app=$1
for tool in xvfb-run openbox xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

cat > "$work/inner.sh" <<'INNER'
set -eu
app=$1 work=$2
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
store="$work/home/.config/Dotwerk/dotwerk-windows.conf"
for run in 1 2 3; do
  HOME="$work/home" TMPDIR="$work" XDG_CONFIG_HOME= QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name 'ver\.' | head -n 1)
  sleep 1
  if [ "$run" = 1 ]; then
    xdotool windowmove "$window" 60 70
    sleep 1
  fi
  xdotool windowactivate --sync "$window" key ctrl+q
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "run $run: dotwerk did not close"; kill "$pid"; exit 1; fi
  grep '^t:Form1' "$store" | sort > "$work/run$run"
done
kill "$wm" 2>/dev/null || true
if ! cmp -s "$work/run1" "$work/run2" || ! cmp -s "$work/run1" "$work/run3"; then
  echo "the main window moved between runs:"; for run in 1 2 3; do echo "run $run:"; cat "$work/run$run"; done
  exit 1
fi
echo "stored placement stayed put:"; cat "$work/run1"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/inner.sh" "$app" "$work"
