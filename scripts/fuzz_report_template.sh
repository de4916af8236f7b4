#!/usr/bin/env bash
# Fuzzes the report template reader and layout with libFuzzer. Usage:
# scripts/fuzz_report_template.sh [seconds]. CI runs it for 30 s with a fixed seed (the ctest
# fuzz_report_template) and replays the corpus without libFuzzer (common_report_tst_reporttemplatecorpus);
# longer runs by hand (docs/fuzzing.md). Exits 77 (a skip for ctest) without clang or libFuzzer.
# A clang build of its own in build-fuzz/ (or $LUMORA_FUZZ_BUILD_DIR), every library compiled
# with the fuzzer's coverage and AddressSanitizer; the corpus grows in build-fuzz/report_template_corpus,
# seeded with the delivered templates and fuzz/report_template/corpus. A crash leaves its input
# as crash-* in the build folder and fails the run (libFuzzer's own exit code, 77, would read as a skip).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-300}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR=1
source "$root/scripts/fuzzrequirements.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DLUMORA_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "${LUMORA_JOBS:-$(nproc)}" --target report_template_fuzz
corpus="$build/report_template_corpus"
mkdir -p "$corpus"
# Leaks of Qt's caches at exit are not the reader's faults.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" QT_QPA_PLATFORM=offscreen \
  "$build/fuzz/report_template/report_template_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=20 -error_exitcode=1 -artifact_prefix="$build/" -seed="${LUMORA_FUZZ_SEED:-0}" "$corpus" "$root/fuzz/report_template/corpus" "$root/report"
