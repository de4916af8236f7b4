#!/usr/bin/env bash
# Run by hand, never in CI: starts a three-node MariaDB Galera cluster on loopback in a temporary
# folder, and runs the tests that save from several workstations at once with those
# workstations spread over the three nodes (the fixture's own connection on the first node, the
# n-th workstation on node (n+1) mod 3). Then stops the cluster.
#
#   bash scripts/galera_cluster.sh [--runs N] [--keep] [ctest options...]
#
# --runs N  runs the tests N times (default 1); races differ from run to run.
# --keep    leaves the cluster's folder (configuration, error logs) for a look afterwards.
# Further options go to ctest, e.g. -R lendsave to run one test. The default set is every test
# that uses tests/support RunAsWorkstations (found by grep, so a new one joins by itself).
#
# Needs the Debian package galera-4 (scripts/packages.sh, the optional list); it is installed
# when missing and this runs as root. Builds first, like scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
source "$root/scripts/packages.sh"
source "$root/scripts/testdb.sh"

runs=1
keep=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done

provider=/usr/lib/galera/libgalera_smm.so
missing=()
[ -e "$provider" ] || missing+=(galera-4)
command -v rsync >/dev/null || missing+=(rsync)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "${missing[@]}"
  else
    echo "Missing: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

"$root/scripts/build.sh"

base="$(mktemp -d /tmp/lumora-galera-XXXXXX)"
# A joining node copies the data by the state transfer script of the mariadb-server package;
# only its scripts are taken (unpacked here), so no system database service gets installed.
sst_scripts="$(command -v wsrep_sst_rsync || true)"
if [ -z "$sst_scripts" ]; then
  (cd "$base" && apt-get download mariadb-server >/dev/null 2>&1) || {
    echo "Could not download the mariadb-server package for its state transfer scripts." >&2
    exit 1
  }
  dpkg-deb -x "$base"/mariadb-server_*.deb "$base/package"
  export PATH="$base/package/usr/bin:$PATH"
fi
pids=()
stop_cluster() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
  done
  if [ "$keep" -eq 1 ]; then
    echo "The cluster's folder is kept: $base"
  else
    rm -rf "$base"
  fi
}
trap stop_cluster EXIT

# Four ports a node: SQL, group communication, incremental and full state transfer.
taken=" "
fresh_port() {
  local port
  while :; do
    port="$(testdb_free_port)"
    case "$taken" in *" $port "*) continue ;; esac
    taken+="$port "
    echo "$port"
    return
  done
}
sql_ports=() gcomm_ports=() ist_ports=() sst_ports=()
for n in 0 1 2; do
  sql_ports[n]="$(fresh_port)"
  gcomm_ports[n]="$(fresh_port)"
  ist_ports[n]="$(fresh_port)"
  sst_ports[n]="$(fresh_port)"
done
members="127.0.0.1:${gcomm_ports[0]},127.0.0.1:${gcomm_ports[1]},127.0.0.1:${gcomm_ports[2]}"
user_line=""
[ "$(id -u)" -ne 0 ] || user_line="user=root"

write_node_config() {
  local n="$1" dir="$base/node$1"
  mkdir -p "$dir/tmp" "$dir/data"
  cat >"$dir/my.cnf" <<CNF
[mysqld]
datadir=$dir/data
port=${sql_ports[n]}
bind-address=127.0.0.1
socket=$dir/mariadbd.sock
pid-file=$dir/mariadbd.pid
tmpdir=$dir/tmp
log-error=$dir/error.log
$user_line
character-set-server=utf8mb4
collation-server=utf8mb4_uca1400_nopad_as_ci
max_connections=500
innodb_buffer_pool_size=64M
innodb_flush_log_at_trx_commit=0
# What Galera needs of every node.
binlog_format=ROW
default_storage_engine=InnoDB
innodb_autoinc_lock_mode=2
wsrep_on=ON
wsrep_provider=$provider
wsrep_cluster_name=lumora_loopback
wsrep_cluster_address=gcomm://$members
wsrep_node_name=node$n
wsrep_node_address=127.0.0.1
# A busy machine (builds beside the tests) must not make the nodes give each other up.
wsrep_provider_options="gmcast.listen_addr=tcp://127.0.0.1:${gcomm_ports[n]};ist.recv_addr=127.0.0.1:${ist_ports[n]};gcache.size=64M;evs.suspect_timeout=PT30S;evs.inactive_timeout=PT60S"
wsrep_sst_method=rsync
wsrep_sst_receive_address=127.0.0.1:${sst_ports[n]}
# A read waits until the node has applied what other nodes committed before it.
wsrep_sync_wait=1
[client]
port=${sql_ports[n]}
host=127.0.0.1
user=root
default-character-set=utf8mb4
CNF
}

