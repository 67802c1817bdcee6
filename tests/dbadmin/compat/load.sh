#!/usr/bin/env bash
# Loads the compatibility schema (compat.sql) into the test bed's database velta_compat, made when
# missing, and sets the DBA role's search_path there: compat before pg_catalog.
#   load.sh BUILD_TREE   (after scripts/pg-testbed.sh start BUILD_TREE)
set -euo pipefail
tree=$(cd "${1:?usage: load.sh BUILD_TREE}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
env_file="$tree/testbed/postgres.env"
[ -f "$env_file" ] || { echo "no PostgreSQL test bed: run scripts/pg-testbed.sh start $tree" >&2; exit 1; }
set -a
# shellcheck disable=SC1090
. "$env_file"
set +a
PGPASSWORD=$(cat "$VELTA_PG_PASSWORD_FILE")
export PGPASSWORD
psql_run() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }
if [ "$(psql_run -tAc "select count(*) from pg_database where datname = 'velta_compat'")" = 0 ]; then
  psql_run -c "create database velta_compat"
fi
psql_run -d velta_compat -f "$here/compat.sql"
psql_run -d velta_compat -c 'alter role current_user in database velta_compat set search_path = compat, pg_catalog, "$user", public'
