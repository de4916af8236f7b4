#!/usr/bin/env bash
# Brings up the whole system on this machine: installs what is missing, builds, lays out the
# two program folders, writes the one-machine settings where none exist, starts lumorahub
# (which starts its own MariaDB on port 3309), waits until it accepts workstations, then
# starts lumoradesk. lumorahub keeps running after lumoradesk ends; close it from its window.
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

if ! port_answers; then
  echo "Starting lumorahub (first start prepares its database under $run/lumorahub/mysql)..."
  (cd "$run/lumorahub" && exec ./lumorahub) >"$run/lumorahub.log" 2>&1 &
  hub=$!
  for _ in $(seq 1 1200); do
    port_answers && break
    if ! kill -0 "$hub" 2>/dev/null; then
      echo "lumorahub ended before it accepted workstations; see $run/lumorahub.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  port_answers || { echo "lumorahub did not answer on port $port within two minutes." >&2; exit 1; }
fi

echo "Starting lumoradesk..."
cd "$run/lumoradesk"
exec ./lumoradesk
