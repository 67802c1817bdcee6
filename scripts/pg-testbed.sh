#!/usr/bin/env bash
# The private PostgreSQL 15 cluster of the administration library's tests, on loopback.
#   pg-testbed.sh start BUILD_TREE   starts it (after stopping what a killed run left) and writes
#                                    BUILD_TREE/testbed/postgres.env for the tests
#   pg-testbed.sh stop BUILD_TREE    stops it and removes its folder and that file
# The cluster lives in a folder of its own under /tmp, owned by the server's user and closed to
# others; as root everything runs as postgres (initdb refuses root, and root's home is closed to it).
set -euo pipefail

action=${1:?usage: pg-testbed.sh start|stop BUILD_TREE}
tree=$(cd "${2:?usage: pg-testbed.sh start|stop BUILD_TREE}" && pwd)
env_file="$tree/testbed/postgres.env"
bin=/usr/lib/postgresql/15/bin

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$env_file" ] || return 0
  local folder
  folder=$(sed -n 's/^VELTA_PG_FOLDER=//p' "$env_file")
  if [ -n "$folder" ] && [ -d "$folder/data" ]; then
    (cd "$folder" && as_server "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1) || true
  fi
  case "$folder" in /tmp/velta-pg.*) rm -rf "$folder" ;; esac
  rm -f "$env_file"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start() {
  stop
  local folder user password_file port started=""
  folder=$(mktemp -d /tmp/velta-pg.XXXXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  chmod 0700 "$folder"
  cd "$folder"
  user=$(as_server id -un)
  password_file="$folder/password"
  as_server sh -c "umask 077; head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' > '$password_file'"
  as_server "$bin/initdb" -D "$folder/data" -U "$user" -E UTF8 --locale=C.UTF-8 --auth-local=trust \
    --auth-host=scram-sha-256 --pwfile="$password_file" >"$folder/initdb.log" 2>&1 \
    || { cat "$folder/initdb.log" >&2; exit 1; }
  # A port found free may be taken before the server binds it: then another is tried.
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    if as_server "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$folder" start >/dev/null; then
      started=1
      break
    fi
  done
  [ -n "$started" ] || { cat "$folder/server.log" >&2; exit 1; }
  if [ "$(as_server "$bin/psql" -h "$folder" -p "$port" -U "$user" -d template1 -tAc \
        "select count(*) from pg_database where datname = current_user")" = 0 ]; then
    as_server "$bin/createdb" -h "$folder" -p "$port" -U "$user" "$user"
  fi
  mkdir -p "$tree/testbed"
  cat >"$env_file" <<EOF
PGHOST=127.0.0.1
PGPORT=$port
PGDATABASE=$user
PGUSER=$user
VELTA_PG_PASSWORD_FILE=$password_file
VELTA_PG_FOLDER=$folder
EOF
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: pg-testbed.sh start|stop BUILD_TREE" >&2; exit 2 ;;
esac
