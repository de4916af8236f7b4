#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, fills the register
# with generated assets and measures the basic information list's first page.
#   bench/baseinfo_preview/run.sh [port] [rows] [extra options of bench_baseinfo_preview]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
rows="${2:-100000}"
shift $(($# < 2 ? $# : 2))
bench_fresh_database bench_baseinfo_preview "${LUMORA_BENCH_DATABASE:-lumora_bench_baseinfo}" "$port"
bench_fill_register "$rows"
"$bench_build/bench/baseinfo_preview/bench_baseinfo_preview" --port "$port" --database "$bench_db" \
  --reports "$bench_root/report" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
