#!/usr/bin/env bash
# Builds the disposal benchmark, makes a fresh database on a running test server holding 100,000
# assets and 100,000 archived cards with their disposals, and times the batch disposal against
# its baseline (see README.md).
#   bench/disposal/run.sh [port] [extra options of bench_disposal]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_disposal "${LUMORA_BENCH_DATABASE:-lumora_bench_disposal}" "$port"
bench_fill_register 100000
bench_client "$bench_db" -e "INSERT INTO qlzcinfo (zcbh, zcmc, ggxh, zcfl, xxpz, gbbm, sccj, ccrq, zjfs, sybm,
    syqk, cfdd, bgry, gzrq, zcsl, jldw, dj, yz, ljzj, jz, jczl, zjff, yjsynx, bz, djrq, djr,
    zdylb1, zdylb2, zdylb3, zdylb4, zdywb1, zdywb2, zdywb3, zdywb4, zdysz1, zdysz2, zdysz3, zdysz4,
    zdyrq1, zdyrq2, zdyrq3)
  SELECT CONCAT('OLD', zcbh), zcmc, ggxh, zcfl, xxpz, gbbm, sccj, ccrq, zjfs, sybm,
    syqk, cfdd, bgry, gzrq, zcsl, jldw, dj, yz, ljzj, jz, jczl, zjff, yjsynx, bz, djrq, djr,
    zdylb1, zdylb2, zdylb3, zdylb4, zdywb1, zdywb2, zdywb3, zdywb4, zdysz1, zdysz2, zdysz3, zdysz4,
    zdyrq1, zdyrq2, zdyrq3 FROM zcinfo ORDER BY id;
  INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, qlzcinfo_id)
    SELECT zcbh, '2025-01-01', '报废', '张三', '', '', CONCAT('QL20250101', LPAD(id % 9999 + 1, 4, '0')), id
    FROM qlzcinfo"
"$bench_build/bench/disposal/bench_disposal" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
