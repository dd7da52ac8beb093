#!/usr/bin/env bash
# The web build's tests: builds the site (bash scripts/web.sh build), then runs the engine and
# rules tests in WebAssembly under Node and the site's end-to-end tests in headless chromium (the
# site alone, and the site on the real games service).
set -euo pipefail
cd "$(dirname "$0")/.."
# The browser test drives Debian's chromium from Debian's Python with its websocket client.
ZARVIK_WEB_EXTRA_PACKAGES="chromium python3-websocket" bash scripts/web.sh build
# The site's game on the real games service: the desktop's server, built alone unless the test
# build has one already.
if [ ! -x build/release/server/zarvik-server ]; then
  bash scripts/setup.sh server
  cmake --preset server > /dev/null
  cmake --build --preset server -j "${ZARVIK_JOBS:-$(nproc)}"
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
ctest --preset web
