#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# into build-sanitize/ (or $LUMORA_BUILD_DIR) and runs it as scripts/test.sh does; arguments go
# to ctest (e.g. -R sheets). By hand: a sanitized build takes several times the usual one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LUMORA_BUILD_DIR="${LUMORA_BUILD_DIR:-$root/build-sanitize}"
export LUMORA_BUILD_TYPE="${LUMORA_BUILD_TYPE:-Debug}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export CXXFLAGS="$flags ${CXXFLAGS:-}" CFLAGS="$flags ${CFLAGS:-}" LDFLAGS="-fsanitize=address,undefined ${LDFLAGS:-}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The fuzz targets are sanitized builds of their own, left to scripts/fuzz.sh and
# scripts/fuzz_report_template.sh (the latter leaves out leak detection: Qt's font caches live as
# long as the process).
exec bash "$root/scripts/test.sh" -E '^fuzz_(readers|report_template)$' "$@"
