#!/usr/bin/env bash
# Sets up, builds and starts Vindle: with no arguments a solo game against the computer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what is started is built; the tests and benchmarks have their own command.
cmake --build build -j2 --target vindle
exec build/vindle "$@"
