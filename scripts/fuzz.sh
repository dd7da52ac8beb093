#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) on its seed corpus.
# Crashes are saved as fuzz/artifacts/<target>-crash-*; turn each into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
if ! command -v clang++-14 > /dev/null || [ ! -d /usr/lib/llvm-14/lib/clang ]; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang-14 libfuzzer-14-dev
fi
dpkg-query -W -f='${Status}' libfuzzer-14-dev 2>/dev/null | grep -q "install ok installed" || {
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq libfuzzer-14-dev
}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVIK_FUZZ=ON -DZARVIK_BUILD_TESTS=OFF -DZARVIK_BUILD_BENCH=OFF > /dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_saved_board fuzz_prefs fuzz_script
mkdir -p fuzz/artifacts
for t in saved_board prefs script; do
  work=$(mktemp -d)
  cp fuzz/corpus/$t/* "$work"/
  build/fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -max_len=8192 -artifact_prefix=fuzz/artifacts/$t- "$work"
  rm -rf "$work"
done
