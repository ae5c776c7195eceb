#!/usr/bin/env bash
# The sample customers form in real windows: korvane-run with the SDL host inside the
# test's X server, driven by X input from xdotool. The navigator's Next is clicked
# twice, a company typed into its edit and the navigator's Update clicked; the saved
# row must be in the database file while the form is still open. Then the window is
# closed the way a window manager closes it and the program must end cleanly.
# usage: sdl_customers_test.sh KORVANE_RUN SAMPLE_DB CUSTOMERS_FORM X_CLOSE [LSAN_SUPPRESSIONS]
set -u
run=$(realpath "$1") db=$2 form=$3 xclose=$(realpath "$4") suppressions=${5:-}
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool > /dev/null; then
  echo "SKIP: needs an X server (xvfb-run) and xdotool"; exit 0
fi
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
finish() {
  [ "$failed" -ne 0 ] && { echo "--- korvane-run said:"; cat "$dir/out.txt"; }
  echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit $?
}
sql() { sqlite3 "$dir/chinook.db" "$1"; }
# Waits up to $1 seconds for the SQL in $2 to give $3.
wait_for() {
  local deadline=$(($(date +%s) + $1))
  while [ "$(sql "$2")" != "$3" ]; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

cp "$db" "$dir/chinook.db"
cp "$form" "$dir/customers.kfm"
# In a sanitizer build the leak checker also leaves out the D-Bus connection SDL keeps
# (libdbus caches it until the process ends).
if [ -n "$suppressions" ]; then
  { cat "$suppressions"; echo "leak:libdbus-1.so"; } > "$dir/lsan.supp"
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp:print_suppressions=0"
fi
others="SELECT * FROM Customer WHERE CustomerId <> 3 ORDER BY CustomerId"
before=$(sql "$others")

"$run" --host=sdl "$dir/customers.kfm" > "$dir/out.txt" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Chinook - Customers$' | head -1)
if [ -z "$window" ]; then fail "the customers window did not appear"; finish; fi
passed=$((passed + 1))

# Window coordinates are the form's client coordinates (the bare server adds no
# frame). The navigator sits at (12, 12), its buttons 30 pixels wide: Next is the
# third, Update the seventh. The company edit is at (100, 108), 300 by 21.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
click 87 24
click 87 24
click 250 118
xdotool type --delay 30 "Korvane SDL"
click 207 24

# Customer 3 (the third record) holds the company once Update has run, with the form
# still open; nothing else changed.
if wait_for 30 "SELECT Company FROM Customer WHERE CustomerId = 3" "Korvane SDL"; then
  passed=$((passed + 1))
else
  fail "customer 3's company is '$(sql "SELECT Company FROM Customer WHERE CustomerId = 3")' after Update"
fi
if [ "$(sql "$others")" != "$before" ]; then fail "other customers changed"; else passed=$((passed + 1)); fi

# Closing the window ends the program with status 0.
"$xclose" "$window"
for _ in $(seq 1 150); do kill -0 "$pid" 2> /dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2> /dev/null; then
  fail "korvane-run still runs 30 s after its window was closed"
else
  wait "$pid"; status=$?; pid=
  if [ "$status" -ne 0 ]; then fail "korvane-run exit status $status"; else passed=$((passed + 1)); fi
fi
finish
