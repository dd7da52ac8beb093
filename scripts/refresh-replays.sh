#!/usr/bin/env bash
# Re-records the stored replays and rewrites their expected final dumps. Run it when a change
# to the game is meant to change how the recorded games end, and look at the diff it leaves.
#
#   bash scripts/refresh-replays.sh
#
# level1: the bot plays a new game with seed 14 (ZARVIK_REPLAY_SEED=S for another) as a
# returning player, and the recording stops at the prisoner's first turn on level 2.
# ZARVIK_BIN=PATH uses that binary as it is (no build).
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${ZARVIK_REPLAY_SEED:-14}"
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
mkdir -p "$out"
mv "$work/level1.replay" "$out/level1.replay"
mv "$work/level1.expected.json" "$out/level1.expected.json"
echo "refresh-replays: $out/level1.replay ($(wc -l < "$out/level1.replay") lines) and its expected dump rewritten"
