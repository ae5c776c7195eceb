#!/usr/bin/env bash
# usage: korvane_run_test.sh KORVANE_RUN SAMPLE_DB CUSTOMERS_FORM
set -u
run=$(realpath "$1") db=$2 form=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$db" "$dir/chinook.db"
cp "$form" "$dir/customers.kfm"
# (The form driven by a script and checked afterwards is sample_forms/customers.script.)
# Files named by options are taken where the program starts, though the form then runs
# in its own folder: a relative screenshot lands beside the caller, not beside the form.
mkdir -p "$dir/caller/shots" "$dir/forms"
cp "$dir/customers.kfm" "$dir/chinook.db" "$dir/forms/"
(cd "$dir/caller" && timeout 60 "$run" --host=headless --screenshot=shots/main.png ../forms/customers.kfm) > "$dir/out2.txt" 2>&1
status=$?
if [ "$status" -ne 0 ] || [ ! -s "$dir/caller/shots/main.png" ]; then
  echo "FAIL: relative screenshot: exit status $status, file $(ls "$dir/caller/shots")"; cat "$dir/out2.txt"; echo "0 passed, 1 failed"; exit 1
fi
echo "1 passed, 0 failed"
