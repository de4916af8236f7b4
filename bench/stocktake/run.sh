#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, fills the register with
# 100,000 assets and measures.
#   bench/stocktake/run.sh [port] [extra options of bench_stocktake]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_stocktake "${LUMORA_BENCH_DATABASE:-lumora_bench}" "$port"
bench_fill_register "${LUMORA_BENCH_ROWS:-100000}"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/stocktake/bench_stocktake" --port "$port" --database "$bench_db" "$@"
bench_drop_database
