#!/usr/bin/env bash
# Runs one sample form with korvane-run over the Chinook data loaded into the test
# PostgreSQL server: the form is the sample's own with one connect line added to each
# data control, driven by CASES/NAME.script; the server is then checked with psql
# against CASES/NAME.expected (CASES/NAME.sql run there).
# usage: sample_form_pg_test.sh KORVANE_RUN STATE CHINOOK_SQL FORM CASES
# Exits 77 (skipped) with the reason when the test server is not running.
set -u
run=$(realpath "$1") state=$2 chinook=$3 form=$4 cases=$5
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$form" .kfm)
if [ ! -f "$state" ]; then echo "SKIPPED: no test server (state file $state missing)"; exit 77; fi
if grep -q '^ERROR=' "$state"; then echo "SKIPPED: $(sed -n 's/^ERROR=//p' "$state")"; exit 77; fi
host=$(sed -n 's/^HOST=//p' "$state") port=$(sed -n 's/^PORT=//p' "$state")
user=$(sed -n 's/^USER=//p' "$state") bindir=$(sed -n 's/^BINDIR=//p' "$state")
PGPASSWORD=$(sed -n 's/^PASSWORD=//p' "$state")
export PGPASSWORD
psql="$bindir/psql"
[ -x "$psql" ] || psql=psql
db="chinook_${name}_$$"
dir=$(mktemp -d)
cleanup() {
  "$psql" -q -h "$host" -p "$port" -U "$user" -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT
passed=0 failed=0
fail() { echo "FAIL: $name: $*"; failed=$((failed + 1)); }

"$psql" -q -h "$host" -p "$port" -U "$user" -d postgres -c "CREATE DATABASE $db" || { echo "FAIL: createdb"; exit 1; }
python3 "$here/chinook_to_postgres.py" "$chinook" > "$dir/chinook.sql" &&
  "$psql" -q -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$user" -d "$db" -f "$dir/chinook.sql" > "$dir/load.txt" 2>&1 ||
  { echo "FAIL: loading Chinook"; cat "$dir/load.txt"; exit 1; }

# The one change: each data control names the server.
connect="ODBC;DRIVER=PostgreSQL;SERVER=$host;PORT=$port;DATABASE=$db;UID=$user"
sed "s|^\( *\)DatabaseName = 'chinook.db'|&\n\1Connect = '$connect'|" "$form" > "$dir/$name.kfm"
grep -q "Connect = 'ODBC;" "$dir/$name.kfm" || { echo "FAIL: the form names no database to change"; exit 1; }
cp "$cases/$name.script" "$dir/"
(cd / && timeout 90 "$run" --host=headless --script="$dir/$name.script" "$dir/$name.kfm") > "$dir/out.txt" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  fail "korvane-run exit status $status"; cat "$dir/out.txt"
else
  passed=$((passed + 1))
fi

if ! "$psql" -At -h "$host" -p "$port" -U "$user" -d "$db" -f "$cases/$name.sql" > "$dir/db.txt" 2>&1; then
  fail "psql"; cat "$dir/db.txt"
elif ! diff -u "$cases/$name.expected" "$dir/db.txt"; then
  fail "the server's data differs from $name.expected"
else
  passed=$((passed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
