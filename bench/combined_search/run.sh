#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets
# and measures the combined search with 1, 5 and 20 criteria against the client.
#   bench/combined_search/run.sh [port] [extra options of bench_combined_search]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_combined_search "${LUMORA_BENCH_DATABASE:-lumora_bench_search}" "$port"
bench_fill_register "${LUMORA_BENCH_ROWS:-100000}"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/combined_search/bench_combined_search" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
