# Sourced by the benchmarks' run scripts: bench_fresh_database <build target> <database> <port>
# builds the benchmark and makes a fresh database with the schema and the delivered rows on a
# running test server; bench_client runs the mariadb client on it (see scripts/testdb.sh).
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
  bench_client -e "DROP DATABASE IF EXISTS \`$bench_db\`;
    CREATE DATABASE \`$bench_db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  bench_client "$bench_db" <"$bench_root/db/schema.sql"
  bench_client "$bench_db" <"$bench_root/db/seed.sql"
}

bench_drop_database() {
  bench_client -e "DROP DATABASE \`$bench_db\`"
}
