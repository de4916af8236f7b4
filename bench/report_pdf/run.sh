#!/usr/bin/env bash
# Builds the benchmark and writes the basic information list to PDF beside a bare QPainter loop.
#   bench/report_pdf/run.sh [rows] [extra options of bench_report_pdf]
# No database: the rows are generated in memory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
build="${LUMORA_BUILD_DIR:-$root/build}"
rows="${1:-10000}"
[ $# -gt 0 ] && shift
cmake --build "$build" --target bench_report_pdf >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/report_pdf/bench_report_pdf" \
  --template "$root/report/baseinfo.rmf" --rows "$rows" "$@"
