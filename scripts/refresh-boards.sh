#!/usr/bin/env bash
# Rewrites the stored boards (tests/data/boards/seed-S.txt: levels 1 to 12 as the player first
# sees them, in the test boards' legend) from the game as it now builds them. Run it when a
# change to the game is meant to change the generated levels, and look at the diff it leaves.
#
#   bash scripts/refresh-boards.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release > /dev/null
cmake --build --preset release -j "${ZARVIK_JOBS:-$(nproc)}" --target test_board
ZARVIK_REFRESH_BOARDS=1 build/release/tests/board/test_board --gtest_filter='Seeds/GoldenBoards.*' > /dev/null
git status --short tests/data/boards || true
echo "refresh-boards: tests/data/boards rewritten"
# New levels are new rules: recordings of the old ones must not be replayed under them.
echo "refresh-boards: if the levels changed, bump kRulesVersion in src/core/RulesVersion.h"
