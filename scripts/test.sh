#!/usr/bin/env bash
# Sets everything up and runs every test: installs what is missing, builds, runs ctest.
# `scripts/test.sh sanitize` runs the same tests built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/setup.sh
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "${ZARVIK_JOBS:-$(nproc)}"
