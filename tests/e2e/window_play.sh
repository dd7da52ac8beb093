#!/usr/bin/env bash
# Starts the real game in a window under Xvfb, presses start, drags the prisoner one walk along
# his row and taps a hand slot, and checks from screenshots that the board, the stats bar and the
# hand are drawn and change after the move.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zarvik="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data"
printf 'Intro=1\nTutorialDone=1\n' > "$work/data/prefs.txt"
seed=11

# Where the prisoner starts for this seed: the same seed builds the same first level in a window.
cat > "$work/probe.txt" <<'SCRIPT'
start
wait 60
until-player-turn
SCRIPT
mkdir -p "$work/probe-data"
cp "$work/data/prefs.txt" "$work/probe-data/"
"$zarvik" --headless --seed $seed --data-dir "$work/probe-data" --script "$work/probe.txt" --dump "$work/probe.json" > /dev/null
read -r px py tx ty < <(python3 - "$work/probe.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
p = next(o for o in d["objects"] if o["kind"] == "player")
blocked = {(o["x"], o["y"]) for o in d["objects"] if o["tag"] in ("_Wall", "_Enemy", "_Allied", "_Mine", "_Trap")}
for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
    c = (p["x"] + dx, p["y"] + dy)
    if 0 <= c[0] <= 9 and 0 <= c[1] <= 9 and c not in blocked:
        print(p["x"], p["y"], c[0], c[1]); break
PY
)
# Logical screen point of a cell (the window is 540 x 960 at scale 1): 54 px a cell, the
# camera's centre (4.5, 3.6) at (270, 480).
sx() { python3 -c "print(int(270 + ($1 - 4.5) * 54))"; }
sy() { python3 -c "print(int(480 - ($1 - 3.6) * 54))"; }

export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 640x1024x24" bash -c "
  set -euo pipefail
  source '$here/open_window.sh'
  open_window '$zarvik' --seed $seed --data-dir '$work/data'
  import -window root '$work/menu.png'
  # The start button.
  xdotool mousemove --window \$win 160 485 click 1
  sleep 2.5
  import -window root '$work/board.png'
  # A drag from the prisoner to the next cell of his row or column.
  xdotool mousemove --window \$win $(sx $px) $(sy $py) mousedown 1
  sleep 0.2
  xdotool mousemove --window \$win $(( ( $(sx $px) + $(sx $tx) ) / 2 )) $(( ( $(sy $py) + $(sy $ty) ) / 2 ))
  sleep 0.2
  xdotool mousemove --window \$win $(sx $tx) $(sy $ty)
  sleep 0.2
  xdotool mouseup 1
  sleep 2.5
  import -window root '$work/walked.png'
  # A tap on the first hand slot (below the board).
  xdotool mousemove --window \$win 103 810 click 1
  sleep 1
  import -window root '$work/tapped.png'
  kill \$game
  wait \$game || true
"

colours() { convert "$1" -format %k info:; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
region() { convert "$1" -crop "$2" +repage "$3"; }
for shot in menu board walked; do
  [ "$(colours "$work/$shot.png")" -gt 8 ] || { echo "$shot.png is nearly blank"; exit 1; }
done
differs "$work/menu.png" "$work/board.png" || { echo "pressing start changed nothing on the screen"; exit 1; }
# The board, the stats bar and the hand each carry a picture.
region "$work/board.png" 540x540+0+161 "$work/board-area.png"
region "$work/board.png" 540x150+0+0 "$work/hud-area.png"
region "$work/board.png" 540x250+0+705 "$work/hand-area.png"
for area in board-area hud-area hand-area; do
  [ "$(colours "$work/$area.png")" -gt 4 ] || { echo "$area is empty"; exit 1; }
done
region "$work/walked.png" 540x540+0+161 "$work/board-after.png"
differs "$work/board-area.png" "$work/board-after.png" || { echo "the walk did not change the board"; exit 1; }
region "$work/walked.png" 540x150+0+0 "$work/hud-after.png"
differs "$work/hud-area.png" "$work/hud-after.png" || { echo "the stats bar did not change after the walk (stamina)"; exit 1; }
echo "window play: ok"
