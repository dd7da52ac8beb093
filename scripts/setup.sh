#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing):
#   bash scripts/setup.sh play   what building and playing the game needs
#   bash scripts/setup.sh server what building the games service needs (no window)
#   bash scripts/setup.sh        all that, and what the tests, benchmarks, screenshots and fuzzing need
#                                (PostgreSQL among them, for the service's tests on its second engine)
set -euo pipefail
base=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libcli11-dev)
play=(
  "${base[@]}"
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  libcurl4-openssl-dev zlib1g-dev
)
# The games service (zarvik-server): Beast, its two storage engines, digests and gzip.
server=(
  libboost1.81-dev libsqlite3-dev libpq-dev libssl-dev zlib1g-dev
)
develop=(
  postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime libmono-system-runtime-serialization4.0-cil
  xvfb xdotool imagemagick
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  ccache
)
case "${1:-all}" in
  play) packages=("${play[@]}") ;;
  server) packages=("${base[@]}" "${server[@]}") ;;
  all) packages=("${play[@]}" "${server[@]}" "${develop[@]}") ;;
  *) echo "usage: scripts/setup.sh [play|server]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
