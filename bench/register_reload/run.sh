#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, seeds it and measures.
#   bench/register_reload/run.sh [port] [extra options of bench_register_reload]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
db="${LUMORA_BENCH_DATABASE:-lumora_bench}"

cmake --build "$build" --target bench_register_reload >/dev/null

client=(mariadb --no-defaults --host=127.0.0.1 --port="$port" --user=root --default-character-set=utf8mb4)
"${client[@]}" -e "DROP DATABASE IF EXISTS \`$db\`;
  CREATE DATABASE \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
"${client[@]}" "$db" <"$root/db/schema.sql"
"${client[@]}" "$db" <"$root/db/seed.sql"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$build/bench/register_reload/bench_register_reload" --port "$port" --database "$db" --seed "$@"
"${client[@]}" -e "DROP DATABASE \`$db\`"
