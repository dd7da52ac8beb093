#!/usr/bin/env bash
# Sets everything up and plays: installs what playing needs, builds the game alone (preset
# `play`, build tree build/play: no tests, no benchmarks), starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset play > /dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/app/zarvik "$@"
