#!/usr/bin/env bash
# usage: korvane_run_test.sh KORVANE_RUN SAMPLE_DB CUSTOMERS_FORM
set -u
run=$(realpath "$1") db=$2 form=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$db" "$dir/chinook.db"
cp "$form" "$dir/customers.kfm"
cat > "$dir/script.txt" <<'SCRIPT'
expect EditFirstName.Text = 'Lu'#237's'
click DAOData1 75 12
click DAOData1 75 12
expect EditFirstName.Text = 'Fran'#231'ois'
expect EditCity.Text = 'Montr'#233'al'
type EditCompany "Korvane Ltd"
click DAOData1 195 12
quit
SCRIPT
# The form is started from another folder: its database resolves beside the form.
(cd / && timeout 60 "$run" --host=headless --script="$dir/script.txt" "$dir/customers.kfm") > "$dir/out.txt" 2>&1
status=$?
if [ "$status" -ne 0 ]; then echo "FAIL: korvane-run exit status $status"; cat "$dir/out.txt"; echo "0 passed, 1 failed"; exit 1; fi
company=$(sqlite3 "$dir/chinook.db" "SELECT Company FROM Customer WHERE CustomerId = 3")
others=$(sqlite3 "$dir/chinook.db" "SELECT COUNT(*) FROM Customer WHERE Company = 'Korvane Ltd'")
if [ "$company" != "Korvane Ltd" ] || [ "$others" != "1" ]; then
  echo "FAIL: Company of customer 3 is '$company', rows with it: $others"; cat "$dir/out.txt"; echo "0 passed, 1 failed"; exit 1
fi
# Files named by options are taken where the program starts, though the form then runs
# in its own folder: a relative screenshot lands beside the caller, not beside the form.
mkdir -p "$dir/caller/shots" "$dir/forms"
cp "$dir/customers.kfm" "$dir/chinook.db" "$dir/forms/"
(cd "$dir/caller" && timeout 60 "$run" --host=headless --screenshot=shots/main.png ../forms/customers.kfm) > "$dir/out2.txt" 2>&1
status=$?
if [ "$status" -ne 0 ] || [ ! -s "$dir/caller/shots/main.png" ]; then
  echo "FAIL: relative screenshot: exit status $status, file $(ls "$dir/caller/shots")"; cat "$dir/out2.txt"; echo "1 passed, 1 failed"; exit 1
fi
echo "2 passed, 0 failed"
