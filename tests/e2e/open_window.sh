# Sourced inside xvfb-run by the window tests: `open_window ZARVIK ARGS...` starts the game in a
# window, waits for it, moves it to the screen's corner and sets `game` (its process) and `win`.
open_window() {
  SDL_VIDEODRIVER=x11 "$@" &
  game=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name Zarvik 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo 'no game window'; kill "$game"; exit 1; }
  xdotool windowmove "$win" 0 0
  sleep 1
}
