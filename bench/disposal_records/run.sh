#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets,
# 100,000 archived cards and their disposals, and runs bench_disposal_records on it.
#   bench/disposal_records/run.sh [port] [extra options of bench_disposal_records]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_disposal_records "${LUMORA_BENCH_DATABASE:-lumora_bench_disposals}" "$port"
bench_fill_register 100000
# The register's cards archived under numbers of their own, ten to a disposal document a day;
# one disposal in a hundred recorded before the link to its card.
bench_client "$bench_db" -e "INSERT INTO qlzcinfo (zcbh, zcmc, ggxh, zcfl, xxpz, gbbm, sccj, ccrq, zjfs, sybm,
    syqk, cfdd, bgry, gzrq, zcsl, jldw, dj, yz, ljzj, jz, jczl, zjff, yjsynx, bz, djrq, djr,
    zdylb1, zdylb2, zdylb3, zdylb4, zdywb1, zdywb2, zdywb3, zdywb4, zdysz1, zdysz2, zdysz3, zdysz4,
    zdyrq1, zdyrq2, zdyrq3)
  SELECT CONCAT('QL', SUBSTRING(zcbh, 5)), zcmc, ggxh, zcfl, xxpz, gbbm, sccj, ccrq, zjfs, sybm,
    syqk, cfdd, bgry, gzrq, zcsl, jldw, dj, yz, ljzj, jz, jczl, zjff, yjsynx, bz, djrq, djr,
    zdylb1, zdylb2, zdylb3, zdylb4, zdywb1, zdywb2, zdywb3, zdywb4, zdysz1, zdysz2, zdysz3, zdysz4,
    zdyrq1, zdyrq2, zdyrq3 FROM zcinfo ORDER BY id;
  INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, qlzcinfo_id)
  SELECT zcbh, DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL id DIV 10 DAY), '%Y-%m-%d'), '报废', '赵六', '钱七', '',
    CONCAT('QL', DATE_FORMAT(DATE_ADD('2020-01-01', INTERVAL id DIV 10 DAY), '%Y%m%d'), LPAD(id % 10 + 1, 4, '0')),
    IF(id % 100 = 0, NULL, id)
  FROM qlzcinfo"
"$bench_build/bench/disposal_records/bench_disposal_records" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
