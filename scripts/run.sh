#!/usr/bin/env bash
# Brings up the whole system on this machine: installs what is missing, builds, lays out the
# two program folders, writes the one-machine settings where none exist, starts lumorahub
# (which starts its own MariaDB), waits until it accepts workstations, then starts lumoradesk
# against it. lumorahub keeps running after lumoradesk ends; close it from its window.
# When lumorahub ends before it listens, its reason is printed and the script fails. A client
# is started only against the lumorahub of this run folder: when something else answers on the
# hub's port, the script says so and stops.
#
#   scripts/run.sh [--hub-port PORT] [--db-port PORT]
#     --hub-port   the port lumorahub listens on for workstations (default 21888); written
#                  into both programs' settings files and kept for later runs
#     --db-port    the port of lumorahub's MariaDB (default 3309); written as databaseport=
#                  into both programs' lumora.conf
#   run folder: $LUMORA_RUN_DIR or ~/.local/share/lumora
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
run="${LUMORA_RUN_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/lumora}"
port=
dbport=

usage() {
  echo "usage: scripts/run.sh [--hub-port PORT] [--db-port PORT]" >&2
  exit 2
}
valid_port() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ] && [ "$1" -le 65535 ]; }
while [ $# -gt 0 ]; do
  case "$1" in
    --hub-port | --db-port)
      [ $# -ge 2 ] && valid_port "$2" || { echo "$1 needs a port number from 1 to 65535" >&2; usage; }
      if [ "$1" = --hub-port ]; then port="$2"; else dbport="$2"; fi
      shift 2
      ;;
    --hub-port=* | --db-port=*)
      value="${1#*=}"
      valid_port "$value" || { echo "${1%%=*} needs a port number from 1 to 65535" >&2; usage; }
      if [ "${1%%=*}" = --hub-port ]; then port="$value"; else dbport="$value"; fi
      shift
      ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage ;;
  esac
done

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cmake --install "$build" --prefix "$run" >/dev/null

# Without --hub-port, the port an earlier run chose: the one lumorahub's settings file keeps
# (21888 in a fresh run folder).
if [ -z "$port" ]; then
  port="$("$run/tools/lumora_settings" --server "$run/lumorahub" --get-port)"
fi
# Where no settings files exist yet: this machine is the database machine. Existing files keep
# everything but take the hub's port, so the client goes where lumorahub listens.
"$run/tools/lumora_settings" --server "$run/lumorahub" --client "$run/lumoradesk" --port "$port" --set-port

# The database port, for both programs, in their lumora.conf (other lines kept).
set_database_port() {
  local conf="$1/lumora.conf"
  if [ -f "$conf" ] && grep -qi '^[[:space:]]*databaseport[[:space:]]*=' "$conf"; then
    sed -i "s/^[[:space:]]*[Dd][Aa][Tt][Aa][Bb][Aa][Ss][Ee][Pp][Oo][Rr][Tt][[:space:]]*=.*/databaseport=$dbport/" "$conf"
  else
    echo "databaseport=$dbport" >>"$conf"
  fi
}
if [ -n "$dbport" ]; then
  set_database_port "$run/lumorahub"
  set_database_port "$run/lumoradesk"
else
  dbport="$(sed -n 's/^[[:space:]]*[Dd][Aa][Tt][Aa][Bb][Aa][Ss][Ee][Pp][Oo][Rr][Tt][[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' \
    "$run/lumorahub/lumora.conf" 2>/dev/null | tail -n 1)"
  dbport="${dbport:-3309}"
fi

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port_answers() { answers "$port"; }

# The process id of the lumorahub of this run folder while it runs, else nothing.
pidfile="$run/lumorahub.pid"
our_hub() {
  local pid
  pid="$(cat "$pidfile" 2>/dev/null || true)"
  # Its own name and folder (the program file itself may have been installed anew meanwhile).
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = lumorahub ] &&
    [ "$(readlink -f "/proc/$pid/cwd" 2>/dev/null)" = "$(readlink -f "$run/lumorahub")" ] &&
    echo "$pid"
}

# What lumorahub said before it ended or gave up: the last lines of its log.
hub_reason() {
  if [ -s "$log" ]; then
    tail -n 20 "$log" | sed 's/^/  /' >&2
  else
    echo "  (it printed nothing; its log is $log)" >&2
  fi
}

hub="$(our_hub || true)"
if port_answers && [ -z "$hub" ]; then
  echo "Port $port already answers, but not from the lumorahub of $run:" >&2
  echo "  another lumorahub (from another folder) or another program listens there, and a client" >&2
  echo "  started now would join its server and database. Close it, or choose another port:" >&2
  echo "  scripts/run.sh --hub-port <port>" >&2
  exit 1
fi
if [ -n "$hub" ] && ! port_answers; then
  echo "The lumorahub of $run runs (process $hub) but does not answer on port $port:" >&2
  echo "  it listens on another port. Close it from its window first to start it on port $port." >&2
  exit 1
fi
if [ -z "$hub" ] && answers "$dbport"; then
  echo "Port $dbport, which lumorahub's MariaDB needs, is in use by another program." >&2
  echo "  Close it, or choose another port: scripts/run.sh --db-port <port>" >&2
  exit 1
fi

if [ -z "$hub" ]; then
  log="$run/lumorahub.log"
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

echo "Starting lumoradesk (server: the lumorahub of $run, port $port)..."
cd "$run/lumoradesk"
exec ./lumoradesk
