# A throwaway MariaDB for the tests: own data directory, loopback only, a free port.
# Sourced by test.sh; testdb_start sets LUMORA_TEST_DB_PORT, testdb_stop ends it by its pid.

testdb_free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

testdb_start() {
  local base="$1"
  TESTDB_DIR="$base"
  rm -rf "$base"
  mkdir -p "$base/data" "$base/tmp"
  LUMORA_TEST_DB_PORT="$(testdb_free_port)"
  # Unix socket paths are limited to 107 bytes; keep it short.
  TESTDB_SOCKET="$(mktemp -u /tmp/lumora-test-XXXXXX.sock)"
  local user_line=""
  [ "$(id -u)" -ne 0 ] || user_line="user=root"
  cat >"$base/my.cnf" <<CNF
[mysqld]
datadir=$base/data
port=$LUMORA_TEST_DB_PORT
bind-address=127.0.0.1
socket=$TESTDB_SOCKET
pid-file=$base/mariadbd.pid
# A private temporary folder: every start clears #sql files in its tmpdir.
tmpdir=$base/tmp
log-error=$base/error.log
$user_line
innodb_flush_log_at_trx_commit=0
innodb_buffer_pool_size=64M
character-set-server=utf8mb4
collation-server=utf8mb4_uca1400_nopad_as_ci
max_connections=500
skip-log-bin
[client]
port=$LUMORA_TEST_DB_PORT
host=127.0.0.1
user=root
default-character-set=utf8mb4
CNF
  local user_arg=()
  [ "$(id -u)" -ne 0 ] || user_arg=(--user=root)
  mariadb-install-db --defaults-file="$base/my.cnf" --auth-root-authentication-method=normal \
    --skip-test-db "${user_arg[@]}" >"$base/install.log" 2>&1 || {
    cat "$base/install.log"
    return 1
  }
  mariadbd --defaults-file="$base/my.cnf" >/dev/null 2>&1 &
  TESTDB_PID=$!
  for _ in $(seq 1 300); do
    if mariadb-admin --defaults-file="$base/my.cnf" ping >/dev/null 2>&1; then
      export LUMORA_TEST_DB_PORT
      return 0
    fi
    if ! kill -0 "$TESTDB_PID" 2>/dev/null; then
      cat "$base/error.log"
      return 1
    fi
    sleep 0.1
  done
  echo "The test database did not answer." >&2
  return 1
}

testdb_sql() {
  mariadb --defaults-file="$TESTDB_DIR/my.cnf" "$@"
}

testdb_stop() {
  if [ -n "${TESTDB_PID:-}" ] && kill -0 "$TESTDB_PID" 2>/dev/null; then
    kill "$TESTDB_PID"
    while kill -0 "$TESTDB_PID" 2>/dev/null; do sleep 0.1; done
  fi
  rm -f "${TESTDB_SOCKET:-}"
  TESTDB_PID=""
}
