#!/usr/bin/env bash
# Generates the game's sound effects into assets/sounds/ with sox (apt-get install sox).
# Deterministic: the same sox gives the same files, so a rerun only changes what this script changes.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")"
command -v sox >/dev/null || { echo "sox is missing (apt-get install -y sox)" >&2; exit 1; }

out=sounds
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sx() { sox -R -V1 "$@"; } # -R: repeatable noise and dither
F="-e floating-point -b 32"   # scratch files in float, so layering never clips before the final level
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
next() { mktemp -p "$tmp" --suffix=.wav; } # a fresh scratch file (also from within $(...))

# Struck envelope: a short attack and a decay of (1 - t)^power, which rings like a bell or a string.
decay() {
    local len=$1 power=$2 f
    f=(fade t "${3:-0.003}" "$len" "$len")
    for ((i = 1; i < power; i++)); do f+=(fade t 0 "$len" "$len"); done
    echo "${f[@]}"
}

# note RATE WAVE FREQ LEN POWER [VOL]: one struck note; prints the file. The attack is soft enough
# not to click.
note() {
    local f
    f=$(next)
    # shellcheck disable=SC2046
    sx -n -r "$1" -c 1 $F "$f" synth "$4" "$2" "$3" $(decay "$4" "$5" 0.007) vol "${6:-1}"
    echo "$f"
}

# chime RATE FREQ LEN [VOL]: a bell: fundamental, octave and an inharmonic shimmer that dies first.
chime() {
    local rate=$1 freq=$2 len=$3 vol=${4:-1} a b c
    a=$(note "$rate" sine "$freq" "$len" 3 0.62)
    b=$(note "$rate" sine "$(calc "$freq*2.0")" "$(calc "$len*0.6")" 4 0.25)
    c=$(note "$rate" sine "$(calc "$freq*2.76")" "$(calc "$len*0.3")" 5 0.13)
    mix "$(calc "$vol")" "$a" 0 "$b" 0 "$c" 0
}

# brass RATE FREQ LEN: a warm horn note: sawtooth through a low-pass, soft attack, short release.
brass() {
    local f
    f=$(next)
    sx -n -r "$1" -c 1 $F "$f" synth "$3" sawtooth "$2" sawtooth mix "$(calc "$2*1.004")" \
        lowpass "$(calc "$2*4")" lowpass 3000 fade q 0.025 "$3" 0.06 vol 0.5
    echo "$f"
}

# click RATE CENTRE LEN VOL: one die hitting wood: a band of noise and a low knock, both very short.
click() {
    local rate=$1 centre=$2 len=$3 vol=$4 a b
    a=$(next)
    b=$(next)
    # shellcheck disable=SC2046
    sx -n -r "$rate" -c 1 $F "$a" synth "$len" whitenoise bandpass "$centre" 1.4q $(decay "$len" 4) vol 0.9
    # shellcheck disable=SC2046
    sx -n -r "$rate" -c 1 $F "$b" synth "$len" sine "$(calc "$centre/6")" $(decay "$len" 3) vol 0.5
    mix "$vol" "$a" 0 "$b" 0
}

