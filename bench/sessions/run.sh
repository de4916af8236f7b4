#!/usr/bin/env bash
# Lays out a throwaway lumorahub program folder, starts the server there (its own MariaDB on a
# free port), lets N workstations connect at once, then ends it by SIGTERM. The baseline is a
# bare echo listener answering the same N connections in the same run.
#   bench/sessions/run.sh [clients]      (default 1000)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
clients="${1:-1000}"

cmake --build "$build" --target bench_sessions lumorahub lumora_settings >/dev/null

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
mkdir -p "$folder/db"
cp -r "$root/db/schema.sql" "$root/db/seed.sql" "$root/db/upgrades" "$folder/db/"
cp "$build/server/lumorahub" "$folder/"
echo "databaseport=$db_port" >"$folder/lumora.conf"
"$build/tools/settings/lumora_settings" --server "$folder" --port "$hub_port" >/dev/null

(cd "$folder" && QT_QPA_PLATFORM=offscreen exec ./lumorahub) >"$folder/lumorahub.out" 2>&1 &
hub=$!
for _ in $(seq 1 1200); do
  port_answers "$hub_port" && break
  kill -0 "$hub" 2>/dev/null || { cat "$folder/lumorahub.out"; exit 1; }
  sleep 0.1
done
port_answers "$hub_port" || { echo "lumorahub does not listen on port $hub_port" >&2; exit 1; }

echo "== lumorahub, $clients workstations at once"
"$build/bench/sessions/bench_sessions" --clients "$clients" --port "$hub_port" --db-port "$db_port"

"$build/bench/sessions/bench_sessions" --echo-server "$echo_port" &
echo_pid=$!
for _ in $(seq 1 100); do port_answers "$echo_port" && break; sleep 0.05; done
echo "== baseline: bare echo listener, $clients connections at once"
"$build/bench/sessions/bench_sessions" --clients "$clients" --port "$echo_port" --echo-only
