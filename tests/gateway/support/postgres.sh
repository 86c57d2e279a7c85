#!/usr/bin/env bash
# A throw-away PostgreSQL server for the gateway's tests and benchmarks.
#   postgres.sh start DIR [--port N] [--fast]   make a cluster in DIR, start it, print its connection address
#   postgres.sh stop DIR                        stop it at once and remove DIR
# The server listens on a socket in DIR, and on 127.0.0.1:N as well with
# --port. --fast turns disk syncs off: for tests, never for figures.
# PostgreSQL refuses to run as root, so under root the cluster belongs to the
# postgres user (DIR's parent folders must let that user through).
set -euo pipefail
command=${1:?start or stop}
dir=${2:?folder}
shift 2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

case $command in
start)
  port=5432 listen="''" fast=""
  while [ $# -gt 0 ]; do
    case $1 in
      --port) port=$2 listen=127.0.0.1; shift 2 ;;
      --fast) fast="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"; shift ;;
      *) echo "postgres.sh: unknown option $1" >&2; exit 2 ;;
    esac
  done
  "$0" stop "$dir"  # what an interrupted run left behind
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-k $dir -p $port -c listen_addresses=$listen -c max_connections=300 $fast" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  if [ "$listen" = 127.0.0.1 ]; then
    echo "postgresql://postgres@127.0.0.1:$port/postgres"
  else
    echo "postgresql://postgres@/postgres?host=$dir&port=$port"
  fi
  ;;
stop)
  if [ -d "$dir/data" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  ;;
*)
  echo "postgres.sh: start or stop, not $command" >&2
  exit 2
  ;;
esac
