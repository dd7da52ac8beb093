#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the games service's tests and benchmarks (Debian's
# postgresql; the package's own cluster is never used):
#   bash scripts/pg-cluster.sh start DIR   makes a cluster in DIR (a new or empty folder) on a free
#                                          loopback port, starts it and prints its address
#   bash scripts/pg-cluster.sh stop DIR    stops it and removes DIR
# As root the cluster runs as the postgres user; it takes connections from 127.0.0.1 only, as
# the user zarvik without a password (a test cluster, gone when stopped).
set -euo pipefail
cmd="${1:-}"
dir="${2:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: scripts/pg-cluster.sh start|stop DIR" >&2
  exit 2
fi
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [ -z "$bin" ]; then
  echo "pg-cluster: PostgreSQL is not installed (bash scripts/setup.sh installs it)" >&2
  exit 1
fi
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi
case "$cmd" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
    chmod 700 "$dir"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -U zarvik -A trust -E UTF8 --no-sync > "$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    for attempt in 1 2 3 4 5; do
      port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
      if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
          -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start > /dev/null; then
        "${as[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U zarvik zarvik
        echo "postgresql://zarvik@127.0.0.1:$port/zarvik"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
  stop)
    if [ -d "$dir/data" ]; then "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop > /dev/null || true; fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: scripts/pg-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
