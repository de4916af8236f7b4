#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB, loads the schema and the
# delivered rows, runs every test offscreen, and stops the database again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

source "$root/scripts/testdb.sh"
trap testdb_stop EXIT
testdb_start "$build/testdb"

# The delivered database must load as it stands.
testdb_sql -e "CREATE DATABASE lumora30 CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"
testdb_sql lumora30 <"$root/db/schema.sql"
testdb_sql lumora30 <"$root/db/seed.sql"

export QT_QPA_PLATFORM=offscreen
export LUMORA_TEST_DB_PORT
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
