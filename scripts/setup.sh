#!/usr/bin/env bash
# Installs the Debian packages Vindle needs to build, test and run; quick when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libqt6multimedia6 qt6-qpa-plugins
  qt6-speech-dev qt6-speech-speechd-plugin qt6-declarative-dev # the speech module's CMake files need QML's
  desktop-file-utils appstream dpkg-dev # the install check and the .deb
)
# Sanitizer and fuzzing builds use clang.
if [[ "${1:-}" == "--sanitize" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
