# Sourced by the benchmarks' run scripts: bench_fresh_database <build target> <database> <port>
# builds the benchmark and makes a fresh database with the schema and the delivered rows on a
# running test server; bench_client runs the mariadb client on it (see scripts/testdb.sh);
# bench_fill_register <rows> fills the register with generated assets, every column filled.
# LUMORA_BENCH_BUFFER_POOL (bytes, e.g. 2147483648) sizes the test server's InnoDB buffer pool
# as lumorahub sizes its own (a quarter of the memory, up to 4 GB): the test server's 64 MB hold
# a register of 1,000,000 assets only in part.
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_build="${LUMORA_BUILD_DIR:-$bench_root/build}"

bench_client() {
  mariadb --no-defaults --host=127.0.0.1 --port="$bench_port" --user=root --default-character-set=utf8mb4 "$@"
}

bench_fresh_database() {
  local target="$1"
  bench_db="$2"
  bench_port="$3"
  cmake --build "$bench_build" --target "$target" >/dev/null
  if [ -n "${LUMORA_BENCH_BUFFER_POOL:-}" ]; then
    bench_client -e "SET GLOBAL innodb_buffer_pool_size = ${LUMORA_BENCH_BUFFER_POOL//[^0-9]/}"
  fi
  bench_client -e "DROP DATABASE IF EXISTS \`$bench_db\`;
    CREATE DATABASE \`$bench_db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"
  bench_client "$bench_db" <"$bench_root/db/schema.sql"
  bench_client "$bench_db" <"$bench_root/db/seed.sql"
}

# Fills the register with <rows> generated assets, every one of the 41 columns filled; the
# sequence engine numbers the rows on the server.
bench_fill_register() {
  local rows="$1"
  bench_client "$bench_db" -e "INSERT INTO zcinfo (zcbh, zcmc, ggxh, zcfl, xxpz, gbbm, sccj, ccrq, zjfs, sybm,
    syqk, cfdd, bgry, gzrq, zcsl, jldw, dj, yz, ljzj, jz, jczl, zjff, yjsynx, bz, djrq, djr,
    zdylb1, zdylb2, zdylb3, zdylb4, zdywb1, zdywb2, zdywb3, zdywb4, zdysz1, zdysz2, zdysz3, zdysz4,
    zdyrq1, zdyrq2, zdyrq3)
    SELECT CONCAT('GDZC', LPAD(seq, 7, '0')), ELT(seq % 5 + 1, '台式电脑', '激光打印机', '办公桌', '空调', '服务器'),
      CONCAT('型号-', seq % 97), '01.电子设备', '酷睿i5/16G/512G', CONCAT('0', seq % 9000), '联想(北京)有限公司',
      DATE_FORMAT(DATE_ADD('2015-01-01', INTERVAL seq % 3000 DAY), '%Y-%m-%d'), '购入',
      CONCAT('部门', LPAD(seq % 10 + 1, 2, '0')), '在用', CONCAT(seq % 5 + 1, '号楼', seq % 300 + 100, '室'),
      ELT(seq % 4 + 1, '张三', '李四', '王五', '赵六'),
      DATE_FORMAT(DATE_ADD('2016-01-01', INTERVAL seq % 3000 DAY), '%Y-%m-%d'), seq % 3 + 1, '台',
      10 + (seq * 7919) % 9000 + 0.5, 10 + (seq * 7919) % 9000 + 0.5, ((seq * 7919) % 9000) / 5,
      10 + (seq * 7919) % 9000 * 0.8, 5, '平均年限法', 5 + seq % 6, IF(seq % 4 = 0, '年度采购', ''),
      '2024-01-01', '系统管理员', '甲类', '乙类', '', '丙类', '文本一', '', '文本三', 'A\"B',
      seq % 100, 0, 1.25, seq / 3, '2024-06-01', '', '2030-12-31'
    FROM seq_1_to_$rows"
}

bench_drop_database() {
  bench_client -e "DROP DATABASE \`$bench_db\`"
}

# bench_xls_of <workbook.xlsx> <rows> <folder>: the same rows as .xls, made by LibreOffice when it is
# there, as bench_xls_args=(--xls <file>); empty when it cannot be made. An .xls sheet ends at
# 65,536 rows, so a larger workbook has no .xls.
bench_xls_of() {
  bench_xls_args=()
  if [ "$2" -ge 65536 ]; then
    echo "no .xls of $2 rows: an .xls sheet holds 65,536 rows at most"
  elif command -v soffice >/dev/null; then
    soffice -env:UserInstallation="file://$3/profile" --headless --convert-to xls --outdir "$3" "$1" \
      >/dev/null 2>&1 && bench_xls_args=(--xls "$3/$(basename "${1%.xlsx}").xls")
  fi
  return 0
}
