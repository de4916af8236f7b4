#!/usr/bin/env bash
# Builds the readers' libFuzzer targets (tests/fuzz: .xlsx, .xls, the XML scanner, count files,
# settings files)
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a fixed time
# over its corpus, seeded from the tests' files.
#   scripts/fuzz.sh [seconds per target, default 30] [target ...]
# Corpora grow under <build>/fuzz/corpus/<target>; a crash, leak, hang or blown memory limit
# leaves its input under <build>/fuzz/crashes/<target>/ and fails the run. Exits 77 (a skip for
# ctest) when clang or its libFuzzer runtime is missing. LUMORA_FUZZ_SEED fixes libFuzzer's seed
# (0, the default, draws one), so that a run over the same corpus repeats.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
fuzz="${LUMORA_FUZZ_DIR:-$build/fuzz}"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(xlsx xls xmlscanner countfile settingsfile)

source "$root/scripts/fuzzrequirements.sh"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/tests/fuzz" -B "$fuzz/build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=None "${launcher[@]}" >/dev/null
cmake --build "$fuzz/build" --parallel "${LUMORA_JOBS:-$(nproc)}"

# Seeds: the committed workbooks, their XML parts, and the crafted files of tst_craftedfiles
# when the main build has made it.
seeds="$fuzz/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{xlsx,xls,xmlscanner,countfile,settingsfile}
data="$root/tests/common/sheets/data/spreadsheet"
cp "$data"/*.xlsx "$seeds/xlsx/"
cp "$data"/*.xls "$seeds/xls/"
crafted="$build/tests/common/sheets/common_sheets_tst_craftedfiles"
if [ -x "$crafted" ]; then
  LUMORA_CRAFTED_FILES_DIR="$seeds/crafted" QT_QPA_PLATFORM=offscreen "$crafted" >/dev/null 2>&1 || true
  if [ -d "$seeds/crafted" ]; then
    cp "$seeds"/crafted/*.xlsx "$seeds/xlsx/" 2>/dev/null || true
    cp "$seeds"/crafted/*.xls "$seeds/xls/" 2>/dev/null || true
    cp "$seeds"/crafted/*.txt "$seeds/countfile/" 2>/dev/null || true
  fi
fi
python3 - "$seeds/xlsx" "$seeds/xmlscanner" <<'PY'
import sys, zipfile, pathlib
source, target = map(pathlib.Path, sys.argv[1:])
for book in source.glob("*.xlsx"):
    try:
        with zipfile.ZipFile(book) as z:
            for i, name in enumerate(z.namelist()):
                if name.endswith(".xml") or name.endswith(".rels"):
                    data = z.read(name)
                    if len(data) < 200000:
                        (target / f"{book.stem}-{i}.xml").write_bytes(data)
    except Exception:
        pass  # a crafted package that does not unpack seeds the zip target only
PY
printf 'A001,5\r\nB002,3\n' >"$seeds/countfile/simple.txt"
# A client's settings (server, port, stage, identity, enciphered as the programs write them) and a
# server's.
printf '[Cli_GdzcSet]\r\nServer=BU6qogHf+zJcivTfFEfV7Q==\r\ndk=BmaFVf92U9QHyA==\r\nStage=BLU=\r\nWorkstation=BLVQLjgZZO8ctGuH5HVpH8sUr7ON9+r/3hq8YMnn0YgPcy/lRpuWGAgsXtUPmv9A\r\n' \
  >"$seeds/settingsfile/client.ini"
printf '\xef\xbb\xbf[Ser_GdzcSet]\nDSN=BU6qogHf+zJcivTfFEfV7Q==\ndk=BmaFVf92U9QHyA==\n; comment\n[Other]\nk=v\n' \
  >"$seeds/settingsfile/server.ini"

failed=0
for target in "${targets[@]}"; do
  corpus="$fuzz/corpus/$target"
  crashes="$fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  echo "fuzzing $target for $seconds s"
  # One process, capped memory (a refused file must not need more than this) and per-input time.
  if ! ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp" \
    "$fuzz/build/fuzz_$target" -seed="${LUMORA_FUZZ_SEED:-0}" -max_total_time="$seconds" -rss_limit_mb=2560 -malloc_limit_mb=2048 \
    -timeout=20 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$seeds/$target" \
    >"$fuzz/$target.log" 2>&1; then
    echo "fuzz_$target failed: see $fuzz/$target.log and $crashes"
    tail -n 60 "$fuzz/$target.log"
    failed=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$fuzz/$target.log" | sed "s/^/  /" || true
  fi
done
exit "$failed"
