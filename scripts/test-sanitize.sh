#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) in its own build
# folder and runs it with CTest; any report of either sanitizer fails the test that made it.
#   scripts/test-sanitize.sh [BUILD_DIR] [CTEST_ARGS...]      (default build-sanitize)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
shift || true
jobs=${JOBS:-2}

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
windows=${SANITIZE_WINDOW_TESTS:-ON}
# -O1 with line tables only: the usual sanitizer build, much quicker to compile than -O2 -g, and
# assertions stay on.
nice -n 10 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DDOTWERK_BUILD_BENCHMARKS=OFF -DDOTWERK_FUZZ_SHORT_RUN=OFF -DDOTWERK_WINDOW_TESTS="$windows" \
  "${launcher[@]}" >/dev/null
if [ "$windows" = OFF ]; then
  nice -n 10 cmake --build "$build" -j "$jobs" --target dotwerk_core_tests dotwerk_platform_tests dotwerk_cli_tests
else
  nice -n 10 cmake --build "$build" -j "$jobs"
fi

# Qt keeps some allocations until the process ends; those are no leaks of ours (see the suppressions).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
cd "$build"
nice -n 10 ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
