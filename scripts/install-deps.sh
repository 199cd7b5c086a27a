#!/usr/bin/env bash
# Installs the Debian packages Dotwerk needs to build, test and run, skipping what is already there.
set -euo pipefail
packages=(g++ cmake ninja-build make pkg-config qt6-base-dev libqscintilla2-qt6-dev zlib1g-dev libpng-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev libgl-dev
  libgtest-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 gcc-avr avr-libc xvfb xauth
  openbox xdotool desktop-file-utils appstream dpkg-dev file clang libclang-rt-14-dev
  simavr libsimavr-dev)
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
