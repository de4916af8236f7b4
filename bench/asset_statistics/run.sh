#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, seeds 100,000 assets
# (40 categories, 200 departments, 2,000 names) and measures.
#   bench/asset_statistics/run.sh [port] [extra options of bench_asset_statistics]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_asset_statistics "${LUMORA_BENCH_DATABASE:-lumora_bench}" "$port"
rows="${LUMORA_BENCH_ROWS:-100000}"
bench_client "$bench_db" -e "INSERT INTO zcinfo (zcbh, zcmc, zcfl, sybm, cfdd, zcsl, yz, jz)
  SELECT CONCAT('GDZC', LPAD(seq, 7, '0')), CONCAT('资产名称', LPAD(seq % 2000 + 1, 4, '0')),
    CONCAT(LPAD(seq % 40 + 1, 2, '0'), '.资产类别', seq % 40 + 1), CONCAT('单位/部门', seq % 200 + 1),
    IF(seq % 7 = 0, '', CONCAT(seq % 30 + 1, '号库房')), seq % 3 + 1,
    10 + (seq * 7919) % 9000 + 0.5, 10 + (seq * 7919) % 9000 * 0.8
  FROM seq_1_to_$rows"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/asset_statistics/bench_asset_statistics" --port "$port" --database "$bench_db" "$@"
bench_drop_database
