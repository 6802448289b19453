#!/usr/bin/env python3
"""Plays a whole solo game without looking: reads only what Vindle says (its speech log) and answers
with keys, as a blind player would. Prints every spoken line with the keys pressed in answer.

    bench/play_by_ear.py build/vindle [--target-steps 10] [--log spoken.txt] [--shot end.png]

Needs Xvfb, openbox and xdotool; with speech-dispatcher and a sound server running, the lines are spoken
too. The program runs from a scratch folder with speech on and the question boxes off, so that
nothing but the keys below steers it: Return (the solo button), Alt+S and Return (start), Down
(lower the target), Alt+1..6, Alt+T, Alt+E.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import queue

WORDS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6}


def parse_dice(text):
    """'die 2 six, die 3 five' -> {2: 6, 3: 5}"""
    return {int(n): WORDS[w] for n, w in re.findall(r"die (\d) (\w+)", text)}


def choose(dice):
    """The dice to keep from a throw and their rough worth: all 1s and 5s, every face thrown three
    or more times, or a straight."""
    faces = sorted(dice.values())
    if len(faces) >= 5 and (set(range(1, 6)) <= set(faces) or set(range(2, 7)) <= set(faces)):
        return sorted(dice), 1500
    keep, worth = [], 0
    for face in range(1, 7):
        dice_of_face = [n for n, f in dice.items() if f == face]
        count = len(dice_of_face)
        if count >= 3:
            base = 1000 if face == 1 else face * 100
            worth += base * (2 ** (count - 3))
            keep += dice_of_face
        elif face in (1, 5):
            worth += count * (100 if face == 1 else 50)
            keep += dice_of_face
    return sorted(keep), worth


class Player:
    def __init__(self, program, display, env, log):
        self.display = display
        self.env = env
        self.log = log
        self.lines = queue.Queue()
        self.proc = subprocess.Popen([program], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env,
                                     text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            line = line.rstrip("\n")
            if line.startswith("vindle.speech: "):
                self.lines.put(line[len("vindle.speech: "):])

    def keys(self, *names):
        for name in names:
            self.log(f"    [keys] {name}")
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env, check=False)
            time.sleep(0.35)

    def hear(self, timeout=60):
        line = self.lines.get(timeout=timeout)
        self.log(f"  \"{line}\"")
        return line


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--target-steps", type=int, default=10, help="Down presses in the start window")
    ap.add_argument("--log", default=None)
    ap.add_argument("--shot", default=None)
    ap.add_argument("--display", default=":79")
    args = ap.parse_args()

    out = open(args.log, "w") if args.log else None

    def log(text):
        print(text, flush=True)
        if out:
            out.write(text + "\n")
            out.flush()

    scratch = tempfile.mkdtemp(prefix="vindle-by-ear-")
    program = os.path.join(scratch, "vindle")
    shutil.copy(args.program, program)
    with open(os.path.join(scratch, "quoblobby.ini"), "w") as f:
        f.write("[Vindle]\nSpeakEvents=true\nEndturnalert=false\nChanges=1\n")
    env = dict(os.environ, DISPLAY=args.display, QT_LOGGING_RULES="vindle.speech.info=true",
               XDG_DATA_HOME=os.path.join(scratch, "data"))
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1024x768x24"], stderr=subprocess.DEVNULL)
    time.sleep(1)
    # A window manager gives the focus to each new window, as on a desktop.
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    player = Player(program, args.display, env, log)
    try:
        time.sleep(3)
        # The lobby window offers the solo game on its default button.
        player.keys("Return")
        own_total = 0
        so_far = 0
        started = False
        while True:
            line = player.hear(timeout=90)
            if line.startswith("You are Connected") and not started:
                time.sleep(1)
                player.keys("alt+s")
                time.sleep(1)
                player.keys(*(["Down"] * args.target_steps), "Return")
                started = True
            elif line.startswith("Your turn:") or line.startswith("You threw:"):
                if line.startswith("Your turn:"):
                    so_far = 0
                m = re.search(r"(\d+) so far", line)
                if m:
                    so_far = int(m.group(1))
                dice = parse_dice(line)
                keep, worth = choose(dice)
                time.sleep(0.8)
                if not keep:
                    player.keys("alt+e")  # nothing scores: the turn is lost either way
                    continue
                player.keys(*[f"alt+{n}" for n in keep])
                turn = so_far + worth
                left = len(dice) - len(keep)
                if left == 0:
                    left = 5  # hot dice
                first_ok = own_total > 0 or turn >= 350
                bank = first_ok and (turn >= 600 or left <= 2)
                player.keys("alt+e" if bank else "alt+t")
            elif line.startswith("You banked"):
                own_total = int(re.search(r"total is (\d+)", line).group(1))
            elif "won the game" in line or "Vindled" in line:
                time.sleep(2)
                player.keys("alt+r")
                player.hear(timeout=10)
                if args.shot:
                    subprocess.run(["import", "-window", "root", args.shot], env=env)
                break
    finally:
        player.proc.terminate()
        player.proc.wait(timeout=10)
        wm.terminate()
        xvfb.terminate()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
