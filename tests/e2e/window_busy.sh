#!/usr/bin/env bash
# Two windows on one data directory: the second says "another Zarvik is using DIR" in a window
# of its own (and on standard error), leaves the directory alone and exits 1 once the player has
# read it; the first plays on.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zarvik="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data"
printf 'Intro=1\nTutorialDone=1\n' > "$work/data/prefs.txt"

export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 640x1024x24" bash -c "
  set -euo pipefail
  source '$here/open_window.sh'
  open_window '$zarvik' --data-dir '$work/data'
  ls -l --time-style=full-iso '$work/data' > '$work/before.txt'
  SDL_VIDEODRIVER=x11 '$zarvik' --data-dir '$work/data' 2> '$work/second.err' &
  second=\$!
  box=''
  for _ in \$(seq 1 100); do
    box=\$(xdotool search --name Zarvik 2>/dev/null | grep -vx \"\$win\" | head -n1 || true)
    [ -n \"\$box\" ] && break
    sleep 0.1
  done
  [ -n \"\$box\" ] || { echo 'the second game showed nothing'; kill \$second \$game; exit 1; }
  sleep 0.5
  import -window \"\$box\" '$work/box.png'
  kill -0 \$second || { echo 'the second game did not wait for its message to be read'; exit 1; }
  xdotool mousemove --window \"\$box\" 240 100 click 1
  status=0
  wait \$second || status=\$?
  echo \$status > '$work/second.status'
  kill -0 \$game || { echo 'the first game stopped'; exit 1; }
  ls -l --time-style=full-iso '$work/data' > '$work/after.txt'
  kill \$game
  wait \$game || true
"
[ "$(cat "$work/second.status")" = 1 ] || { echo "the second game exited $(cat "$work/second.status"), not 1"; exit 1; }
grep -q "another Zarvik is using $work/data" "$work/second.err" || { echo "no message on standard error"; cat "$work/second.err"; exit 1; }
cmp -s "$work/before.txt" "$work/after.txt" || { echo "the second game touched the data directory"; diff "$work/before.txt" "$work/after.txt"; exit 1; }
[ "$(convert "$work/box.png" -format %k info:)" -gt 2 ] || { echo "the message window is blank"; exit 1; }
echo "window busy: ok"
