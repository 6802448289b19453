#!/usr/bin/env bash
# Generates the window pictures into assets/pictures/ with ImageMagick 6 (convert): the teal felt
# behind the board and the picture of the lobby download window. Seeded, so reruns give the same art.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")"
command -v convert >/dev/null || { echo "ImageMagick is missing (apt-get install -y imagemagick)" >&2; exit 1; }

out=pictures
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# felt W H SEED FILE: teal baize. Fine fibres (noise smeared in two directions) over a soft mottle,
# lit a little brighter in the middle so the dice stand out there.
felt() {
    local w=$1 h=$2 seed=$3 file=$4
    convert -size "${w}x$h" xc:gray50 -seed "$seed" +noise Gaussian -colorspace gray \
        -motion-blur 0x3+30 -motion-blur 0x3+120 -auto-level -level 20%,80% "$tmp/fine.png"
    convert -size "${w}x$h" xc:gray50 -seed "$((seed + 1))" +noise Random -colorspace gray \
        -blur 0x24 -auto-level "$tmp/mottle.png"
    convert "$tmp/fine.png" "$tmp/mottle.png" -compose overlay -define compose:args=40 -composite \
        -level 10%,90% "$tmp/base.png"
    convert -size "${w}x$h" radial-gradient:"gray100-gray70" "$tmp/light.png"
    convert "$tmp/base.png" -colorspace sRGB -type TrueColor +level-colors "#0f5557","#2a8f8a" \
        "$tmp/light.png" -compose multiply -composite "$file"
}

# die CX CY SIZE TOP LEFT RIGHT: ImageMagick draw commands for a die seen from above at an angle,
# showing the three given faces. Pips are circles mapped onto each face, so they foreshorten with it.
die() {
    awk -v cx="$1" -v cy="$2" -v s="$3" -v top="$4" -v left="$5" -v right="$6" '
    function pt(x, y) { return sprintf("%.1f,%.1f", x, y) }
    # a face is the parallelogram O + u*A + v*B, u and v from 0 to 1
    function face(ox, oy, ax, ay, bx, by, fill, n,   i, k, u, v, p) {
        printf "fill %s polygon %s %s %s %s\n", fill, pt(ox, oy), pt(ox + ax, oy + ay),
            pt(ox + ax + bx, oy + ay + by), pt(ox + bx, oy + by)
        split(pips[n], p, " ")
        for (i = 1; i in p; i += 2) {
            printf "fill %s polygon", (n == 1 ? "#b3202a" : "#17292a")
            for (k = 0; k < 16; k++) {
                u = p[i] + 0.1 * cos(6.2832 * k / 16); v = p[i + 1] + 0.1 * sin(6.2832 * k / 16)
                printf " %s", pt(ox + u * ax + v * bx, oy + u * ay + v * by)
            }
            printf "\n"
        }
    }
    BEGIN {
        pips[1] = "0.5 0.5"; pips[2] = "0.27 0.27 0.73 0.73"; pips[3] = "0.25 0.25 0.5 0.5 0.75 0.75"
        pips[4] = "0.27 0.27 0.73 0.27 0.27 0.73 0.73 0.73"
        pips[5] = pips[4] " 0.5 0.5"; pips[6] = pips[4] " 0.27 0.5 0.73 0.5"
        c = 0.866 * s; h = s / 2
        print "stroke #0b3536 stroke-width 2 stroke-linejoin round"
        face(cx, cy - s, c, h, -c, h, "#fbf8f0", top)
        face(cx - c, cy - h, c, h, 0, s, "#e3ddcf", left)
        face(cx, cy, c, -h, 0, s, "#c9c2b2", right)
    }'
}

# The board: drawn at 960 x 720, shown stretched over the window (felt scales without visible loss).
felt 960 720 11 "$tmp/board.png"
convert "$tmp/board.png" -strip -quality 86 -sampling-factor 2x2 "$out/board.jpg"

# The download window: two thrown dice on the felt under a network of players, with the lobby's name.
# Drawn at twice its shown size (240 x 180) for high-density screens.
felt 480 360 21 "$tmp/dl.png"
{
    echo "stroke #bfe9e4 stroke-width 3 stroke-opacity 0.55 fill none"
    echo "path 'M 60,118 L 150,72 L 250,96 L 345,58 L 420,112 M 150,72 L 190,150 L 250,96 M 345,58 L 330,150'"
    echo "stroke none fill #e8fbf8"
    for p in 60,118 150,72 250,96 345,58 420,112 190,150 330,150; do
        echo "circle $p ${p%,*},$((${p#*,} + 11))"
    done
} >"$tmp/net.mvg"
die 175 250 62 5 3 1 >"$tmp/die1.mvg"
die 305 272 54 6 2 4 >"$tmp/die2.mvg"
convert "$tmp/dl.png" \
    \( -size 480x360 xc:none -fill "#00000070" -draw "ellipse 186,292 66,36 0,360" \
    -draw "ellipse 315,310 58,31 0,360" -blur 0x8 \) -composite \
    -draw "$(cat "$tmp/net.mvg")" -draw "$(cat "$tmp/die1.mvg")" -draw "$(cat "$tmp/die2.mvg")" \
    -font DejaVu-Sans-Bold -pointsize 40 -gravity north \
    -fill "#062a2b" -annotate +2+14 "Vindle Lobby" -fill "#f3fffd" -annotate +0+12 "Vindle Lobby" \
    -strip -quality 88 "$out/download.jpg"

ls -l "$out"
