#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 50,000 items (at least 1,000 of each in stock), and
# runs bench_stock_out on it.
#   bench/stock_out/run.sh [port] [extra options of bench_stock_out]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_stock_out "${LUMORA_BENCH_DATABASE:-lumora_bench_stock_out}" "$port"
bench_client "$bench_db" -e "INSERT INTO dzyhp (wpbh, wpmc, pyjm, dw, ysdj, kcsl, cbj)
  SELECT CONCAT('WP', LPAD(seq, 6, '0')), CONCAT('物品', seq), 'WP', '个', 2, 1000 + seq % 50, 1 + (seq % 97) / 4
  FROM seq_1_to_50000"
"$bench_build/bench/stock_out/bench_stock_out" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
