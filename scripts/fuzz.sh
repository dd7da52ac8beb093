#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) on its seed corpus.
# A crash fails the run; its input is saved as fuzz/artifacts/<target>-crash-* (replay it with
# `build/fuzz/fuzz/fuzz_<target> FILE`); turn each into a regression test.
# Environment: ZARVIK_FUZZ_BUILD=DIR builds there (default build/fuzz), ZARVIK_FUZZ_ARTIFACTS=DIR
# keeps the crashing inputs there (default fuzz/artifacts), ZARVIK_JOBS=N builds with N jobs,
# ZARVIK_FUZZ_JOBS=N runs N targets at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]  (each target's running time, a positive number)" >&2
  exit 2
fi
build="${ZARVIK_FUZZ_BUILD:-build/fuzz}"
artifacts="${ZARVIK_FUZZ_ARTIFACTS:-fuzz/artifacts}"
# clang and libFuzzer come with the project's setup (the test command installs them too).
bash scripts/setup.sh
# The libraries under test are instrumented too: without coverage from them the fuzzer is blind
# to which inputs reach new code in the reader and keeps only what is new in the harness. Undefined
# behaviour stops the input as a crash does (as in the sanitizer build): left to recover, it was
# printed and the run passed.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" -DZARVIK_FUZZ=ON -DZARVIK_WERROR=ON -DZARVIK_BUILD_TESTS=OFF -DZARVIK_BUILD_BENCH=OFF -DZARVIK_WITH_SDL=OFF > /dev/null
cmake --build "$build" -j "${ZARVIK_JOBS:-$(nproc)}" --target fuzz_saved_board fuzz_prefs fuzz_script fuzz_replay fuzz_claim
mkdir -p "$artifacts"
# The targets run side by side, as many at once as there are cores (ZARVIK_FUZZ_JOBS=N to choose):
# each still gets its SECONDS on a core of its own.
jobs="${ZARVIK_FUZZ_JOBS:-$(nproc)}"
targets=(saved_board prefs script replay claim)
declare -A work=() pid=()
run_target() {  # target workdir: the fuzzer's status is the function's
  "$build"/fuzz/fuzz_$1 -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$1-" "$2" > "$2.log" 2>&1
}
report() {  # target status
  local t=$1 status=$2 log="${work[$1]}.log"
  if (( status != 0 )); then
    failed+=("$t")
    echo "fuzz: $t FAILED (status $status); the last of its log:" >&2
    tail -n 60 "$log" >&2
  else
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 || true)
    echo "fuzz: $t: ${seconds} s, $runs inputs, ${cov:-cov: ?}, no crash"
  fi
  rm -rf "${work[$t]}" "$log"
}
finish() {  # target: waits for its fuzzer and reports it
  local status=0
  wait "${pid[$1]}" || status=$?
  report "$1" "$status"
}
failed=()
started=()
for t in "${targets[@]}"; do
  # Wait for the oldest running target while every core is busy.
  while (( ${#started[@]} >= jobs )); do
    finish "${started[0]}"
    started=("${started[@]:1}")
  done
  work[$t]=$(mktemp -d)
  cp fuzz/corpus/$t/* "${work[$t]}"/
  run_target "$t" "${work[$t]}" &
  pid[$t]=$!
  started+=("$t")
done
for t in "${started[@]}"; do finish "$t"; done
if (( ${#failed[@]} > 0 )); then
  echo "fuzz: crashes in ${failed[*]}; inputs in $artifacts/" >&2
  exit 1
fi
