#!/usr/bin/env bash
# The window's costs on one core: starts the real game in a window under Xvfb (dummy audio, a
# returning player's prefs, so it rests in the menu), and prints
#   - the time from launch to the first frame shown (the game says so on standard error with --verbose),
#   - the CPU use of one core while the menu idles for 10 s (from /proc/PID/stat),
#   - the resident memory at the end (VmRSS).
#   bash bench/window_bench.sh [path/to/zarvik] [core]
# ZARVIK_RENDER=software|opengl picks SDL's renderer (SDL_RENDER_DRIVER) for a comparison.
set -euo pipefail
zarvik="$(realpath "${1:-build/release/app/zarvik}")"
core="${2:-0}"
[ -x "$zarvik" ] || { echo "no game at $zarvik" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
printf 'Intro=1\nTutorialDone=1\n' > "$work/data/prefs.txt"
[ -n "${ZARVIK_RENDER:-}" ] && export SDL_RENDER_DRIVER="$ZARVIK_RENDER"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
xvfb-run -a -s "-screen 0 640x1024x24" python3 - "$zarvik" "$core" "$work/data" <<'PY'
import os, subprocess, sys, threading, time
zarvik, core, data = sys.argv[1], sys.argv[2], sys.argv[3]
idle_seconds, settle_seconds = 10.0, 2.0
hz = os.sysconf("SC_CLK_TCK")

first = {}
launched = time.monotonic()
game = subprocess.Popen(["taskset", "-c", core, zarvik, "--seed", "11", "--data-dir", data, "--verbose"],
                        stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
def read_log():
    for line in game.stderr:
        if "first frame shown" in line and "at" not in first:
            first["at"] = time.monotonic()
            first["line"] = line.strip()
threading.Thread(target=read_log, daemon=True).start()

def cpu_ticks():  # user + system time of the game, in clock ticks
    fields = open(f"/proc/{game.pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
def rss_kb():
    for line in open(f"/proc/{game.pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0

try:
    deadline = launched + 10
    while "at" not in first and time.monotonic() < deadline and game.poll() is None:
        time.sleep(0.005)
    if "at" not in first:
        sys.exit("the game showed no first frame (is it built with SDL, and does --verbose log it?)")
    time.sleep(settle_seconds)  # the menu's entrance is over: now it idles
    t0, c0 = time.monotonic(), cpu_ticks()
    time.sleep(idle_seconds)
    t1, c1 = time.monotonic(), cpu_ticks()
    rss = rss_kb()
finally:
    game.terminate()
    game.wait(5)
print(f"launch to first frame: {(first['at'] - launched) * 1000:.0f} ms ({first['line']})")
print(f"idle menu CPU: {100.0 * (c1 - c0) / hz / (t1 - t0):.1f}% of one core over {t1 - t0:.0f} s")
print(f"resident memory: {rss / 1024:.1f} MB")
PY
