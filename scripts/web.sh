#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the web libraries once (into a cache
# outside the clone), builds the site into build/web/site/ and serves it on http://127.0.0.1:8000
# (loopback only; any static web host serves the folder as well).
#   bash scripts/web.sh            build and serve
#   bash scripts/web.sh build      build only (what CI does)
#   ZARVIK_WEB_PORT=N              another port
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
# What the web build needs besides the desktop's: the compiler, the source packages' tools, the
# test library's sources (scripts/web-test.sh adds the browser for its tests).
packages=(emscripten dpkg-dev googletest nlohmann-json3-dev fonts-dejavu-core python3 python3-fonttools ${ZARVIK_WEB_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The site's icons are drawn by the desktop game's own tool (the build for playing has it).
bash scripts/setup.sh play
cmake --preset play > /dev/null
cmake --build build/play --target zarvik_icon zarvik_verify_tool > /dev/null
export ZARVIK_ICON_TOOL="$PWD/build/play/src/frontend/sdl/zarvik_icon"
# The native verifier, which the web build's tests set against the one compiled to WebAssembly.
export ZARVIK_NATIVE_VERIFIER="$PWD/build/play/server/verify/tool/zarvik-verify"
ZARVIK_WEB_PREFIX="$(bash scripts/web-deps.sh)"
export ZARVIK_WEB_PREFIX
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Emscripten compiles through ccache where it is installed, with paths relative to the checkout,
# as the desktop build does (cmake/CompilerCache.cmake): a fresh clone reuses what another compiled.
if [ -z "${EM_COMPILER_WRAPPER:-}" ] && command -v ccache > /dev/null; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi
# Libraries of another recipe or version are found afresh: the old ones' places are in the cache.
fresh=()
if [ "$(cat build/web/zarvik-web-prefix.txt 2>/dev/null || true)" != "$ZARVIK_WEB_PREFIX" ]; then fresh=(--fresh); fi
cmake --preset web "${fresh[@]}" > /dev/null
mkdir -p build/web && echo "$ZARVIK_WEB_PREFIX" > build/web/zarvik-web-prefix.txt
cmake --build --preset web -j "${ZARVIK_JOBS:-$(nproc)}"
echo "The site: $PWD/build/web/site/"
if [ "$mode" = build ]; then exit 0; fi
# python3 from the machine's own Python, whichever is first on PATH: the server needs only the standard library.
exec python3 web/tools/serve.py build/web/site "${ZARVIK_WEB_PORT:-8000}"
