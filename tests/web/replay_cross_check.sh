#!/usr/bin/env bash
# A recording replays alike in the browser's WebAssembly and natively: the bot's ranked runs
# recorded under Node are verified by the native verifier, and runs recorded natively are
# verified under Node. Each side records a run played in one launch and one over three launches
# (its saved game carried from launch to launch, byte for byte); a verifier accepts a claim only
# when its own replay ends the run with the claimed score, level and frames.
#
#   bash tests/web/replay_cross_check.sh NODE WASM_VERIFY_JS NATIVE_VERIFY WORKDIR
set -euo pipefail
node="$1" wasm="$2" native="$3" work="$4"
rm -rf "$work"
mkdir -p "$work"
cd "$work"  # the verifiers' scratch directories, and the claims
web() { "$node" --no-experimental-fetch "$wasm" "$@"; }

failed=0
check() {  # who-recorded claim verifier...
  local from=$1 claim=$2
  shift 2
  if "$@" --check "$claim" > "$claim.verdict"; then
    echo "replay cross-check: recorded $from, verified by the other build: $(grep -E '^(score|level|frames|turn-cycles) ' "$claim.verdict" | tr '\n' ' ')"
  else
    echo "replay cross-check: FAILED: a run recorded $from does not verify in the other build:" >&2
    cat "$claim.verdict" >&2
    failed=1
  fi
}

# Seeds whose bot games reach past level 1; the chains are closed mid-level and launched again.
web --bot 5 --claim web-one.claim
web --bot 8 --claim web-chain.claim --launches 2500,2000
"$native" --bot 7 --claim native-one.claim
"$native" --bot 8 --claim native-chain.claim --launches 2500,2000
check "under Node" web-one.claim "$native"
check "under Node" web-chain.claim "$native"
check natively native-one.claim web
check natively native-chain.claim web

# The same seed and the same launches make the same game in both: the bot saw the same boards.
strip() { grep -av '^clock ' "$1"; }
if ! cmp -s <(strip web-chain.claim) <(strip native-chain.claim); then
  echo "replay cross-check: FAILED: the bot's game on seed 8 plays differently under Node and natively" >&2
  failed=1
fi
exit $failed
