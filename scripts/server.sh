#!/usr/bin/env bash
# Sets up and runs the games service: installs what building it needs and is missing, builds
# zarvik-server alone (preset `server`, build tree build/server), and runs it on 127.0.0.1:8080
# with an SQLite file in a data directory of its own ($XDG_DATA_HOME/zarvik-server, else
# ~/.local/share/zarvik-server). Options go to the server (`--port N`, `--data-dir DIR`, `--help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh server
cmake --preset server > /dev/null
cmake --build --preset server -j "${ZARVIK_JOBS:-$(nproc)}"
exec build/server/server/zarvik-server "$@"
