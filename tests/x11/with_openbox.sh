#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a 1024 x 768 X server of its own with the openbox window manager, as a
# user with a small screen would run Dotwerk. Skipped (exit 77) when Xvfb or openbox is missing.
# Usage: with_openbox.sh PROGRAM [ARGUMENTS...]
set -eu
for tool in xvfb-run openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
inner='
openbox >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window; without it every window
# would be unframed and the test meaningless.
up=
for _ in $(seq 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then up=1; break; fi
  sleep 0.1
done
[ -n "$up" ] || { echo "openbox did not come up within a minute" >&2; kill "$wm" 2>/dev/null; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill "$wm" 2>/dev/null || true
exit $rc
'
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c "$inner" sh "$@"
