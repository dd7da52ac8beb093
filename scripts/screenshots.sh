#!/usr/bin/env bash
# Renders the README's screenshots into docs/ (offscreen, no window needed):
#   bash scripts/screenshots.sh [path/to/zarvik]
set -euo pipefail
cd "$(dirname "$0")/.."
zarvik="${1:-build/release/app/zarvik}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A returning player who has walked before (no gesture hint) unless a shot asks for a newcomer.
fresh() { rm -rf "$work/data"; mkdir -p "$work/data"; printf "Intro=1\nTutorialDone=1\n${1-GestureLearned=1\n}" > "$work/data/prefs.txt"; }
seed=11
shot() { fresh; "$zarvik" --seed $seed --data-dir "$work/data" "$@" > /dev/null; }

shot --screenshot docs/menu.png --frames 40
printf 'start\nwait 60\nuntil-player-turn\nwait 30\n' > "$work/level.txt"
shot --screenshot docs/level.png --script "$work/level.txt"
# The settings panel opened from the menu's SETTINGS button (world points of the buttons' centres).
printf 'wait 40\ntap-button settings\nwait 5\n' > "$work/settings.txt"
shot --screenshot docs/settings.png --script "$work/settings.txt"
# A board in high contrast, switched on in the panel before the game starts.
# (HIGH CONTRAST is the second button of the settings' second row.)
printf 'wait 40\ntap-button settings\nwait 5\ntap 6.5 5.66\nwait 5\ntap-button close-settings\nwait 5\n' > "$work/contrast.txt"
cat "$work/level.txt" >> "$work/contrast.txt"
shot --screenshot docs/contrast.png --script "$work/contrast.txt"
fresh
"$zarvik" --seed $seed --data-dir "$work/data" --scene LastScene --screenshot docs/ending.png --frames 200 > /dev/null

# The history panel over the menu, on a few past runs (three of them daily: their seeds are their days' seeds).
fresh
printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
  282848216645 2026-12-01 2 35 'closed in' 11 \
  874418259388 2026-12-02 3 60 'killed by a knife enemy' 11 \
  928465761770 2026-12-04 1 10 'out of stamina' 11 \
  14923685392124320195 2026-12-05 4 95 'killed by a rifle enemy' 10 \
  584781940640 2026-12-07 3 70 'killed by a bomb' 0 \
  515710375935 2026-12-09 5 140 'killed by a shotgun enemy' 12 \
  275634625908 2026-12-12 2 25 'closed in' 10 \
  2344941969977362037 2026-12-14 6 180 'killed by a gun enemy' 0 \
  176668030011 2026-12-16 4 110 'out of stamina' 1 \
  517992915839 2026-12-18 7 230 'killed by a rifle enemy' 3 \
  12676541181996909684 2026-12-20 5 150 'killed by a knife enemy' 6 \
  115004584808 2026-12-21 10 320 'escaped' 9 > "$work/data/history.txt"
printf 'tap-button history\nwait 10\n' > "$work/history.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/history.png --script "$work/history.txt" > /dev/null
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-history.png --script "$work/history.txt" --size 1600x900 > /dev/null

