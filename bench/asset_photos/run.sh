#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, seeds it and measures.
#   bench/asset_photos/run.sh [port] [extra options of bench_asset_photos]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_asset_photos "${LUMORA_BENCH_DATABASE:-lumora_bench_photos}" "$port"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/asset_photos/bench_asset_photos" --port "$port" --database "$bench_db" --seed "$@"
bench_drop_database
