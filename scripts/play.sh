#!/usr/bin/env bash
# Sets everything up and plays: installs what is missing, builds, starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exec build/release/app/zarvik "$@"
