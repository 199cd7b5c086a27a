#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Dotwerk needs, skipping what is already there:
#   scripts/install-deps.sh build     to build and run the programs (make run)
#   scripts/install-deps.sh package   and to make the Debian package (make package)
#   scripts/install-deps.sh [test]    and everything the tests, benchmarks and fuzzing use (make test)
#   scripts/install-deps.sh peers     the tools `make compare` measures us against
# `make run` asks for the first only: the compilers and tools of the tests are half of the download.
set -euo pipefail
build=(g++ cmake ninja-build make pkg-config qt6-base-dev libqscintilla2-qt6-dev zlib1g-dev libpng-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libgl-dev fonts-dejavu-core fonts-liberation2
  libspng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev libcli11-dev qt6-l10n-tools qt6-translations-l10n)
package=(dpkg-dev file)
test=(libgtest-dev libbenchmark-dev gcc-avr avr-libc xvfb xauth openbox x11-utils xdotool desktop-file-utils appstream
  clang libclang-rt-14-dev simavr libsimavr-dev imagemagick)
peers=(ffmpeg hyperfine imagemagick)
case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
  peers) packages=("${peers[@]}") ;;
  *) echo "usage: $0 [build|package|test|peers]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