start_node() {
  local n="$1"
  shift
  mariadbd --defaults-file="$base/node$n/my.cnf" "$@" >/dev/null 2>&1 &
  pids[n]=$!
  for _ in $(seq 1 1200); do
    [ "$(status_of "$n" wsrep_ready)" = ON ] && return 0
    if ! kill -0 "${pids[n]}" 2>/dev/null; then
      echo "Node $n did not start:" >&2
      tail -n 30 "$base/node$n/error.log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "Node $n did not join the cluster." >&2
  return 1
}

status_of() {
  node_sql "$1" -N -e "SET SESSION wsrep_sync_wait=0; SHOW STATUS LIKE '$2'" 2>/dev/null | cut -f2
}

node_sql() {
  local n="$1"
  shift
  mariadb --defaults-file="$base/node$n/my.cnf" "$@"
}

for n in 0 1 2; do write_node_config "$n"; done
user_arg=()
[ "$(id -u)" -ne 0 ] || user_arg=(--user=root)
mkdir -p "$base/node0/data"
# The first node's system tables; the others get theirs by state transfer.
mariadb-install-db --defaults-file="$base/node0/my.cnf" --auth-root-authentication-method=normal \
  --skip-test-db --wsrep-on=OFF "${user_arg[@]}" >"$base/install.log" 2>&1 || {
  cat "$base/install.log" >&2
  exit 1
}
# Run as root, the state transfer's rsync daemon writes as "nobody".
if [ "$(id -u)" -eq 0 ]; then
  chmod 0711 "$base" "$base/node1" "$base/node2"
  chown nobody "$base/node1/data" "$base/node2/data"
fi
start_node 0 --wsrep-new-cluster
start_node 1
start_node 2
echo "Cluster size: $(status_of 0 wsrep_cluster_size)" \
  "(SQL ports ${sql_ports[*]})"

# The delivered database must load on the cluster as it stands.
node_sql 0 -e "CREATE DATABASE lumora30 CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"
node_sql 0 lumora30 <"$root/db/schema.sql"
node_sql 0 lumora30 <"$root/db/seed.sql"
for n in 1 2; do
  tables="$(node_sql "$n" -N -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='lumora30'")"
  expected="$(node_sql 0 -N -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='lumora30'")"
  if [ "$tables" != "$expected" ]; then
    echo "Node $n holds $tables tables of $expected." >&2
    exit 1
  fi
done

if [ ${#ctest_args[@]} -eq 0 ]; then
  names=()
  while IFS= read -r file; do
    names+=("$(basename "$file" .cpp)")
  done < <(grep -rl --include='tst_*.cpp' 'RunAsWorkstations' "$root/tests" | sort)
  regex="$(IFS='|'; echo "_(${names[*]})\$")"
  ctest_args=(-R "$regex")
fi

export QT_QPA_PLATFORM=offscreen
export LUMORA_TEST_DB_HOST=127.0.0.1
export LUMORA_TEST_DB_PORT="${sql_ports[0]}"
export LUMORA_TEST_DB_NODES="127.0.0.1:${sql_ports[0]},127.0.0.1:${sql_ports[1]},127.0.0.1:${sql_ports[2]}"
cd "$build"
failed=0
for run in $(seq 1 "$runs"); do
  echo "== Run $run of $runs"
  ctest --output-on-failure --parallel 4 --timeout 600 "${ctest_args[@]}" || failed=1
done
for n in 0 1 2; do
  echo "Node $n: $(node_sql "$n" -N -e "SET SESSION wsrep_sync_wait=0; SHOW STATUS WHERE Variable_name IN
    ('wsrep_local_cert_failures','wsrep_local_bf_aborts','wsrep_cluster_size')" | tr '\t\n' '= ')"
done
exit "$failed"
