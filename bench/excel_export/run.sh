#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, fills the register
# with generated assets (every one of the 41 columns filled) and measures the export.
#   bench/excel_export/run.sh [port] [rows] [extra options of bench_excel_export]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
rows="${2:-100000}"
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
bench_fresh_database bench_excel_export "${LUMORA_BENCH_DATABASE:-lumora_bench_export}" "$port"
bench_fill_register "$rows"

"$bench_build/bench/excel_export/bench_excel_export" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
