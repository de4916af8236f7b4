#!/usr/bin/env bash
# Builds the lend benchmark, makes a fresh database on a running test server holding 2,000
# assets and 1,000,000 lends over 2,000 days, and times the lend's statements against their
# baselines (see README.md).
#   bench/movements/run_lend.sh [port] [extra options of bench_lend]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_lend "${LUMORA_BENCH_DATABASE:-lumora_bench_lend}" "$port"
bench_fill_register 2000
bench_client "$bench_db" -e "UPDATE zcinfo SET zcsl = 1000000;
  INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id)
    SELECT CONCAT('GDZC', LPAD(seq % 2000 + 1, 7, '0')), DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL seq % 2000 DAY), '%Y-%m-%d'),
      '张三', '部门01', '李四', 1, '王五', NULL, '',
      CONCAT('JC', DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL seq % 2000 DAY), '%Y%m%d'), LPAD(seq DIV 2000 + 1, 4, '0'))
    FROM seq_0_to_999999"
"$bench_build/bench/movements/bench_lend" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
