#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets,
# one outstanding lend each and 1,000,000 returns, and runs bench_returns on it.
#   bench/returns/run.sh [port] [extra options of bench_returns]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_returns "${LUMORA_BENCH_DATABASE:-lumora_bench_returns}" "$port"
bench_fill_register 100000
# One lend per asset, ten lend documents a day; 1,000,000 returns, a thousand a day over 1,000 days.
bench_client "$bench_db" -e "INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id)
  SELECT CONCAT('GDZC', LPAD(seq, 7, '0')), DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL seq DIV 10 DAY), '%Y-%m-%d'),
    '张三', CONCAT('借用部门', seq % 20), '李四', 1, '王五', IF(seq % 3 = 0, NULL, '2026-06-01'), '',
    CONCAT('JC', DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL seq DIV 10 DAY), '%Y%m%d'), LPAD(seq % 10 + 1, 4, '0'))
  FROM seq_1_to_100000;
  INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, zxpzr, bz, gh_id)
  SELECT CONCAT('GDZC', LPAD(seq % 100000 + 1, 7, '0')), '2020-01-01', '张三', '财务部', '李四', 1, '王五', '',
    DATE_FORMAT(DATE_ADD('2023-01-01', INTERVAL seq DIV 1000 DAY), '%Y-%m-%d'), '赵六', '', '',
    CONCAT('GH', DATE_FORMAT(DATE_ADD('2023-01-01', INTERVAL seq DIV 1000 DAY), '%Y%m%d'), LPAD(seq % 1000 + 1, 4, '0'))
  FROM seq_0_to_999999"
"$bench_build/bench/returns/bench_returns" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
