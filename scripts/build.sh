#!/usr/bin/env bash
# Configures and builds one preset (release by default, or sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "${ZARVIK_JOBS:-$(nproc)}"
