#!/usr/bin/env bash
# Starts the real game in a window under Xvfb and works the menu's second row with the mouse:
# SETTINGS (switches high contrast on and closes), HISTORY (opens over the menu and closes), then
# DAILY (a game starts). Checks from screenshots that each panel shows and goes, and from the
# preference file that the setting was stored. First, a first launch: a click on the intro's story,
# where HISTORY lies under the picture, opens nothing, and the intro's CLOSE brings the menu.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zarvik="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data" "$work/first"
printf 'Intro=1\nTutorialDone=1\n' > "$work/data/prefs.txt"
# One past run, so the history panel has something to show.
printf '11\t2026-12-01\t2\t35\tclosed in\t4\n' > "$work/data/history.txt"

export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 640x1024x24" bash -c "
  set -euo pipefail
  source '$here/open_window.sh'
  click() { xdotool mousemove --window \$win \$1 \$2 click 1; sleep \${3:-0.6}; }
  open_window '$zarvik' --seed 11 --data-dir '$work/first'
  click 270 610                       # the intro's story, over HISTORY
  import -window root '$work/intro-clicked.png'
  click 270 860                       # the intro's CLOSE
  import -window root '$work/first-menu.png'
  kill \$game
  wait \$game || true
  open_window '$zarvik' --seed 11 --data-dir '$work/data'
  import -window root '$work/menu.png'
  click 415 610                       # SETTINGS
  import -window root '$work/settings.png'
  click 378 369                       # HIGH CONTRAST (the second of the settings' second row)
  import -window root '$work/contrast-on.png'
  click 270 665                       # CLOSE, under the settings
  import -window root '$work/menu-again.png'
  click 270 610                       # HISTORY
  import -window root '$work/history.png'
  click 270 909                       # CLOSE
  click 125 610 2.5                   # DAILY
  import -window root '$work/daily.png'
  kill \$game
  wait \$game || true
"

differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
same() { ! differs "$1" "$2"; }
shot() { echo "$work/$1.png"; }
grep -qx 'Intro=1' "$work/first/prefs.txt" || { echo "the intro's CLOSE did not close it after a click on its story"; exit 1; }
differs "$(shot intro-clicked)" "$(shot first-menu)" || { echo "the intro stayed over the menu"; exit 1; }
[ ! -e "$work/first/SavedGameboard.zvk" ] || { echo "a game was played under the intro"; exit 1; }
differs "$(shot menu)" "$(shot settings)" || { echo "SETTINGS opened nothing"; exit 1; }
differs "$(shot settings)" "$(shot contrast-on)" || { echo "the HIGH CONTRAST button did not change its label"; exit 1; }
grep -qx 'HighContrast=1' "$work/data/prefs.txt" || { echo "HighContrast=1 was not stored:"; cat "$work/data/prefs.txt"; exit 1; }
# Closed again, the menu is back (in the high-contrast look now, so only the panel's going is checked).
differs "$(shot contrast-on)" "$(shot menu-again)" || { echo "CLOSE left the settings panel open"; exit 1; }
differs "$(shot menu-again)" "$(shot history)" || { echo "HISTORY opened nothing"; exit 1; }
differs "$(shot menu-again)" "$(shot daily)" || { echo "DAILY started no game"; exit 1; }
same "$(shot history)" "$(shot daily)" && { echo "the history panel stayed open"; exit 1; }
echo "window panels: ok"
