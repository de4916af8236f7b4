#!/usr/bin/env bash
# Lays out a throwaway lumorahub program folder, starts the server there (its own MariaDB on a
# free port) and a bare echo listener, lets the workstations log on and off at once against
# both in turn, then ends both.
#   bench/sessions/run.sh [sizes] [runs]      (default 1000,2000 and 5)
# LUMORA_HUB names another lumorahub binary (a build to compare with).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
sizes="${1:-1000,2000}"
runs="${2:-5}"

cmake --build "$build" --target bench_sessions lumorahub lumora_settings >/dev/null
hub_binary="${LUMORA_HUB:-$build/server/lumorahub}"

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

folder=""
hub=""
echo_pid=""
cleanup() {
  [ -z "$echo_pid" ] || kill "$echo_pid" 2>/dev/null || true
  if [ -n "$hub" ] && kill -0 "$hub" 2>/dev/null; then
    kill -TERM "$hub"
    wait "$hub" || true
  fi
  [ -z "$folder" ] || rm -rf "$folder"
}
trap cleanup EXIT

folder="$(mktemp -d /tmp/lumora-bench-sessions-XXXXXX)"
db_port="$(free_port)"
hub_port="$(free_port)"
echo_port="$(free_port)"
largest="$(tr ',' '\n' <<<"$sizes" | sort -n | tail -1)"
mkdir -p "$folder/db"
cp -r "$root/db/schema.sql" "$root/db/seed.sql" "$root/db/upgrades" "$folder/db/"
cp "$hub_binary" "$folder/lumorahub"
# Every workstation from an address of its own: the overall limit must hold the largest size.
printf 'databaseport=%s\nsessionsmax=%s\n' "$db_port" "$((largest + 100))" >"$folder/lumora.conf"
"$build/tools/settings/lumora_settings" --server "$folder" --port "$hub_port" >/dev/null

(cd "$folder" && QT_QPA_PLATFORM=offscreen exec ./lumorahub) >"$folder/lumorahub.out" 2>&1 &
hub=$!
for _ in $(seq 1 1200); do
  port_answers "$hub_port" && break
  kill -0 "$hub" 2>/dev/null || { cat "$folder/lumorahub.out"; exit 1; }
  sleep 0.1
done
port_answers "$hub_port" || { echo "lumorahub does not listen on port $hub_port" >&2; exit 1; }

"$build/bench/sessions/bench_sessions" --echo-server "$echo_port" &
echo_pid=$!
for _ in $(seq 1 100); do port_answers "$echo_port" && break; sleep 0.05; done

# root reaches the hub's MariaDB through its socket only (no password over the network).
echo "== lumorahub ($hub_binary) against a bare echo listener"
"$build/bench/sessions/bench_sessions" --clients "$sizes" --runs "$runs" --port "$hub_port" \
  --server-pid "$hub" --db-host "$folder/mysql/mariadbd.sock" --db-port "$db_port" \
  --echo-port "$echo_port" --echo-pid "$echo_pid"
