#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of the file readers with clang in their own build folder and runs each
# in turn for a while on a copy of its seeds (tests/fuzz/corpus/<target>/), replaying the inputs that
# once crashed it (tests/fuzz/regressions/<target>/). Prints per target the executions and the
# result; exits 1 when a target crashed (the input is kept in BUILD_DIR/crashes/<target>/).
#   scripts/fuzz.sh [--build-dir DIR] [--seconds N] [--jobs N] [--skip-code N] [--build-only] [TARGET...]
# --build-only builds the targets and stops: `make build` does that, so that the short run in the test
# suite finds them built and only runs them, however busy the machine is.
# Without clang and libFuzzer it prints that it skipped and exits with the skip code (default 0).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=60
jobs=2
skip_code=0
build_only=0
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build=$(realpath -m "$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --skip-code) skip_code=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

# clang must link a fuzzer with both sanitizers, or there is nothing to run.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "Fuzz targets skipped: clang++ with libFuzzer (Debian packages clang, libclang-rt-dev) is not installed."
  exit "$skip_code"
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Built at the caller's priority: a build at a lower one starves beside busy processors. The runs
# below are bounded by their time and give way to other work.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWERK_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets
if [ "$build_only" -eq 1 ]; then exit 0; fi

if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

# The targets that read files write them to a scratch folder: memory when there is some.
scratch=$(mktemp -d -p "$([ -w /dev/shm ] && echo /dev/shm || echo "$build")" dotwerk-fuzz.XXXXXX)
trap 'rm -rf "$probe" "$scratch"' EXIT

failed=0
printf '%-10s %12s %9s %16s  %s\n' target executions exec/s corpus result
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  dirs=("$corpus")
  regressions=$root/tests/fuzz/regressions/$target
  [ -d "$regressions" ] && dirs+=("$regressions")
  status=0
  TMPDIR=$scratch QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 10 "$build/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dirs[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  files=$(find "$corpus" -type f | wc -l)
  bytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    result="FAILED (exit $status): $(ls "$crashes" | head -n 1); log $log"
    failed=1
  fi
  printf '%-10s %12s %9s %16s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$files/${bytes}b" "$result"
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|check failed|==[0-9]+==' "$log" | head -n 15 | sed 's/^/    /'
  fi
done
exit "$failed"
