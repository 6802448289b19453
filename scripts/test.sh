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

if [[ "$mode" == "--sanitize" && -x "$dir/fuzz/fuzz_server" ]]; then
  echo "Fuzzing the server's splitter and dispatcher for 30 s"
  mkdir -p "$dir/fuzz-corpus"
  "$dir/fuzz/fuzz_server" -max_total_time=30 -rss_limit_mb=2048 "$dir/fuzz-corpus" fuzz/corpus 2>&1 | tail -n 5
fi
if [[ "$mode" == "--sanitize" && -x "$dir/fuzz/fuzz_lzrw1" ]]; then
  echo "Fuzzing the tally file's decompressor for 15 s"
  mkdir -p "$dir/fuzz-corpus-lzrw1"
  "$dir/fuzz/fuzz_lzrw1" -max_total_time=15 -rss_limit_mb=2048 "$dir/fuzz-corpus-lzrw1" fuzz/corpus/lzrw1 2>&1 | tail -n 5
fi
