#!/usr/bin/env bash
# Runs a command against the test bed's PostgreSQL: libpq's PGHOST, PGPORT, PGUSER and PGPASSWORD of
# the running cluster and PGDATABASE velta_compat (its compatibility schema), which psqlODBC falls
# back to where a data source or a login names none.
#   with-postgres.sh BUILD_TREE COMMAND...
set -euo pipefail
tree=${1:?usage: with-postgres.sh BUILD_TREE COMMAND...}
shift
env_file="$tree/testbed/postgres.env"
[ -f "$env_file" ] || { echo "no PostgreSQL test bed: run scripts/pg-testbed.sh start $tree" >&2; exit 1; }
set -a
# shellcheck disable=SC1090
. "$env_file"
set +a
PGPASSWORD=$(cat "$VELTA_PG_PASSWORD_FILE")
PGDATABASE=velta_compat
export PGPASSWORD PGDATABASE
exec "$@"
