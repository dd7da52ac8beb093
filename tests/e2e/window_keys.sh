#!/usr/bin/env bash
# The real game in a window under Xvfb played from the keyboard, then in a wide window with the
# mouse: the mouse resting on an enemy names it under the board, Tab and Enter press START, an arrow and Enter walk (the game saves at the next turn cycle,
# which only a move brings), Esc pauses and Esc goes on, the pause panel's QUIT closes the window.
# Then at 1600 x 900 the board and the hand lie side by side, and a drag on the board, mapped
# through that layout, walks.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zarvik="$1"
work="$2"
rm -rf "$work"
seed=11
fresh() { rm -rf "$work/$1"; mkdir -p "$work/$1"; printf 'Intro=1\nTutorialDone=1\nGestureLearned=1\n' > "$work/$1/prefs.txt"; }
fresh data
fresh probe-data

# The prisoner's first cell for this seed and a free cell beside him (the same seed builds the
# same first level in a window).
printf 'start\nwait 60\nuntil-player-turn\n' > "$work/probe.txt"
"$zarvik" --headless --seed $seed --data-dir "$work/probe-data" --script "$work/probe.txt" --dump "$work/probe.json" > /dev/null
read -r px py dx dy key ex ey < <(python3 - "$work/probe.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
p = next(o for o in d["objects"] if o["kind"] == "player")
e = next(o for o in d["objects"] if o["tag"] == "_Enemy")
blocked = {(o["x"], o["y"]) for o in d["objects"] if o["tag"] in ("_Wall", "_Enemy", "_Allied", "_Mine", "_Trap")}
for dx, dy, key in ((1, 0, "Right"), (-1, 0, "Left"), (0, 1, "Up"), (0, -1, "Down")):
    c = (p["x"] + dx, p["y"] + dy)
    if 0 <= c[0] <= 9 and 0 <= c[1] <= 9 and c not in blocked:
        print(p["x"], p["y"], dx, dy, key, e["x"], e["y"]); break
PY
)

export SDL_AUDIODRIVER=dummy
# QUIT ends the game normally, so a sanitizer build checks for leaks at its exit: the system's
# own libraries' are not the game's.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
xvfb-run -a -s "-screen 0 640x1024x24" bash -c "
  set -euo pipefail
  source '$here/open_window.sh'
  open_window '$zarvik' --seed $seed --data-dir '$work/data'
  keys() { for k in \"\$@\"; do xdotool key --window \$win \$k; sleep 0.25; done; }
  xdotool mousemove --window \$win 270 20   # the pointer rests on the stats bar, over nothing
  keys Tab Return
  sleep 2.5
  import -window root '$work/resting.png'
  # The mouse resting on an enemy names it under the board.
  xdotool mousemove --window \$win $(python3 -c "print(int(270 + ($ex - 4.5) * 54))") $(python3 -c "print(int(480 - ($ey - 3.6) * 54))")
  sleep 1
  import -window root '$work/hover.png'
  xdotool mousemove --window \$win 270 20
  sleep 0.5
  keys $key Return
  sleep 4
  import -window root '$work/walked.png'
  keys Escape
  sleep 1.2
  import -window root '$work/paused.png'
  keys Escape
  sleep 1.2
  import -window root '$work/again.png'
  keys Escape
  sleep 1.2
  xdotool mousemove --window \$win 415 735 click 1   # the pause panel's QUIT
  for _ in \$(seq 1 30); do kill -0 \$game 2>/dev/null || break; sleep 0.1; done
  if kill -0 \$game 2>/dev/null; then echo 'QUIT left the window open'; kill \$game; exit 1; fi
  wait \$game
"
grep -qx 'SavedGame=1' "$work/data/prefs.txt" || { echo "the keyboard walk did not happen (no save):"; cat "$work/data/prefs.txt"; exit 1; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
convert "$work/resting.png" -crop 540x58+0+710 +repage "$work/strip-resting.png"
convert "$work/hover.png" -crop 540x58+0+710 +repage "$work/strip-hover.png"
differs "$work/strip-resting.png" "$work/strip-hover.png" || { echo "the mouse over an enemy named nothing"; exit 1; }
differs "$work/walked.png" "$work/paused.png" || { echo "Esc did not pause"; exit 1; }
differs "$work/paused.png" "$work/again.png" || { echo "Esc again did not go on with the game"; exit 1; }

# A wide window: the layout's numbers as the game computes them (two columns, 712 logical rows).
fresh wide
read -r scale x0 < <(python3 -c "s=min(1600/1080, 900/712); print(s, int((1600-1080*s)/2+1e-3))")
wx() { python3 -c "print(int($x0 + (270 + ($1 - 4.5) * 54) * $scale))"; }
wy() { python3 -c "print(int((480 - ($1 - 3.6) * 54) * $scale))"; }
read -r mx my < <(python3 -c "
import math
u, o = 900 / 712, 900 / 688
left, gap = math.floor(540 * u + 1e-3), math.floor(1600 * 0.02 + 1e-3)
x0 = math.floor((1600 - (left + gap + math.floor(508 * o + 1e-3))) / 2 + 1e-3)
print(int(x0 + left + gap + (160 - 16) * o), int((485 - 196) * o))")
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "
  set -euo pipefail
  source '$here/open_window.sh'
  open_window '$zarvik' --seed $seed --data-dir '$work/wide' --size 1600x900
  # START, on the menu: a column as tall as the window beside the game (the menu's panel at 16, 196,
  # 508 x 688 on the logical screen), START's middle at (160, 485).
  xdotool mousemove --window \$win $mx $my click 1
  sleep 2.5
  import -window \$win '$work/wide.png'
  xdotool mousemove --window \$win $(wx $px) $(wy $py) mousedown 1
  sleep 0.2
  xdotool mousemove --window \$win $(wx $((px + dx))) $(wy $((py + dy)))
  sleep 0.2
  xdotool mouseup 1
  sleep 4
  kill \$game
  wait \$game || true
"
grep -qx 'SavedGame=1' "$work/wide/prefs.txt" || { echo "the drag in the wide window did not walk (no save):"; cat "$work/wide/prefs.txt"; exit 1; }
# The hand's column, right of the board's: not empty.
convert "$work/wide.png" -crop 500x300+1000+300 +repage "$work/wide-hand.png"
[ "$(convert "$work/wide-hand.png" -format %k info:)" -gt 4 ] || { echo "nothing beside the board in the wide window"; exit 1; }
echo "window keys: ok"
