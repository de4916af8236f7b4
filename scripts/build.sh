#!/usr/bin/env bash
# Configures and builds lumora into build/ (or $LUMORA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
# Paths inside the clone are hashed relative to it, so another clone hits the same cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR=1
# Files written just before their compile (the tests' moc output) stay cacheable, and so do the
# tests' precompiled Qt headers when a build turns them on with ccache (they are hashed whole).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
jobs="${LUMORA_JOBS:-$(nproc)}"
# Precompiled test headers pay only while few compiles run at once (CMakeLists.txt), and only
# without ccache: each cached test compile found again hashes the 210 MB compiled header (over a
# second here), which costs a warm build more than the header saves a cold one.
pch=OFF
if [ "$jobs" -le 4 ] && { [ -n "${CCACHE_DISABLE:-}" ] || ! command -v ccache >/dev/null; }; then
  pch=ON
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${LUMORA_BUILD_TYPE:-RelWithDebInfo}" \
  -DLUMORA_PRECOMPILED_TEST_HEADERS="$pch" >/dev/null

# LUMORA_WERROR=ON (CI) fails the build on any warning by reading the build's output, not by
# -Werror: the compile commands stay those of every other build, so ccache serves a CI build and
# a run.sh build alike (a cached compile replays its warnings). The check sees only the compiles
# it runs, so a build folder last built unchecked is compiled again in full first (from ccache).
checked="$build/.lumora-warnings-checked"
if [ "${LUMORA_WERROR:-OFF}" != ON ]; then
  rm -f "$checked"
  exec cmake --build "$build" --parallel "$jobs"
fi
if [ ! -e "$checked" ] && [ -f "$build/build.ninja" ]; then
  cmake --build "$build" --target clean >/dev/null
fi
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
status=0
cmake --build "$build" --parallel "$jobs" 2>&1 | tee "$output" || status=$?
[ "$status" -eq 0 ] || exit "$status"
if grep -q ': warning: ' "$output"; then
  echo "The build gave warnings, which fail it (LUMORA_WERROR=ON):" >&2
  grep ': warning: ' "$output" | sort -u >&2
  exit 1
fi
touch "$checked"
