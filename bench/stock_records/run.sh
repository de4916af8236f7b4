#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 saved
# stock-ins with 500,000 saved lines, and runs bench_stock_records on it.
#   bench/stock_records/run.sh [port] [extra options of bench_stock_records]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_stock_records "${LUMORA_BENCH_DATABASE:-lumora_bench_stock_records}" "$port"
# Ten stock-ins a day, one in three on account; five saved lines each (key = number).
bench_client "$bench_db" -e "INSERT INTO rkd (rkdh, rkrq, gysbh, gysmc, fkfs, rklx, yfje, yf, wfje, jsr, czy, bz)
  SELECT CONCAT('RK', DATE_FORMAT(DATE_ADD('2000-01-01', INTERVAL seq DIV 10 DAY), '%Y%m%d'), LPAD(seq % 10 + 1, 4, '0')),
    DATE_FORMAT(DATE_ADD('2000-01-01', INTERVAL seq DIV 10 DAY), '%Y-%m-%d'), CONCAT('G', seq % 50),
    CONCAT('供应商', seq % 50), IF(seq % 3 = 0, '挂帐', '现付'), '采购入库', 50, IF(seq % 3 = 0, 20, 50),
    IF(seq % 3 = 0, 30, 0), '张三', '系统管理员', '' FROM seq_0_to_99999;
  INSERT INTO rkinfo (rkdh, wpbh, wpmc, ggxh, dw, dj, sl, zje, rkid_bak)
  SELECT rkd.rkdh, CONCAT('WP', LPAD(line.seq + rkd.id % 1000, 6, '0')), '物品', '', '个', 2, 5, 10, rkd.rkdh
  FROM rkd JOIN seq_1_to_5 AS line"
"$bench_build/bench/stock_records/bench_stock_records" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
