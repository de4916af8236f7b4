#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 50,000 items,
# and measures the import of 10,000 more and the catalogue list against the mariadb client.
#   bench/catalogue/run.sh [port] [extra options of bench_catalogue]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_catalogue "${LUMORA_BENCH_DATABASE:-lumora_bench_catalogue}" "$port"
# LOAD DATA LOCAL needs the server's consent too (the delivered server refuses it).
bench_client -e "SET GLOBAL local_infile = 1"
bench_client "$bench_db" -e "INSERT INTO dzyhp (wpbh, wpmc, pyjm, txm, wpfl, ggxh, dw, cd, ysdj, kcsl, kcsx, kcxx, bz)
  SELECT CONCAT('E', LPAD(seq, 7, '0')), CONCAT('在册物品', seq), 'ZCWP', CONCAT('69', LPAD(seq, 11, '0')),
    ELT(seq % 3 + 1, '办公用品', '清洁用品', '劳保用品'), CONCAT('规格', seq % 13), '个', '本地', 1 + seq % 500 / 4,
    seq % 200, 100, 5, IF(seq % 3 = 0, CONCAT('备注', seq), '')
  FROM seq_1_to_50000"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$bench_build/bench/catalogue/bench_catalogue" --port "$port" --database "$bench_db" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
