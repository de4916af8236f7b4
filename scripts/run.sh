#!/usr/bin/env bash
# Brings up the whole system on this machine: installs what is missing, builds, lays out the
# two program folders, writes the one-machine settings where none exist, starts lumorahub
# (which starts its own MariaDB on port 3309), waits until it accepts workstations, then
# starts lumoradesk. lumorahub keeps running after lumoradesk ends; close it from its window.
# When lumorahub ends before it listens, its reason is printed and the script fails.
#
#   scripts/run.sh            run folder: $LUMORA_RUN_DIR or ~/.local/share/lumora
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
run="${LUMORA_RUN_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/lumora}"
port=21888

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cmake --install "$build" --prefix "$run" >/dev/null

# Where no settings files exist yet: this machine is the database machine.
"$run/tools/lumora_settings" --server "$run/lumorahub" --client "$run/lumoradesk" --port "$port"

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

# What lumorahub said before it ended or gave up: the last lines of its log.
hub_reason() {
  if [ -s "$log" ]; then
    tail -n 20 "$log" | sed 's/^/  /' >&2
  else
    echo "  (it printed nothing; its log is $log)" >&2
  fi
}

if ! port_answers; then
  log="$run/lumorahub.log"
  pidfile="$run/lumorahub.pid"
  if [ -d "$run/lumorahub/mysql/data/mysql" ]; then
    echo "Starting lumorahub..."
  else
    echo "Starting lumorahub (first start prepares its database under $run/lumorahub/mysql)..."
  fi
  rm -f "$pidfile"
  # In a session of its own and not our child (setsid forks), so it outlives this script and
  # never lingers as a zombie of lumoradesk, which takes this script's place below.
  (cd "$run/lumorahub" && exec setsid -f sh -c 'echo $$ >"$1"; exec ./lumorahub' sh "$pidfile") \
    >"$log" 2>&1 </dev/null
  for _ in $(seq 1 50); do
    [ -s "$pidfile" ] && break
    sleep 0.1
  done
  hub="$(cat "$pidfile" 2>/dev/null || true)"
  for _ in $(seq 1 1200); do
    port_answers && break
    if [ -z "$hub" ] || ! kill -0 "$hub" 2>/dev/null; then
      echo "lumorahub ended before it accepted workstations:" >&2
      hub_reason
      exit 1
    fi
    sleep 0.1
  done
  if ! port_answers; then
    echo "lumorahub did not answer on port $port within two minutes; it is still running (process $hub):" >&2
    hub_reason
    exit 1
  fi
fi

echo "Starting lumoradesk..."
cd "$run/lumoradesk"
exec ./lumoradesk
