#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, fills the register
# with generated assets and measures the basic information list's preview.
#   bench/baseinfo_preview/run.sh [port] [rows] [extra options of bench_baseinfo_preview]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
# The template is report/baseinfo.rmf when the program has one, else the list beside this file.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
rows="${2:-100000}"
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
template="$bench_root/report/baseinfo.rmf"
[ -f "$template" ] || template="$here/baseinfo.rmf"
bench_fresh_database bench_baseinfo_preview "${LUMORA_BENCH_DATABASE:-lumora_bench_preview}" "$port"
bench_fill_register "$rows"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$bench_build/bench/baseinfo_preview/bench_baseinfo_preview" \
  --port "$port" --database "$bench_db" --template "$template" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
