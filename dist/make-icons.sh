#!/usr/bin/env bash
# Draws the program's icon into dist/icons/ as hicolor theme files: the scalable SVG, and PNGs from
# 16 to 256 px rendered from it with rsvg-convert. Small sizes get a plainer drawing of the same die
# (upright, no shadow, bigger pips) so it stays readable at a menu's size.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (apt-get install -y librsvg2-bin)" >&2; exit 1; }

id=org.vindle.Vindle
out=icons/hicolor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# pips CX CY STEP R: the five of a die centred at CX,CY, pips STEP apart from the centre; the
# middle one red as on the board's dice.
pips() {
    local cx=$1 cy=$2 d=$3 r=$4
    local x y
    for x in -1 1; do
        for y in -1 1; do
            echo "    <circle cx=\"$((cx + x * d))\" cy=\"$((cy + y * d))\" r=\"$r\" fill=\"#17292a\"/>"
        done
    done
    echo "    <circle cx=\"$cx\" cy=\"$cy\" r=\"$r\" fill=\"#b3202a\"/>"
}

# The full drawing on a 128 grid: a tilted ivory die with its shadow on a teal felt tile.
large() {
    cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    <radialGradient id="felt" cx="0.5" cy="0.45" r="0.6">
      <stop offset="0" stop-color="#2a8f8a"/>
      <stop offset="1" stop-color="#0f5557"/>
    </radialGradient>
    <linearGradient id="ivory" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#fffdf6"/>
      <stop offset="1" stop-color="#e3ddcf"/>
    </linearGradient>
  </defs>
  <rect x="6" y="6" width="116" height="116" rx="24" fill="url(#felt)" stroke="#0b3536" stroke-width="2"/>
  <g transform="rotate(-14 64 64)">
    <rect x="33" y="37" width="68" height="68" rx="14" fill="#000000" fill-opacity="0.35"/>
    <rect x="28" y="28" width="68" height="68" rx="14" fill="url(#ivory)" stroke="#0b3536" stroke-width="2.5"/>
$(pips 62 62 18 7)
  </g>
</svg>
EOF
}

# The plain drawing for 16 to 24 px: upright, filling the tile.
small() {
    cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 32 32">
  <rect x="0" y="0" width="32" height="32" rx="6" fill="#1b6f6e"/>
  <rect x="4" y="4" width="24" height="24" rx="5" fill="#fbf8f0" stroke="#0b3536" stroke-width="1"/>
$(pips 16 16 6 2)
</svg>
EOF
}

mkdir -p "$out/scalable/apps"
large >"$out/scalable/apps/$id.svg"
small >"$tmp/small.svg"
for size in 16 22 24 32 48 64 128 256; do
    src=$out/scalable/apps/$id.svg
    ((size <= 24)) && src=$tmp/small.svg
    mkdir -p "$out/${size}x$size/apps"
    rsvg-convert -w "$size" -h "$size" "$src" -o "$out/${size}x$size/apps/$id.png"
done
find "$out" -type f | sort
