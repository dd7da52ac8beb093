#!/usr/bin/env bash
# The world's boards and a watched run in the real window, on the real games service: the server
# on a free loopback port, five players' bot runs on it (the day's ranked run and one more), one
# of them named in the settings' letters panel; then, in a window of 360 x 640 and one of 1600 x
# 900, RECORDS (the all-time board), TODAY, a row picked and WATCH (the run plays with its bar),
# FASTER, and LEAVE (back to the records, the player's own run untouched). Screenshots are checked
# against each other and left in WORK (and copied into DOCS when given, for the README).
#   bash tests/e2e/window_service.sh ZARVIK ZARVIK_SERVER WORK [DOCS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zarvik="$1"
server_bin="$2"
work="$3"
docs="${4:-}"
rm -rf "$work"
mkdir -p "$work"

"$server_bin" --port 0 --data-dir "$work/server" --workers 2 > "$work/server.out" 2> "$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q 'listening on' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.out") || { echo "the server did not start"; cat "$work/server.log"; exit 1; }

settle() { printf 'wait-service\n' > "$work/settle.txt"; "$zarvik" --headless --script "$work/settle.txt" --data-dir "$1" --games-service "$url" > /dev/null; }
i=0
for name in SMITH ADA VOSS KANE LIU; do
  i=$((i + 1))
  mkdir -p "$work/p$i"
  "$zarvik" --bot --headless --daily --games 2 --seed $((i * 7)) --data-dir "$work/p$i" --games-service "$url" > /dev/null
  # The name typed on the settings' letters panel.
  { printf 'tap-button settings\ntap-button name\n'
    for ((k = 0; k < ${#name}; k++)); do echo "tap-button key-${name:$k:1}"; done
    printf 'tap-button text-ok\nwait-service\n'; } > "$work/name.txt"
  "$zarvik" --headless --script "$work/name.txt" --data-dir "$work/p$i" --games-service "$url" > /dev/null
  settle "$work/p$i"
done
[ "$(grep -c ' verified' "$work/server.log")" -ge 10 ] || { echo "the runs were not all verified"; cat "$work/server.log"; exit 1; }
cp "$work/p1/SavedGameboard.zvk" "$work/own-save-before.zvk" 2>/dev/null || true
# The rows are picked with a finger by NEXT and PREVIOUS: from the best row, down two and up one.
printf 'tap-button records\nwait-service\nwait 2\ntap-button records-next\ntap-button records-next\ntap-button records-previous\n' > "$work/pick.txt"
picked=$("$zarvik" --headless --script "$work/pick.txt" --data-dir "$work/p1" --games-service "$url" --dump - |
  python3 -c 'import json, sys; print(json.load(sys.stdin)["gamesService"]["board"].get("picked"))')
[ "$picked" = 1 ] || { echo "NEXT, NEXT, PREVIOUS picked row $picked, not 1"; exit 1; }

export SDL_AUDIODRIVER=dummy
# size, then the window points of RECORDS, TODAY, the first row, WATCH, FASTER, LEAVE.
shoot() {
  local size="$1" tag="$2" records="$3" today="$4" row="$5" watch="$6" faster="$7" leave="$8"
  xvfb-run -a -s "-screen 0 1700x1000x24" bash -c "
    set -euo pipefail
    source '$here/open_window.sh'
    click() { xdotool mousemove --window \$win \$1 \$2 click 1; sleep \${3:-0.8}; }
    open_window '$zarvik' --size $size --data-dir '$work/p1' --games-service '$url'
    sleep 1
    import -window \$win '$work/$tag-menu.png'
    click $records 2.5
    import -window \$win '$work/$tag-all-time.png'
    click $today 2.5
    import -window \$win '$work/$tag-today.png'
    click $row
    click $watch 3
    import -window \$win '$work/$tag-watch.png'
    click $faster 2
    import -window \$win '$work/$tag-watch-faster.png'
    click $leave 1
    import -window \$win '$work/$tag-left.png'
    kill \$game
    wait \$game || true
  "
}
# Window points of logical ones, as the game lays a window out (src/frontend/sdl/ScreenLayout.cpp):
# a tall window shows the screen whole; a wide one shows an open panel (its place on the logical
# screen: the menu 16,196 508x688, the records 16,96 508x810) as tall as the window beside the
# game under it (its 712 top rows), and the board in play (the watched run) beside the hand.
points() {  # size, then form:x:y ... (form: menu, records, board)
  python3 - "$@" <<'PY'
import math, sys
w, h = map(float, sys.argv[1].split("x"))
whole = lambda v: math.floor(v + 1e-3)
centred = lambda room, size: max(0.0, math.floor((room - size) * 0.5 + 1e-3))
places = {"menu": (16, 196, 508, 688), "records": (16, 96, 508, 810)}
portrait = min(w / 540, h / 960)
out = []
for arg in sys.argv[2:]:
    form, x, y = arg.split(":")
    x, y = float(x), float(y)
    if form == "board" and w > h and min(w / 1080, h / 712) > portrait * 1.1:
        s = min(w / 1080, h / 712)
        out.append("%d %d" % (centred(w, 1080 * s) + x * s, centred(h, 712 * s) + y * s))
        continue
    if form in places and w > h:
        px, py, pw, ph = places[form]
        under, own = h / 712, h / ph
        room = w * 0.98
        need = 540 * under + pw * own
        if need > room:
            under, own = under * room / need, own * room / need
        if own > portrait * 1.1:
            left, gap, right = whole(540 * under), whole(w * 0.02), whole(pw * own)
            x0 = centred(w, left + gap + right)
            out.append("%d %d" % (x0 + left + gap + (x - px) * own, centred(h, ph * own) + (y - py) * own))
            continue
    pwid, phei = whole(540 * portrait), whole(960 * portrait)
    out.append("%d %d" % (centred(w, pwid) + x * portrait, centred(h, phei) + y * portrait))
print("|".join(out))
PY
}
# RECORDS, TODAY, the first row, WATCH on the panel; FASTER and LEAVE on the watched run's bar.
for size in 360x640 1600x900; do
  IFS='|' read -r records today row watch faster leave < <(points $size menu:270:825 records:426:184 records:270:261 \
    records:160:835 board:333:116 board:465:116)
  shoot $size $([ $size = 360x640 ] && echo small || echo wide) "$records" "$today" "$row" "$watch" "$faster" "$leave"
done

differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
for tag in small wide; do
  shot() { echo "$work/$tag-$1.png"; }
  differs "$(shot menu)" "$(shot all-time)" || { echo "$tag: RECORDS opened nothing"; exit 1; }
  differs "$(shot all-time)" "$(shot today)" || { echo "$tag: TODAY showed the same board"; exit 1; }
  differs "$(shot today)" "$(shot watch)" || { echo "$tag: WATCH played nothing"; exit 1; }
  differs "$(shot watch)" "$(shot watch-faster)" || { echo "$tag: the watched run stood still"; exit 1; }
  differs "$(shot watch-faster)" "$(shot left)" || { echo "$tag: LEAVE did not leave"; exit 1; }
done
# Watching touched nothing of the player's own: his saved game is as it was.
if [ -e "$work/own-save-before.zvk" ]; then
  cmp -s "$work/own-save-before.zvk" "$work/p1/SavedGameboard.zvk" || { echo "watching changed the player's saved game"; exit 1; }
fi
if [ -n "$docs" ]; then
  cp "$work/small-all-time.png" "$docs/records-world.png"
  cp "$work/small-today.png" "$docs/records-today.png"
  cp "$work/small-watch.png" "$docs/watch-360x640.png"
  cp "$work/wide-today.png" "$docs/records-1600x900.png"
  cp "$work/wide-watch.png" "$docs/watch-1600x900.png"
fi
echo "window service: ok"