# mix VOL FILE OFFSET [FILE OFFSET...]: lays the files over each other at their offsets (seconds).
mix() {
    local vol=$1 f args=()
    shift
    f=$(next)
    while (($#)); do
        local p
        p=$(next)
        sx "$1" "$p" pad "$2"
        args+=(-v 1 "$p")
        shift 2
    done
    if ((${#args[@]} == 3)); then
        sx "${args[2]}" "$f" vol "$vol"
    else
        sx -m "${args[@]}" "$f" vol "$vol"
    fi
    echo "$f"
}

# bounces START END DICE SEED: the times and strengths of dice thrown onto a table. Each die lands a
# little after the others and bounces, every bounce lower and sooner than the one before.
bounces() {
    awk -v s="$1" -v e="$2" -v n="$3" -v seed="$4" 'BEGIN {
        srand(seed)
        for (d = 0; d < n; d++) {
            t = s + rand() * 0.07; gap = 0.07 + rand() * 0.07; v = 0.75 + rand() * 0.25
            while (t < e && v > 0.04) {
                printf "%.4f %.3f\n", t, v
                t += gap; gap *= 0.62 + rand() * 0.12; v *= 0.6 + rand() * 0.15
            }
        }
    }'
}

# shakes START END COUNT SEED: dice knocking about in a cup, at random moments.
shakes() {
    awk -v s="$1" -v e="$2" -v n="$3" -v seed="$4" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) printf "%.4f %.3f\n", s + rand() * (e - s), 0.35 + rand() * 0.4
    }'
}

# rattle RATE BRIGHTNESS SEED: lays a click at each "time strength" line of stdin, each click tuned a
# little differently, as several dice sound.
rattle() {
    local rate=$1 parts=() t vol centre len
    while read -r t vol centre len; do
        parts+=("$(click "$rate" "$centre" "$len" "$vol")" "$t")
    done < <(awk -v b="$2" -v seed="$3" 'BEGIN { srand(seed) }
        { printf "%s %s %.0f %.4f\n", $1, $2, b * (0.7 + rand() * 0.6), 0.008 + rand() * 0.012 }')
    mix 1 "${parts[@]}"
}

# effect FILE EFFECT...: a copy of the file passed through sox effects.
effect() {
    local f src=$1
    shift
    f=$(next)
    sx "$src" "$f" "$@"
    echo "$f"
}

# finish NAME RATE CHANNELS BITS LEN PEAK_DB FILE: converts to the resource's format and length.
finish() {
    local name=$1 rate=$2 ch=$3 bits=$4 len=$5 peak=$6 src=$7
    sx "$src" -r "$rate" -c "$ch" -b "$bits" "$out/$name.wav" \
        norm "$peak" pad 0 "$len" trim 0 "$len" fade t 0 "$len" 0.008
}

# placedice: one die set down on the board.
r=22050
finish placedice $r 1 8 0.11 -2 "$(mix 1 "$(click $r 2600 0.03 1)" 0.004 "$(click $r 1500 0.02 0.45)" 0.018)"

# dice: another player's throw: dice hit the table and bounce to rest.
finish dice $r 1 8 0.76 -3 "$(bounces 0 0.7 5 11 | rattle $r 3400 21)"

# dice2: the own throw: a short shake in the cup (dull), then the dice spill onto the table.
shake=$(effect "$(shakes 0 0.30 18 12 | rattle $r 1300 22)" lowpass 1800 vol 0.8)
spill=$(bounces 0.36 1.2 5 13 | rattle $r 3400 23)
finish dice2 $r 1 16 1.25 -2 "$(mix 1 "$shake" 0 "$spill" 0)"

# unset: a die taken back: a quick upward blip.
r=44100
f=$(next)
# shellcheck disable=SC2046
sx -n -r $r -c 1 $F "$f" synth 0.16 sine 420-1250 $(decay 0.16 2)
finish unset $r 1 16 0.22 -4 "$(mix 1 "$f" 0 "$(click $r 3000 0.01 0.5)" 0)"

# entered: a player joins: a light two-note doorbell, rising.
r=11025
finish entered $r 1 8 0.22 -3 "$(mix 1 "$(chime $r 659.3 0.12)" 0 "$(chime $r 987.8 0.16)" 0.07)"

# gameover: someone else won: two short falling notes.
finish gameover $r 1 8 0.28 -3 "$(mix 1 "$(note $r triangle 523.3 0.13 2)" 0 "$(note $r triangle 392 0.17 2)" 0.11)"

# turnoverbad: the turn ended with nothing: a low, falling buzz.
f=$(next)
sx -n -r $r -c 1 $F "$f" synth 0.25 square 230-105 lowpass 900 fade t 0.005 0.25 0.2 vol 0.5
finish turnoverbad $r 1 8 0.25 -4 "$f"

# pondle: the own turn lost its points: a dull "bwomp".
r=8000
f=$(next)
sx -n -r $r -c 1 $F "$f" synth 0.25 triangle 300-90 lowpass 700 fade q 0.01 0.25 0.16
finish pondle $r 1 8 0.25 -2 "$f"

# turn: the own turn begins (classic): a two-tone chime, the first note left, the second right.
r=11025
hi=$(chime $r 784 0.5)
lo=$(chime $r 622.3 0.45)
left=$(mix 1 "$hi" 0 "$(effect "$lo" vol 0.55)" 0.13)
right=$(mix 1 "$(effect "$hi" vol 0.55)" 0 "$lo" 0.13)
f=$(next)
sx -M "$left" "$right" "$f"
finish turn $r 2 16 0.57 -3 "$f"

# turnnew: the own turn begins (new): a bright rising arpeggio.
r=44100
finish turnnew $r 1 8 0.43 -3 "$(mix 1 "$(chime $r 1046.5 0.2)" 0 "$(chime $r 1318.5 0.2)" 0.07 \
    "$(chime $r 1568 0.3)" 0.14)"

# lastturn: the game is in its last round: a repeated call, the third note higher.
r=22050
finish lastturn $r 1 16 0.72 -2 "$(mix 1 "$(chime $r 880 0.2)" 0 "$(chime $r 880 0.2)" 0.17 \
    "$(chime $r 1174.7 0.4)" 0.34)"

# turnovergood: points banked: a plucked major arpeggio that settles on a ringing chord.
parts=()
t=0
for fr in 523.3 659.3 784 1046.5; do
    parts+=("$(note $r pluck "$fr" 2.2 2 0.7)" "$t" "$(chime $r "$fr" 1.4 0.35)" "$t")
    t=$(calc "$t + 0.11")
done
parts+=("$(chime $r 523.3 2.2 0.5)" 0.5 "$(chime $r 784 2.2 0.4)" 0.5 "$(chime $r 1318.5 2.2 0.3)" 0.5)
finish turnovergood $r 1 16 2.79 -3 "$(mix 1 "${parts[@]}")"

# vindle: all dice alike: a sparkling run over two octaves and a bright chord.
parts=()
t=0
for fr in 523.3 659.3 784 1046.5 1318.5 1568 2093; do
    parts+=("$(chime $r "$fr" 0.35 0.8)" "$t")
    t=$(calc "$t + 0.055")
done
parts+=("$(chime $r 1046.5 0.6)" 0.4 "$(chime $r 1318.5 0.6 0.8)" 0.4 "$(chime $r 1568 0.6 0.7)" 0.4)
finish vindle $r 1 8 1.00 -2 "$(mix 1 "${parts[@]}")"

# winner: the own player won: a short brass fanfare, ta-ta-ta-taaa on a major chord.
final=$(mix 1 "$(brass $r 523.3 0.66)" 0 "$(brass $r 659.3 0.66)" 0 "$(brass $r 784 0.66)" 0)
finish winner $r 1 8 1.06 -2 "$(mix 1 "$(brass $r 392 0.12)" 0 "$(brass $r 392 0.12)" 0.13 \
    "$(brass $r 392 0.12)" 0.26 "$final" 0.39 "$(chime $r 1046.5 0.6 0.5)" 0.39)"

ls -l "$out"
