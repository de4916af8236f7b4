#!/usr/bin/env bash
# Builds the transfer benchmark, makes a fresh database on a running test server holding 100,000
# assets, and times a batch transfer of 1,000 of them against the same statements run by the
# mariadb client (see README.md).
#   bench/movements/run_transfer.sh [port] [extra options of bench_transfer]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_transfer "${LUMORA_BENCH_DATABASE:-lumora_bench_transfer}" "$port"
bench_fill_register 100000
"$bench_build/bench/movements/bench_transfer" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
