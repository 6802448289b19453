#!/usr/bin/env bash
# Sets up, builds and starts Vindle: with no arguments a solo game against the computer.
#   scripts/play.sh [NAME HOST true|join]   the game; the arguments go to the program
#   scripts/play.sh --server [OPTIONS]      the headless game server instead (--help lists OPTIONS)
set -euo pipefail
cd "$(dirname "$0")/.."
program=vindle
if [[ "${1:-}" == "--server" ]]; then
  program=vindle-server
  shift
fi
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what is started is built; the tests and benchmarks have their own command.
cmake --build build -j2 --target "$program"
exec "build/$program" "$@"
