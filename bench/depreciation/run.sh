#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server, seeds 100,000 assets
# (the four methods, lives of 1 to 50 years, purchase dates over 20 years) and measures.
#   bench/depreciation/run.sh [port] [extra options of bench_depreciation]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_depreciation "${LUMORA_BENCH_DATABASE:-lumora_bench}" "$port"
rows="${LUMORA_BENCH_ROWS:-100000}"
bench_client "$bench_db" -e "INSERT INTO zcinfo (zcbh, zcmc, zcfl, sybm, zcsl, zjff, yz, jczl, yjsynx, gzrq, ljzj, jz)
  SELECT CONCAT('GDZC', LPAD(seq, 7, '0')), CONCAT('资产名称', seq % 2000 + 1),
    CONCAT(LPAD(seq % 40 + 1, 2, '0'), '.资产类别', seq % 40 + 1), CONCAT('单位/部门', seq % 200 + 1), seq % 3 + 1,
    ELT(seq % 10 + 1, '平均年限法', '平均年限法', '平均年限法', '双倍余额递减法', '双倍余额递减法',
        '双倍余额递减法', '年数总和法', '年数总和法', '年数总和法', '不计提折旧'),
    100 + (seq * 7919) % 90000 + 0.25, seq % 11, seq % 50 + 1,
    DATE_FORMAT(DATE_SUB('2024-06-01', INTERVAL (seq * 37) % 7300 DAY), '%Y-%m-%d'), 0, 0
  FROM seq_1_to_$rows"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/depreciation/bench_depreciation" --port "$port" --database "$bench_db" "$@"
bench_drop_database
