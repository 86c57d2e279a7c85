# Sourced by the gateway's bench scripts: runs the account gateway on loopback
# the way gateway/README.md lays a deployment out (PostgreSQL, gateway
# instances, nginx in front from deploy/gateway/nginx.conf), and takes it all
# down on exit. Expects $root and $build to be set.

gateway="$build/gateway/voxwell-gateway"
load="$build/bench/gateway_load"
postgres_script="$root/tests/gateway/support/postgres.sh"
[ -x "$gateway" ] && [ -x "$load" ] || { echo "build voxwell-gateway and gateway_load in $build first" >&2; exit 2; }
command -v nginx >/dev/null || "$root/scripts/install-deps.sh" nginx postgresql-15

# Under /tmp itself, so the postgres user can reach the database folder.
cluster_dir=$(mktemp -d /tmp/voxwell-cluster-XXXXXX)
chmod 755 "$cluster_dir"
instance_pids=()
instance_ports=()
nginx_started=0

cluster_stop() {
  [ "$nginx_started" = 1 ] && nginx -p "$cluster_dir/nginx" -c "$cluster_dir/nginx/nginx.conf" -s stop 2>/dev/null
  for pid in "${instance_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${instance_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  "$postgres_script" stop "$cluster_dir/postgres"
  rm -rf "$cluster_dir"
}
trap cluster_stop EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# postgres_start: one server with disk syncs on, as in production; sets postgres_url.
postgres_start() {
  local admin
  admin=$("$postgres_script" start "$cluster_dir/postgres" --port "$(free_port)")
  postgres_url=${admin%/postgres}
}

# fresh_database NAME: prints the address of a new, empty database.
fresh_database() {
  psql -q "$postgres_url/postgres" -c "CREATE DATABASE $1" >/dev/null
  echo "$postgres_url/$1"
}

# instance_start INDEX DATABASE [PORT]: starts (or restarts on its old port) one instance.
instance_start() {
  local index=$1 database=$2 port=${3:-0} log="$cluster_dir/instance-$1.log" before
  before=$(grep -ac 'listening on' "$log" 2>/dev/null || true)
  "$gateway" --db "$database" --listen "127.0.0.1:$port" --firebase-project demo-bench --firebase-emulator \
    --trusted-proxy 127.0.0.1 >>"$log" 2>&1 &
  instance_pids[$index]=$!
  for _ in $(seq 100); do
    if [ "$(grep -ac 'listening on' "$log" 2>/dev/null || true)" -gt "${before:-0}" ]; then
      instance_ports[$index]=$(grep -a 'listening on' "$log" | tail -n 1 | sed 's/.*://')
      return 0
    fi
    sleep 0.1
  done
  echo "instance $index did not start:" >&2
  cat "$log" >&2
  exit 1
}

# nginx_start: nginx with TLS (a certificate made here) over every started instance; sets cluster_url.
nginx_start() {
  local dir="$cluster_dir/nginx" port upstreams=""
  port=$(free_port)
  mkdir -p "$dir/body" "$dir/proxy"
  chmod 777 "$dir/body" "$dir/proxy"
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
  for p in "${instance_ports[@]}"; do upstreams+="server 127.0.0.1:$p max_fails=1 fail_timeout=5s; "; done
  sed -e "s|@RUN_DIR@|$dir|g" -e "s|@LISTEN@|127.0.0.1:$port|" -e "s|@INSTANCES@|$upstreams|" \
    -e "s|@CERTIFICATE@|$dir/cert.pem|" -e "s|@CERTIFICATE_KEY@|$dir/key.pem|" \
    "$root/deploy/gateway/nginx.conf" >"$dir/nginx.conf"
  nginx -p "$dir" -c "$dir/nginx.conf"
  nginx_started=1
  cluster_url="https://127.0.0.1:$port"
  for _ in $(seq 50); do
    curl -skf -o /dev/null -X OPTIONS -H 'Origin: voxwell://app' "$cluster_url/" && return 0
    sleep 0.1
  done
  echo "nginx did not start:" >&2
  cat "$dir/error.log" >&2
  exit 1
}
