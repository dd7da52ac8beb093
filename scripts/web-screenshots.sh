#!/usr/bin/env bash
# The README's screenshots of the game on a phone (docs/web-*.png): the browser test's own
# pictures of a 390 x 844 phone at 3 device pixels a CSS pixel, halved. Needs the site built
# (bash scripts/web.sh build).
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
/usr/bin/python3 tests/web/site_test.py build/web/site tests/data/saves/midgame-slots-1-3-null.zvk "$shots"
for pair in menu:menu board:level import-refused:settings landscape-board:landscape storage-full:storage-full; do
  convert "$shots/phone-${pair%%:*}.png" -resize 50% -strip "docs/web-${pair##*:}.png"
done
