#!/usr/bin/env bash
# The web build's tests: builds the site (bash scripts/web.sh build), then runs the engine and
# rules tests in WebAssembly under Node and the site's end-to-end tests in headless chromium (the
# site alone, and the site on the real games service).
set -euo pipefail
cd "$(dirname "$0")/.."
# The site's game on the real games service: the desktop's server, the test build's when there
# is one, else one built alone; built first, and brought up to date, so the site's tests never
# play against a server older than the site.
if [ -f build/release/CMakeCache.txt ]; then
  cmake --build --preset release --target zarvik-server -j "${ZARVIK_JOBS:-$(nproc)}" > /dev/null
else
  bash scripts/setup.sh server
  cmake --preset server > /dev/null
  cmake --build --preset server -j "${ZARVIK_JOBS:-$(nproc)}"
fi
# The browser test drives Debian's chromium from Debian's Python with its websocket client.
ZARVIK_WEB_EXTRA_PACKAGES="chromium python3-websocket" bash scripts/web.sh build
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
ctest --preset web
