#!/usr/bin/env bash
# daoprobe under scripts: usage probe_test.sh DAOPROBE ENGINE_SO BROKEN_ENGINE_SO
set -u
probe=$1 engine=$2 broken=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
dao35="{00000010-0000-0010-8000-00AA006D2EA4}"
dao30="{00025E15-0000-0000-C000-000000000046}"
failures=0 passed=0

# check NAME REGISTRY_TEXT SCRIPT_TEXT EXPECTED_STATUS [STDERR_TEXT]
check() {
  local name=$1 reg=$2 script=$3 want=$4 err=${5:-}
  printf '%s' "$reg" > "$dir/classes.reg"
  printf '%s\n' "$script" > "$dir/script.txt"
  KORVANE_CLASS_REGISTRY="$dir/classes.reg" timeout 60 "$probe" --host=headless --script="$dir/script.txt" \
    > "$dir/out.txt" 2> "$dir/err.txt"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit status $got, expected $want"; cat "$dir/out.txt" "$dir/err.txt"; failures=$((failures+1)); return
  fi
  if [ -n "$err" ] && ! grep -qxF "$err" "$dir/err.txt"; then
    echo "FAIL $name: standard error lacks the message"; cat "$dir/err.txt"; failures=$((failures+1)); return
  fi
  echo "ok $name"; passed=$((passed+1))
}

both="$dao35 $engine
$dao30 $engine
"
only30="$dao30 $engine
"

check "DAO 3.5 registered" "$both" \
"expect Form1.Caption = 'DAO Test'
expect Panel1.Caption = 'Microsoft DAO 3.5 is correctly installed on this computer.'
expect Button1.Caption = 'OK'
quit" 0

check "only DAO 3.0 registered" "$only30" \
"expect Panel1.Caption = 'Microsoft DAO 3.0 is correctly installed on this computer.'
quit" 0

check "Version fails" "$dao35 $broken
" \
"expect Panel1.Caption = 'Microsoft DAO 3.X is NOT installed on this computer.'
quit" 0

check "no engine registered" "" "quit" 1 \
"Can't open the DAO 3.X database engine. It is likely that the 32-bit DAO is not installed on this system. You will need to install it before proceeding."

check "Enter closes" "$both" "key Button1 Enter" 0
check "Escape closes" "$both" "key Button1 Escape" 0

check "a failed expect names its line" "$both" \
"expect Panel1.Caption = 'something else'" 3 \
"$dir/script.txt:1: expect Panel1.Caption: expected 'something else' but found 'Microsoft DAO 3.5 is correctly installed on this computer.'"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
