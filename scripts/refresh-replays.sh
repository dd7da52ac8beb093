#!/usr/bin/env bash
# Re-records the stored replays and rewrites their expected final dumps. Run it when a change
# to the game is meant to change how the recorded games end, and look at the diff it leaves.
#
#   bash scripts/refresh-replays.sh
#
# level1: the bot plays a new game with seed 14 (ZARVIK_REPLAY_SEED=S for another) as a
# returning player, and the recording stops at the prisoner's first turn on level 2.
# deep: the bot continues the saved game of tests/data/saves/stamina-1000-every-enemy.zvk (level 9,
# every kind of enemy: bombers, mine and trap layers, doctors...) with seed 3
# (ZARVIK_DEEP_SEED=S for another) and plays it to its end.
# ZARVIK_BIN=PATH uses that binary as it is (no build).
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${ZARVIK_REPLAY_SEED:-14}"
deep_seed="${ZARVIK_DEEP_SEED:-3}"
deep_save=tests/data/saves/stamina-1000-every-enemy.zvk
out=tests/data/replays

if [[ -n "${ZARVIK_BIN:-}" ]]; then
  zarvik="$ZARVIK_BIN"
else
  cmake --preset release > /dev/null
  cmake --build --preset release -j "${ZARVIK_JOBS:-$(nproc)}" --target zarvik
  zarvik=build/release/app/zarvik
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zarvik" --bot --games 1 --seed "$seed" --until-level 2 --headless --data-dir "$work/data" \
  --record "$work/level1.replay" > /dev/null
"$zarvik" --replay "$work/level1.replay" --check-invariants > "$work/level1.expected.json"
if ! grep -q '^  "level": 2,' "$work/level1.expected.json"; then
  echo "refresh-replays: with seed $seed the bot no longer finishes level 1; pick another seed:" >&2
  echo "  ZARVIK_REPLAY_SEED=S bash scripts/refresh-replays.sh" >&2
  exit 1
fi

# A returning player's data directory with the deep game saved in it: the bot's start continues it.
mkdir -p "$work/deep"
printf 'Intro=1\nSavedGame=1\nTutorialDone=1\n' > "$work/deep/prefs.txt"
cp "$deep_save" "$work/deep/SavedGameboard.zvk"
"$zarvik" --bot --games 1 --seed "$deep_seed" --headless --data-dir "$work/deep" --record "$work/deep.replay" > /dev/null
"$zarvik" --replay "$work/deep.replay" --check-invariants > "$work/deep.expected.json"
if ! grep -q '^  "level": \(9\|1[0-9]\),' "$work/deep.expected.json"; then
  echo "refresh-replays: the deep game did not continue on level 9 or later: is $deep_save still read?" >&2
  exit 1
fi

mkdir -p "$out"
for name in level1 deep; do
  mv "$work/$name.replay" "$out/$name.replay"
  mv "$work/$name.expected.json" "$out/$name.expected.json"
  echo "refresh-replays: $out/$name.replay ($(wc -l < "$out/$name.replay") lines) and its expected dump rewritten"
done
# A change that makes the stored games play differently makes every player's recording play
# differently too: the games service must not replay them under the new rules.
echo "refresh-replays: if the recorded games now play differently, this is a change of the rules: bump"
echo "  kRulesVersion in src/core/RulesVersion.h (the games service replays a run only under its own rules)"

