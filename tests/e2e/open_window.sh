# Sourced inside xvfb-run by the window tests: `open_window ZARVIK ARGS...` starts the game in a
# window, waits for it, moves it to the screen's corner and sets `game` (its process) and `win`.
#
# On a loaded machine a fresh Xvfb can refuse its first clients for a moment after xvfb-run hands
# over (the game then says "x11 not available" and ends), so the display is asked first and a game
# that ended before its window showed is started again, a few times at most.
open_window() {
  for _ in $(seq 1 50); do
    xdotool getdisplaygeometry > /dev/null 2>&1 && break
    sleep 0.2
  done
  win=""
  for attempt in 1 2 3; do
    SDL_VIDEODRIVER=x11 "$@" &
    game=$!
    for _ in $(seq 1 100); do
      win=$(xdotool search --name Zarvik 2>/dev/null | head -n1 || true)
      [ -n "$win" ] && break
      kill -0 "$game" 2> /dev/null || break
      sleep 0.1
    done
    [ -n "$win" ] && break
    if kill -0 "$game" 2> /dev/null; then
      echo 'no game window'; kill "$game"; exit 1
    fi
    wait "$game" || true
    echo "the game ended before its window showed (attempt $attempt)"
    sleep 1
  done
  [ -n "$win" ] || { echo 'no game window'; exit 1; }
  xdotool windowmove "$win" 0 0
  sleep 1
}
