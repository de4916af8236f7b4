#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets,
# writes a workbook of 10,000 new assets (or LUMORA_BENCH_ROWS; every column) and imports it from
# .xlsx and .xls against LOAD DATA LOCAL INFILE of the same rows as CSV.
#   [LUMORA_BENCH_ROWS=100000] bench/asset_import/run.sh [port] [extra options of bench_asset_import]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_asset_import "${LUMORA_BENCH_DATABASE:-lumora_bench_asset_import}" "$port"
# LOAD DATA LOCAL needs the server's consent too (the delivered server refuses it).
bench_client -e "SET GLOBAL local_infile = 1"
bench_fill_register 100000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$bench_build/bench/asset_import/bench_asset_import"
rows="${LUMORA_BENCH_ROWS:-10000}"
"$program" --make "$work/assets_$rows.xlsx" --rows "$rows"
bench_xls_of "$work/assets_$rows.xlsx" "$rows" "$work"
"$program" --port "$port" --database "$bench_db" --xlsx "$work/assets_$rows.xlsx" "${bench_xls_args[@]}" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
