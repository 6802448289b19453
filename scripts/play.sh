#!/usr/bin/env bash
# Sets up, builds and starts Vindle: with no arguments a solo game against the computer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
if [[ -x build/vindle ]]; then
  exec build/vindle "$@"
fi
exec build/vindle-server "$@"
