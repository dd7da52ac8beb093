#!/usr/bin/env bash
# The soak: the bot plays GAMES whole games with every invariant checked each frame, in the
# sanitizer build, split over the machine's cores (one seed per process). It fails on any
# invariant breach (the game's status 4), any sanitizer report, or any other failure.
#
#   bash scripts/soak.sh GAMES [SEED]
#
# SEED (default 1) seeds the first process, SEED+1 the next, and so on; a failing process is
# named with its seed and its command, which plays it again exactly.
# Environment: ZARVIK_SOAK_PRESET=release soaks the release build instead (the long soak),
# ZARVIK_SOAK_JOBS=N runs N processes (default: the number of cores), ZARVIK_SOAK_GAME_FRAMES=N
# abandons a game the bot has not ended after N frames (default 36000, ten minutes of play: a
# game the bot plays well is over in far less, and a stuck one would hold the soak up),
# ZARVIK_BIN=PATH soaks that binary as it is (no build).
set -euo pipefail
cd "$(dirname "$0")/.."

games="${1:-}"
first_seed="${2:-1}"
if ! [[ "$games" =~ ^[1-9][0-9]*$ ]] || ! [[ "$first_seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/soak.sh GAMES [SEED]  (GAMES a positive number of games)" >&2
  exit 2
fi
preset="${ZARVIK_SOAK_PRESET:-sanitize}"
jobs="${ZARVIK_SOAK_JOBS:-$(nproc)}"
game_frames="${ZARVIK_SOAK_GAME_FRAMES:-36000}"
(( jobs > games )) && jobs=$games

if [[ -n "${ZARVIK_BIN:-}" ]]; then
  zarvik="$ZARVIK_BIN"
  preset="$zarvik"
else
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "${ZARVIK_JOBS:-$(nproc)}" --target zarvik
  zarvik="build/$preset/app/zarvik"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$(date +%s)
pids=()
for ((i = 0; i < jobs; i++)); do
  n=$(( games / jobs + (i < games % jobs ? 1 : 0) ))
  seed=$(( first_seed + i ))
  args=(--bot --games "$n" --seed "$seed" --headless --check-invariants --game-frames "$game_frames")
  echo "${args[*]}" > "$work/$i.args"
  "$zarvik" "${args[@]}" --data-dir "$work/data-$i" > "$work/$i.out" 2> "$work/$i.err" &
  pids+=($!)
done

failed=0
played=0
for ((i = 0; i < jobs; i++)); do
  status=0
  wait "${pids[$i]}" || status=$?
  why=""
  if (( status == 4 )); then
    why="invariants broken"
  elif (( status != 0 )); then
    why="exit status $status"
  fi
  if grep -qE "runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: UndefinedBehaviorSanitizer" "$work/$i.err"; then
    why="${why:+$why, }sanitizer report"
  fi
  g=$(grep -oE '"games": [0-9]+' "$work/$i.out" | grep -oE '[0-9]+$' || echo 0)
  t=$(grep -oE '"timeouts": [0-9]+' "$work/$i.out" | grep -oE '[0-9]+$' || echo 0)
  played=$(( played + g ))
  if [[ -n "$why" ]]; then
    failed=1
    echo "soak: FAILED ($why) after $g games: $zarvik $(cat "$work/$i.args")" >&2
    # A breach repeats every frame it lasts: the first lines say what broke, the count how much.
    head -n 40 "$work/$i.err" | cut -c 1-400 >&2
    lines=$(wc -l < "$work/$i.err")
    (( lines > 40 )) && echo "soak: ... $(( lines - 40 )) more lines" >&2
  else
    echo "soak: seed $(( first_seed + i )): $g games, $t abandoned, no breach"
  fi
done
echo "soak: $played of $games games in $(( $(date +%s) - start )) s on $jobs processes ($preset)"
exit "$failed"
