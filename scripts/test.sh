#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh             ordinary build in build/
#   scripts/test.sh --sanitize  clang build with AddressSanitizer + UBSan in build-sanitize/,
#                               plus a short run of the fuzz target
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"
scripts/setup.sh "$mode"

if [[ "$mode" == "--sanitize" ]]; then
  dir=build-sanitize
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVINDLE_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
else
  dir=build
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
ctest --test-dir "$dir" --output-on-failure -j2

# A short run of each fuzz target from its seed corpus; a crash fails the run.
fuzz() {
  local target=$1 seconds=$2 seeds=$3 what=$4
  [[ -x "$dir/fuzz/$target" ]] || return 0
  echo "Fuzzing $what for $seconds s"
  mkdir -p "$dir/fuzz-corpus/$target"
  "$dir/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$dir/fuzz-corpus/$target" "fuzz/corpus/$seeds" 2>&1 |
    tail -n 3
}
if [[ "$mode" == "--sanitize" ]]; then
  fuzz fuzz_server 30 server "the server through real loopback connections"
  fuzz fuzz_lzrw1 15 lzrw1 "the tally file's decompressor"
  fuzz fuzz_window 20 window "the player window's dispatch"
  fuzz fuzz_colortext 5 colortext "the colour text reader"
fi
