#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets,
# and edits the price of 1,000 of them against one UPDATE of the same ids by the mariadb client.
#   bench/batch_edit/run.sh [port] [extra options of bench_batch_edit]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_batch_edit "${LUMORA_BENCH_DATABASE:-lumora_bench_batch_edit}" "$port"
bench_fill_register 100000
"$bench_build/bench/batch_edit/bench_batch_edit" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