# A hand with cards, a game-over panel, the threat preview and the mis-tap question: scripts grown
# from the dump of each run.
python3 - "$zarvik" "$work" $seed <<'PY'
import json, os, shutil, subprocess, sys
zarvik, work, seed = sys.argv[1], sys.argv[2], sys.argv[3]
def run(script, extra=(), prefs="Intro=1\nTutorialDone=1\n", save=None):
    data = os.path.join(work, "data")
    subprocess.run(["rm", "-rf", data]); os.makedirs(data)
    open(os.path.join(data, "prefs.txt"), "w").write(prefs + "GestureLearned=1\n")
    if save is not None: open(os.path.join(data, "SavedGameboard.zvk"), "wb").write(save)
    open(os.path.join(work, "s.txt"), "w").write(script)
    subprocess.run([zarvik, "--headless", "--seed", seed, "--data-dir", data, "--script", os.path.join(work, "s.txt"),
                    "--dump", os.path.join(work, "d.json")] + list(extra), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.load(open(os.path.join(work, "d.json")))
def me(d): return next((o["x"], o["y"]) for o in d["objects"] if o["kind"] == "player")
def free(d, c):
    if not (0 <= c[0] <= 9 and 0 <= c[1] <= 9): return False
    return not any((o["x"], o["y"]) == c and o["tag"] in ("_Wall", "_Enemy", "_Allied", "_Mine", "_Trap") for o in d["objects"])
def targets(d, p):
    out = []
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c = p
        for _ in range(9):
            c = (c[0] + dx, c[1] + dy)
            if not free(d, c): break
            out.append(c)
    return out
def swipe(a, b): return f"swipe {a[0]} {a[1]} {b[0]} {b[1]}\nuntil-player-turn\nwait 90\n"
script = "start\nwait 60\nuntil-player-turn\n"
d = run(script)
# Cards: walk onto pickups until two are in the hand.
for _ in range(12):
    if sum(1 for c in d["hand"] if c) >= 2: break
    p = me(d)
    cards = [(o["x"], o["y"]) for o in d["objects"] if o["tag"] == "_Card"]
    ts = targets(d, p)
    pick = [t for t in ts if t in cards]
    goal = pick[0] if pick else min(ts, key=lambda t: min([abs(t[0]-c[0]) + abs(t[1]-c[1]) for c in cards] or [0]))
    script += swipe(p, goal); d = run(script)
script += "tap-slot 0\nwait 60\n"
hand = script
run(script, ["--screenshot", "docs/hand.png"])
# The same picture under its own name: the selected card's line under the board tells its reach
# and its cost.
shutil.copyfile("docs/hand.png", "docs/card.png")
# The game over: walk at the enemies until the run ends.
for turn in range(120):
    d = run(script)
    if d["screen"] == "gameOver": break
    p = me(d)
    enemies = [(o["x"], o["y"]) for o in d["objects"] if o["tag"] == "_Enemy"]
    ts = targets(d, p) or [p]
    goal = min(ts, key=lambda t: min([abs(t[0]-e[0]) + abs(t[1]-e[1]) for e in enemies] or [0]) + 0.01 * turn * (t[0] % 3))
    if d["actionCard"] is not None and all(c is not None for c in d["hand"]): script += swipe(p, goal)
    elif d["actionCard"] is not None: script += "tap-slot 5\nwait 60\n"
    else: script += swipe(p, goal)
script += "wait 150\n"
run(script, ["--screenshot", "docs/gameover.png"])
run(script, ["--screenshot", "docs/wide-gameover.png", "--size", "1600x900"])
# MENU after it: no run to continue, so the stats bar shows a new run's values, not the dead run's.
# (The last move's wait for a next turn that never comes is a plain wait here, so the lines after it run.)
over = script[:script.rindex("until-player-turn\n")] + "wait 300\n" + script[script.rindex("until-player-turn\n") + 18:]
run(over + "tap-button main-menu\nwait 60\n", ["--screenshot", "docs/menu-after-gameover.png"])
start = "start\nwait 60\nuntil-player-turn\n"
# The threat preview: the prisoner's finger held on a walk, the enemies' next moves marked.
d = run(start)
p = me(d)
t = next(c for c in ((p[0], p[1] + 1), (p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] - 1)) if free(d, c))
run(start + f"hold {p[0]} {p[1]} {t[0]} {t[1]}\nwait 10\n", ["--screenshot", "docs/threat.png"])
# The mis-tap guard asking: a continued game with 2 stamina left, and a walk that would spend them.
saved = open("tests/data/saves/start-level1.zvk", "rb").read()
# level 1, stamina 100, lifes 3, points 0: the saved board's four numbers, with the stamina made 2
numbers = bytes([1, 0, 0, 0, 100, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0])
at = saved.index(numbers)
low = saved[:at + 4] + bytes([2, 0, 0, 0]) + saved[at + 8:]
continued = dict(prefs="Intro=1\nSavedGame=1\nTutorialDone=1\n", save=low)
d = run(start, **continued)
p = me(d)
step = next((dx, dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            if free(d, (p[0] + dx, p[1] + dy)) and free(d, (p[0] + 2 * dx, p[1] + 2 * dy)))
run(start + f"swipe {p[0]} {p[1]} {p[0] + 2 * step[0]} {p[1] + 2 * step[1]}\nwait 5\n", ["--screenshot", "docs/mistap.png"],
    **continued)

# What the board says as it is played: a blow's label where it lands, and the enemies' next turns
# shown between aims (the guard who struck is beside him: its stab is marked on his cell).
script = start
d = run(script)
for turn in range(60):
    p = me(d)
    enemies = [(o["x"], o["y"]) for o in d["objects"] if o["tag"] == "_Enemy"]
    goal = min(targets(d, p) or [p], key=lambda t: min([abs(t[0]-e[0]) + abs(t[1]-e[1]) for e in enemies] or [0]))
    walk = f"swipe {p[0]} {p[1]} {goal[0]} {goal[1]}\n"
    after = run(script + walk + "until-player-turn\n")
    if after["lifes"] < d["lifes"]:
        hit = next(w for w in range(5, 400, 5) if run(script + walk + f"wait {w}\n")["lifes"] < d["lifes"])
        run(script + walk + f"wait {hit + 15}\n", ["--screenshot", "docs/labels.png"])
        run(script + walk + "until-player-turn\nwait 130\n", ["--screenshot", "docs/danger.png"])
        break
    script += walk + "until-player-turn\n"
    d = after
# A slide that the first cell stops: the prisoner bumps and the board says what stands there.
def wall(d, c): return any((o["x"], o["y"]) == c and o["tag"] == "_Wall" for o in d["objects"])
d = run(start)
p = me(d)
t, step = next((t, s) for t in [p] + targets(d, p) for s in ((1, 0), (-1, 0), (0, 1), (0, -1))
               if wall(d, (t[0] + s[0], t[1] + s[1])))
to = start + (swipe(p, t) if t != p else "")
run(to + f"swipe {t[0]} {t[1]} {t[0] + 2 * step[0]} {t[1] + 2 * step[1]}\nwait 6\n", ["--screenshot", "docs/bump.png"])
# A gun: its aim marks the rest of its reach, and a shot at an empty cell says it missed.
d = run(hand)
guns = [i for i, c in enumerate(d["hand"]) if c and c["subject"] in ("gun", "shotgun", "rifle")]
if guns:
    pick = hand + f"tap-slot {guns[0]}\nwait 60\n"
    d = run(pick)
    p = me(d)
    way = next(s for s in ((1, 0), (-1, 0), (0, 1), (0, -1))
               if all(free(d, (p[0] + k * s[0], p[1] + k * s[1])) and not any(
                   (o["x"], o["y"]) == (p[0] + k * s[0], p[1] + k * s[1]) for o in d["objects"]) for k in (1, 2)))
    one = (p[0] + way[0], p[1] + way[1])
    run(pick + f"hold {p[0]} {p[1]} {one[0]} {one[1]}\nwait 5\n", ["--screenshot", "docs/aim-reach.png"])
    run(pick + f"swipe {p[0]} {p[1]} {one[0]} {one[1]}\nwait 12\n", ["--screenshot", "docs/missed.png"])
# The cards' numbers on their badges at a phone's size and in a wide window.
run(hand, ["--screenshot", "docs/hand-360x640.png", "--size", "360x640"])
run(hand, ["--screenshot", "docs/hand-1600x900.png", "--size", "1600x900"])
PY

# Teaching: the gesture hint for a newcomer, a long press on an enemy, the tutorial's banners.
fresh ""
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/gesture.png --script "$work/level.txt" > /dev/null
fresh
printf 'start\nwait 60\nuntil-player-turn\nlong-press 6 6\nhold 6 6\nwait 5\n' > "$work/press.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/longpress.png --script "$work/press.txt" > /dev/null
rm -rf "$work/data"; mkdir -p "$work/data"; printf 'Intro=1\n' > "$work/data/prefs.txt"
printf 'start\nwait 90\n' > "$work/tut0.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/tutorial.png --script "$work/tut0.txt" > /dev/null
rm -rf "$work/data"; mkdir -p "$work/data"; printf 'Intro=1\nLargeText=1\n' > "$work/data/prefs.txt"
printf 'start\nwait 200\nuntil-player-turn\nswipe 2 4 2 3\nuntil-player-turn\nswipe 2 3 2 2\nuntil-player-turn\nwait 120\ntap-slot 0\nwait 60\n' > "$work/tut3.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/tutorial-large.png --script "$work/tut3.txt" > /dev/null
# The same banner at a phone's 360 x 640, where it wraps to four lines, SKIP beside them.
rm -rf "$work/data"; mkdir -p "$work/data"; printf 'Intro=1\nLargeText=1\n' > "$work/data/prefs.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/tutorial-large-360x640.png --script "$work/tut3.txt" --size 360x640 > /dev/null

# The menu on a computer: the pause panel (with the window's QUIT), and the records panel.
printf 'start\nwait 60\nuntil-player-turn\nwait 5\nkey esc\nwait 130\n' > "$work/pause.txt"
shot --screenshot docs/pause.png --script "$work/pause.txt"
fresh
printf 'Knifer=37\nKiller=64\nGunner=12\nBomber=50\nMiner=3\nBrainwash=8\nBestScore=230\nBestLevel=7\n' >> "$work/data/prefs.txt"
printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
  874418259388 2026-12-02 3 60 'killed by a guard with a knife' 11 \
  515710375935 2026-12-09 5 140 'killed by a guard with a shotgun' 12 \
  517992915839 2026-12-18 7 230 'killed by a guard with a rifle' 3 \
  12676541181996909684 2026-12-20 5 150 'out of stamina' 6 > "$work/data/history.txt"
printf 'wait 40\ntap-button records\nwait 5\n' > "$work/records.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/records.png --script "$work/records.txt" > /dev/null
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-records.png --script "$work/records.txt" --size 1600x900 > /dev/null

# Every panel in a wide 1600 x 900 window: a column as tall as the window beside the game under it.
shot --screenshot docs/wide-menu.png --frames 40 --size 1600x900
shot --screenshot docs/wide-pause.png --script "$work/pause.txt" --size 1600x900
printf 'start\nwait 60\nuntil-player-turn\ntap-button tips\nwait 40\n' > "$work/tips.txt"
shot --screenshot docs/wide-tips.png --script "$work/tips.txt" --size 1600x900
shot --screenshot docs/wide-settings.png --script "$work/settings.txt" --size 1600x900
# The question, asked over a saved run (a game played one turn cycle, then launched again).
fresh
printf 'wait 40\ntap-button new-game\nwait 10\n' > "$work/question.txt"
cp tests/data/saves/start-level1.zvk "$work/data/SavedGameboard.zvk"
printf 'SavedGame=1\n' >> "$work/data/prefs.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-question.png --script "$work/question.txt" --size 1600x900 > /dev/null

# Large text at a phone's 360 x 640: the tips (their lines stop above the foot that holds CLOSE)
# and a notice (a saved run that could not be read), each inside its box.
fresh 'GestureLearned=1\nLargeText=1\n'
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/tips-large-360x640.png --script "$work/tips.txt" --size 360x640 > /dev/null
fresh 'GestureLearned=1\nLargeText=1\nSavedGame=1\n'
printf 'not a saved game' > "$work/data/SavedGameboard.zvk"
printf 'start\nwait 60\nuntil-player-turn\n' > "$work/notice.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/notice-large-360x640.png --script "$work/notice.txt" --size 360x640 > /dev/null
# A first launch's intro, and in a wide window its night beside its story; the ending's alike.
rm -rf "$work/data"; mkdir -p "$work/data"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/intro.png --frames 10 > /dev/null
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-intro.png --frames 10 --size 1600x900 > /dev/null
fresh
"$zarvik" --seed $seed --data-dir "$work/data" --scene LastScene --screenshot docs/wide-ending.png --frames 200 --size 1600x900 > /dev/null
# The tutorial's question in a wide window, over the board; a notice there, under the board's column.
rm -rf "$work/data"; mkdir -p "$work/data"; printf 'Intro=1\n' > "$work/data/prefs.txt"
printf 'start\nwait 200\nuntil-player-turn\nswipe 2 4 2 3\nuntil-player-turn\nwait 10\ntap-button skip-tutorial\nwait 20\n' > "$work/skip.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-tutorial-question.png --script "$work/skip.txt" --size 1600x900 > /dev/null
fresh 'GestureLearned=1\nSavedGame=1\n'
printf 'not a saved game' > "$work/data/SavedGameboard.zvk"
"$zarvik" --seed $seed --data-dir "$work/data" --screenshot docs/wide-notice.png --script "$work/notice.txt" --size 1600x900 > /dev/null
# The tips scrolled to their end: the lines inside the frame, the stats bar whole above it.
printf 'start\nwait 60\nuntil-player-turn\ntap-button tips\nwait 40\nhold 5 0 5 9\nwait 5\nrelease\nwait 5\nhold 5 0 5 9\nwait 5\nrelease\nwait 5\n' > "$work/tips-end.txt"
shot --screenshot docs/tips-scrolled.png --script "$work/tips-end.txt"

# With a games service configured (a loopback port nothing listens on: the panels need no answer),
# the settings' row of the name and LINK A DEVICE, and the letters panel with a name being typed.
nowhere="http://127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
fresh
printf 'tap-button settings\nwait 5\n' > "$work/online-settings.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --games-service "$nowhere" --screenshot docs/settings-online.png --script "$work/online-settings.txt" > /dev/null
printf 'tap-button settings\ntap-button name\ntap-button key-S\ntap-button key-M\ntap-button key-I\nwait 5\n' > "$work/letters.txt"
"$zarvik" --seed $seed --data-dir "$work/data" --games-service "$nowhere" --screenshot docs/letters.png --script "$work/letters.txt" > /dev/null

# The game at a phone's 360 x 640 and in a wide 1600 x 900 window.
shot --screenshot docs/size-360x640.png --script "$work/level.txt" --size 360x640
shot --screenshot docs/size-1600x900.png --script "$work/level.txt" --size 1600x900

echo "docs/: $(ls docs)"
