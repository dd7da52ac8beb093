#!/usr/bin/env bash
# The web build's tests: builds the site (bash scripts/web.sh build), then runs the engine and
# rules tests in WebAssembly under Node and the site's end-to-end test in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
# The browser test drives Debian's chromium from Debian's Python with its websocket client.
ZARVIK_WEB_EXTRA_PACKAGES="chromium python3-websocket" bash scripts/web.sh build
# The site's game on the real games service: the desktop's server, built alone.
bash scripts/setup.sh server
cmake --preset server > /dev/null
cmake --build --preset server -j "${ZARVIK_JOBS:-$(nproc)}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
ctest --preset web
