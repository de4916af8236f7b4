#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 10,000
# custodians, and imports the committed workbook of 10,000 more (or LUMORA_BENCH_ROWS made for
# the run) from .xlsx and .xls against LOAD DATA LOCAL INFILE.
#   [LUMORA_BENCH_ROWS=100000] bench/custodian_import/run.sh [port] [extra options of bench_custodian_import]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_custodian_import "${LUMORA_BENCH_DATABASE:-lumora_bench_import}" "$port"
# LOAD DATA LOCAL needs the server's consent too (the delivered server refuses it).
bench_client -e "SET GLOBAL local_infile = 1"
bench_client "$bench_db" -e "INSERT INTO bgry (ygbh, ygxm, pyjm, xb, bmmc, lysj, sflz)
  SELECT CONCAT('E', LPAD(seq, 7, '0')), CONCAT('在册', seq), 'ZC', '男', '总部', '2010-01-01', 0
  FROM seq_1_to_10000"
rows="${LUMORA_BENCH_ROWS:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$bench_build/bench/custodian_import/bench_custodian_import"
workbook="$here/custodians_10000.xlsx"
if [ "$rows" != 10000 ]; then
  workbook="$work/custodians_$rows.xlsx"
  "$program" --make "$workbook" --rows "$rows" >/dev/null
fi
bench_xls_of "$workbook" "$rows" "$work"
"$program" --port "$port" --database "$bench_db" --xlsx "$workbook" "${bench_xls_args[@]}" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
