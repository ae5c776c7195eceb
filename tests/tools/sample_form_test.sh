#!/usr/bin/env bash
# Runs one sample form with korvane-run in the headless host, driven by CASES/NAME.script
# (its expect lines check what the form shows), then compares the data with
# CASES/NAME.expected (CASES/NAME.sql run over it) and checks that each control screenshot
# named in CASES/NAME.images ("FILE MIN_COLOURS" a line) shows a picture rather than an
# empty box.
#
# On SQLite the form runs over a copy of the sample database, checked with sqlite3. On
# PostgreSQL the sample data is loaded into a new database of the test server (described
# by its STATE file) and the form is the sample's own with one line added to each data
# control, its connect text; the server is checked with psql.
# usage: sample_form_test.sh KORVANE_RUN SAMPLE_DB FORM CASES [postgres STATE CHINOOK_SQL]
# On PostgreSQL, exits 77 (skipped) with the reason when the test server is not running.
set -u
run=$(realpath "$1") db=$2 form=$3 cases=$4 backend=${5:-sqlite}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$form" .kfm)
dir=$(mktemp -d)
cleanup() { rm -rf "$dir"; }
trap cleanup EXIT
passed=0 failed=0
fail() { echo "FAIL: $name ($backend): $*"; failed=$((failed + 1)); }

case "$backend" in
sqlite)
  cp "$db" "$dir/chinook.db"
  cp "$form" "$dir/"
  check() { sqlite3 "$dir/chinook.db" < "$1"; }
  timeout=60
  ;;
postgres)
  state=$6 chinook=$7
  source "$here/pg/chinook_server.sh"
  on_server "$form" > "$dir/$name.kfm"
  grep -q "Connect = 'ODBC;" "$dir/$name.kfm" || { echo "FAIL: the form names no database to change"; exit 1; }
  check() { "$psql" -At -h "$host" -p "$port" -U "$user" -d "$server" -f "$1"; }
  timeout=90
  ;;
*)
  echo "FAIL: unknown backend $backend"; exit 1 ;;
esac

cp "$cases/$name.script" "$dir/"
# Started from another folder: the form's database resolves beside the form.
(cd / && timeout "$timeout" "$run" --host=headless --script="$dir/$name.script" "$dir/$name.kfm") > "$dir/out.txt" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  fail "korvane-run exit status $status"; cat "$dir/out.txt"
else
  passed=$((passed + 1))
fi

if [ -f "$cases/$name.sql" ]; then
  if ! check "$cases/$name.sql" > "$dir/db.txt" 2>&1; then
    fail "reading the data back"; cat "$dir/db.txt"
  elif ! diff -u "$cases/$name.expected" "$dir/db.txt"; then
    fail "the data differs from $name.expected"
  else
    passed=$((passed + 1))
  fi
fi

if [ -f "$cases/$name.images" ]; then
  while read -r file least; do
    n=$(python3 "$here/png_colours.py" "$dir/$file")
    if [ -z "$n" ] || [ "$n" -lt "$least" ]; then
      fail "$file has ${n:-no} colours, a picture has at least $least"
    else
      passed=$((passed + 1))
    fi
  done < "$cases/$name.images"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
