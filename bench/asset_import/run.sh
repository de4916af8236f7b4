#!/usr/bin/env bash
# Builds the benchmark, makes a fresh database on a running test server holding 100,000 assets,
# writes a workbook of 10,000 new assets (every column) and imports it against LOAD DATA LOCAL
# INFILE of the same rows as CSV.
#   bench/asset_import/run.sh [port] [extra options of bench_asset_import]
# The port defaults to $LUMORA_TEST_DB_PORT (see scripts/testdb.sh for starting a server).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../benchdb.sh"
port="${1:-${LUMORA_TEST_DB_PORT:?give the test server port or set LUMORA_TEST_DB_PORT}}"
[ $# -gt 0 ] && shift
bench_fresh_database bench_asset_import "${LUMORA_BENCH_DATABASE:-lumora_bench_asset_import}" "$port"
# LOAD DATA LOCAL needs the server's consent too (the delivered server refuses it).
bench_client -e "SET GLOBAL local_infile = 1"
bench_fill_register 100000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$bench_build/bench/asset_import/bench_asset_import"
"$program" --make "$work/assets_10000.xlsx" --rows 10000
# The .xls read time needs the same rows as .xls: LibreOffice makes it when it is there.
xls_args=()
if command -v soffice >/dev/null; then
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to xls --outdir "$work" \
    "$work/assets_10000.xlsx" >/dev/null 2>&1 && xls_args=(--xls "$work/assets_10000.xls")
fi
"$program" --port "$port" --database "$bench_db" --xlsx "$work/assets_10000.xlsx" "${xls_args[@]}" "$@" || status=$?
bench_drop_database
exit "${status:-0}"
