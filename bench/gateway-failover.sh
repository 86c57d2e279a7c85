#!/usr/bin/env bash
# The deployment of gateway/README.md on loopback (nginx with TLS in front of
# two gateway instances sharing one PostgreSQL) under a steady save load; part
# way through one instance is killed with kill -9, then started again. Passes
# only when every acknowledged save is in the store, every answer held the
# attempt it acknowledged, and no save failed twice in a row (so no learner
# saw an error for longer than one retry). Outside the test command: it runs
# for about 40 s. BUILD_DIR chooses the build (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
source "$root/bench/gateway-cluster.sh"

postgres_start
database=$(fresh_database voxwell)
instance_start 0 "$database"
instance_start 1 "$database"
nginx_start

"$load" --url "$cluster_url" --label failover --seconds 30 --learners 16 --devices 2 --rate 400 \
  >"$cluster_dir/load.txt" 2>&1 &
load_pid=$!
sleep 10
kill -9 "${instance_pids[0]}"
wait "${instance_pids[0]}" 2>/dev/null || true
echo "killed instance 0 (kill -9) under load"
sleep 3
instance_start 0 "$database" "${instance_ports[0]}"
echo "started instance 0 again on port ${instance_ports[0]}"
status=0
wait "$load_pid" || status=$?
echo "load generator exit status $status"
cat "$cluster_dir/load.txt"
served_after=$(awk '/listening on/ { n++ } n >= 2 && /save_progress/ { c++ } END { print c + 0 }' \
  "$cluster_dir/instance-0.log")
echo "saves served by instance 0 after its restart: $served_after"
echo "requests nginx sent on to the other instance: $(grep -c 'while reading response header from upstream\|connect() failed' \
  "$cluster_dir/nginx/error.log" || true)"
[ "$served_after" -gt 0 ] || { echo "the restarted instance served nothing" >&2; status=1; }
[ "$status" -eq 0 ] && echo "failover: no acknowledged save lost, no learner saw an error past one retry"
exit "$status"
