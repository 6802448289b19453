#!/bin/sh
# Installs a .deb on a fresh Debian bookworm root (made with mmdebstrap, as root), starts the server
# and a solo game from the installed copy under Xvfb, photographs it, and shows where the settings
# went, for a player and for root.
#   dist/fresh-install-check.sh build/vindle_3.0.7_amd64.deb [SHOT-FOLDER]
set -e
deb=$1
shots=${2:-/tmp/vindle-shots}
root=/tmp/vindle-fresh
rm -rf "$root"
mkdir -p "$shots"
mmdebstrap --variant=apt --mode=root bookworm "$root" \
  "deb http://deb.debian.org/debian bookworm main" \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://security.debian.org/debian-security bookworm-security main"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
chroot "$root" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y ./tmp/$(basename "$deb")"
chroot "$root" sh -c 'vindle-server --help; echo "vindle-server --help: exit $?"'
# Tools for the screenshot only, after the package's own install.
chroot "$root" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils imagemagick xdotool >/dev/null'
chroot "$root" useradd -m player
cat >"$root/tmp/play.sh" <<'EOS'
#!/bin/sh
# As the player: a solo game from the installed copy, photographed, then Exit (F4).
set -e
cd "$HOME"
Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
sleep 2
export DISPLAY=:7
vindle >/tmp/vindle.log 2>&1 &
sleep 6
import -window root /tmp/vindle-start.png
xdotool mousemove 679 254 click 1   # "Play Solo Game" in the lobby download window
sleep 1
xdotool mousemove 410 160 click 1   # "OK" on the scoring-changes notice
sleep 1
xdotool mousemove 88 56 click 1     # "Start Game"
sleep 2
xdotool mousemove 329 324 click 1   # "Start Game" in the game-start window
sleep 4
import -window root /tmp/vindle-game.png
xdotool key F4                      # Exit
sleep 2
kill $xvfb
echo "program folder:"; ls /usr/bin | grep -E 'quoblobby|vindletally' || echo "  nothing written beside /usr/bin/vindle"
echo "data folder:"; ls -l "$HOME/.local/share/Vindle"
EOS
chmod +x "$root/tmp/play.sh"
chroot "$root" su - player -c /tmp/play.sh
cp "$root/tmp/vindle-start.png" "$root/tmp/vindle-game.png" "$shots/"
# Root's copy: the same rule, nothing beside the program.
cat >"$root/tmp/root.sh" <<'EOS'
#!/bin/sh
# As root: a hosted game; "OK" on the scoring-changes notice saves the settings; then Exit.
Xvfb :8 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
export DISPLAY=:8 HOME=/root
vindle Root 127.0.0.1 true >/tmp/vindle-root.log 2>&1 &
sleep 6
xdotool mousemove 410 160 click 1
sleep 1
xdotool key F4
sleep 2
kill $xvfb
EOS
chmod +x "$root/tmp/root.sh"
chroot "$root" /tmp/root.sh
echo "as root, program folder:"; ls "$root/usr/bin" | grep -E 'quoblobby|vindletally' || echo "  nothing written beside /usr/bin/vindle"
echo "as root, data folder:"; ls "$root/root/.local/share/Vindle"
umount "$root/proc"
rm -rf "$root"
