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
# 360 x 640: the portrait screen at two thirds. 1600 x 900: the panels' portrait at 0.9375,
# centred; the watched board in the wide layout, its bar over its stats bar's buttons.
shoot 360x640 small "180 550" "284 123" "180 174" "107 557" "222 77" "310 77"
shoot 1600x900 wide "800 773" "946 172" "800 245" "697 783" "537 146" "710 146"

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
