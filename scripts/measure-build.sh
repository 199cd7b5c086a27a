#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times a newcomer's first two commands from a fresh clone: `make run` (without a display it ends
# once it has built the programs and shown what the command line can do) and then `make test`.
# ccache is kept out (CCACHE_DISABLE=1), so every source is compiled; the packages must be installed
# already (their installation is timed apart, see docs/benchmarks.md).
#   scripts/measure-build.sh [FOLDER] [MAKE_ARGUMENTS...]
# FOLDER (default a new temporary folder) receives the clone of this repository's HEAD. Prints wall
# and processor time of each step and the load average before and after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$(mktemp -d)}
shift || true
git clone -q "$root" "$folder/dotwerk"
cd "$folder/dotwerk"
export CCACHE_DISABLE=1
step() {
  local name=$1
  shift
  echo "$name: load average before$(uptime | sed 's/.*load average//')"
  /usr/bin/time -f "$name: %e s wall, %U s user + %S s system processor time" "$@" >"$folder/$name.log" 2>&1 ||
    { tail -20 "$folder/$name.log"; echo "$name failed"; exit 1; }
  tail -1 "$folder/$name.log"
  echo "$name: load average after$(uptime | sed 's/.*load average//')"
}
step make-run env -u DISPLAY -u WAYLAND_DISPLAY make run "$@"
step make-test make test "$@"
echo "logs in $folder"
