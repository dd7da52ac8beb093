#!/usr/bin/env bash
# Sets everything up and runs every test: installs what is missing, builds, runs ctest.
# `scripts/test.sh sanitize` runs the same tests built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/setup.sh
bash scripts/build.sh "$preset"
# The games service's tests run on both its engines: without a PostgreSQL cluster named in
# ZARVIK_TEST_POSTGRES, a throwaway one of the tests' own on a spare loopback port (the
# package's own cluster is never used), stopped however the tests end.
if [ -z "${ZARVIK_TEST_POSTGRES:-}" ]; then
  pgdir="$(mktemp -d /tmp/zarvik-test-pg.XXXXXX)"  # where the postgres user can reach it
  trap 'bash scripts/pg-cluster.sh stop "$pgdir"' EXIT
  ZARVIK_TEST_POSTGRES="$(bash scripts/pg-cluster.sh start "$pgdir")"
  export ZARVIK_TEST_POSTGRES
fi
ctest --preset "$preset" -j "${ZARVIK_JOBS:-$(nproc)}"
