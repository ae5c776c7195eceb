#!/usr/bin/env bash
# Runs one sample form with korvane-run in the headless host over a copy of the sample
# database, driven by CASES/NAME.script (its expect lines check what the form shows),
# then compares the database with CASES/NAME.expected (the output of sqlite3 over
# CASES/NAME.sql) and checks that each control screenshot named in CASES/NAME.images
# ("FILE MIN_COLOURS" a line) shows a picture rather than an empty box.
# usage: sample_form_test.sh KORVANE_RUN SAMPLE_DB FORM CASES
set -u
run=$(realpath "$1") db=$2 form=$3 cases=$4
name=$(basename "$form" .kfm)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
fail() { echo "FAIL: $name: $*"; failed=$((failed + 1)); }

cp "$db" "$dir/chinook.db"
cp "$form" "$dir/"
cp "$cases/$name.script" "$dir/"
# Started from another folder: the form's database resolves beside the form.
(cd / && timeout 60 "$run" --host=headless --script="$dir/$name.script" "$dir/$name.kfm") > "$dir/out.txt" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  fail "korvane-run exit status $status"; cat "$dir/out.txt"
else
  passed=$((passed + 1))
fi

if [ -f "$cases/$name.sql" ]; then
  if ! sqlite3 "$dir/chinook.db" < "$cases/$name.sql" > "$dir/db.txt" 2>&1; then
    fail "sqlite3"; cat "$dir/db.txt"
  elif ! diff -u "$cases/$name.expected" "$dir/db.txt"; then
    fail "the database differs from $name.expected"
  else
    passed=$((passed + 1))
  fi
fi

if [ -f "$cases/$name.images" ]; then
  while read -r file least; do
    n=$(python3 "$(dirname "$0")/png_colours.py" "$dir/$file")
    if [ -z "$n" ] || [ "$n" -lt "$least" ]; then
      fail "$file has ${n:-no} colours, a picture has at least $least"
    else
      passed=$((passed + 1))
    fi
  done < "$cases/$name.images"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
