#!/usr/bin/env bash
# scripts/run.sh keeps the hub's port: a run with --hub-port, then one without options in the
# same run folder, starts the client against the first run's lumorahub. The programs are the
# build under test; the ports are free ones, so a lumora of this machine is never met.
set -euo pipefail
source_dir="${LUMORA_SOURCE_DIR:?}"
build="${LUMORA_BUILD_DIR:?}"
for tool in mariadbd mariadb-install-db mariadb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/packages.sh installs it)"; exit 77; }
done
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d /tmp/lumora-run-XXXXXX)"
root="$work/root"
run="$work/run"
# run.sh as it stands, in a tree whose setup and build are done already.
mkdir -p "$root/scripts"
cp "$source_dir/scripts/run.sh" "$root/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup.sh"
cp "$root/scripts/setup.sh" "$root/scripts/build.sh"
chmod +x "$root/scripts/"*.sh

client=
stop_pid() { [ -n "${1:-}" ] && kill "$1" 2>/dev/null && for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done; true; }
cleanup() {
  stop_pid "$client"
  stop_pid "$(cat "$run/lumorahub.pid" 2>/dev/null || true)"
  stop_pid "$(cat "$run/lumorahub/mysql/mariadbd.pid" 2>/dev/null || true)"
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}
hub_port="$(free_port)"
db_port="$(free_port)"
while [ "$db_port" = "$hub_port" ]; do db_port="$(free_port)"; done

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log "$run/lumorahub.log"; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}

# The workstations listed by the lumorahub of the run folder (its own MariaDB, as root on its socket).
socket() { sed -n 's/^socket=//p' "$run/lumorahub/mysql/my.cnf" 2>/dev/null | head -n 1; }
listed() { mariadb --socket="$(socket)" -uroot -N -B lumora30 -e "$1" 2>/dev/null; }

# Starts run.sh with the options given, then waits until the client it starts is listed by the hub.
start_run() {
  local name="$1"
  shift
  LUMORA_RUN_DIR="$run" LUMORA_BUILD_DIR="$build" bash "$root/scripts/run.sh" "$@" >"$work/$name.log" 2>&1 </dev/null &
  client=$!
  for _ in $(seq 1 1200); do
    [ "$(listed 'SELECT COUNT(*) FROM cstate' || true)" = 1 ] && return 0
    kill -0 "$client" 2>/dev/null || fail "$name: run.sh ended before its client was listed"
    sleep 0.1
  done
  fail "$name: the client was not listed by the hub within two minutes"
}

start_run first --hub-port "$hub_port" --db-port "$db_port"
grep -q "port $hub_port)" "$work/first.log" || fail "first: the client was not started on port $hub_port"
hub="$(cat "$run/lumorahub.pid")"
stop_pid "$client"
client=
listed 'DELETE FROM cstate' >/dev/null || fail "cannot empty the hub's list"

start_run second
grep -q "port $hub_port)" "$work/second.log" || fail "second: the client was not started on port $hub_port"
[ "$(cat "$run/lumorahub.pid")" = "$hub" ] || fail "second: another lumorahub was started"
kill -0 "$hub" 2>/dev/null || fail "second: the first run's lumorahub is gone"

# A fresh run folder starts on the default port.
fresh="$work/fresh"
mkdir -p "$fresh"
[ "$("$run/tools/lumora_settings" --server "$fresh/lumorahub" --get-port)" = 21888 ] ||
  fail "a fresh run folder does not start on 21888"
echo "PASS: the second run started the client against the first run's lumorahub on port $hub_port"
