#!/usr/bin/env bash
# The account gateway's save figures, side by side in one run and under the
# same load (16 learners with 2 devices each, every save durable before it is
# answered): one instance on a SQLite file, one instance on PostgreSQL, and
# nginx with TLS in front of two instances sharing PostgreSQL. Each is run at
# a steady 1,000 saves per second, then as fast as answers come; every run
# must lose no attempt. The load generator runs on the same machine. Outside
# the test command: it runs for about three minutes. BUILD_DIR chooses the
# build (default build/); GATEWAY_SECONDS the length of each run (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
seconds=${GATEWAY_SECONDS:-20}
source "$root/bench/gateway-cluster.sh"

results="$cluster_dir/figures.txt"
status=0
measure() {  # LABEL ARGUMENTS...
  local label=$1
  shift
  for rate in 1000 0; do
    "$load" --label "$label@$rate" --seconds "$seconds" --learners 16 --devices 2 --rate "$rate" "$@" |
      tee -a "$results" || status=1
  done
}

measure sqlite
postgres_start
measure postgresql --db "$(fresh_database single)"
database=$(fresh_database shared)
instance_start 0 "$database"
instance_start 1 "$database"
nginx_start
measure nginx+2 --url "$cluster_url"

echo
echo "Saves per second and latency (ms), same load, $(nproc) cores shared with the load generator:"
printf '  %-26s %10s %8s %8s %8s %8s  %s\n' "store, paced (saves/s)" "saves/s" "p50" "p99" "retried" "failed" "attempts"
awk '/^FIGURES/ {
  split($2, run, "@"); pace = run[2] == 0 ? "as fast as answered" : run[2]
  printf "  %-26s %10.1f %8.2f %8.2f %8d %8d  %s\n", run[1] ", " pace, $3, $4, $5, $6, $7, ($8 == "none-lost" ? "none lost" : "LOST")
}' "$results"
exit "$status"
