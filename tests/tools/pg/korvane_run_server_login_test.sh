#!/usr/bin/env bash
# korvane-run and a workspace logging into the test PostgreSQL server: the customers form
# over the server with its data control on a workspace of the server's user, who has no
# account in the workgroup file. The server checks the password, which comes on standard
# input (asked first with --login, or after the server refuses the empty one); a wrong one
# is refused with the server's reason; neither is ever printed.
# usage: korvane_run_server_login_test.sh KORVANE_RUN KORVANE_WORKGROUP STATE CHINOOK_SQL SAMPLE_DB CUSTOMERS_FORM
# Exits 77 (skipped) with the reason when the test server is not running.
set -u
run=$(realpath "$1") wg=$(realpath "$2") state=$3 chinook=$4 db=$5 form=$6
name=login
dir=$(mktemp -d)
source "$(dirname "$0")/chinook_server.sh"
password=$PGPASSWORD
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# The workgroup file knows admin only; libpq finds no password of its own.
unset PGPASSWORD
export PGPASSFILE=$dir/no-pgpass
printf 'Admin-1\n' | "$wg" create "$dir/office.wg" >/dev/null || { echo "FAIL: korvane-workgroup create"; exit 1; }
export KORVANE_SYSTEMDB=$dir/office.wg
on_server "$form" | sed -e "s/^    RecordSource = 'Customer'$/&\n    DAOWorkspace = Office/" | sed '$d' > "$dir/login.kfm"
printf "  object Office: TDaoWorkspace\n    Active = True\n    User = '%s'\n  end\nend\n" "$user" >> "$dir/login.kfm"
printf "expect EditFirstName.Text = 'Lu'#237's'\nexpect Office.Active = True\n" > "$dir/data.script"

wrong="Wr0ng-$password"
# --login asks for the password before the form opens its data; without it korvane-run
# asks once the server refuses the empty password, and reads the form again.
# input | option | status | script | text the output must hold
cases=(
  "$password|--login|0|data|"
  "$wrong|--login|1||password authentication failed"
  "$password||0|data|"
  "$wrong||1||password authentication failed"
)
for c in "${cases[@]}"; do
  IFS='|' read -r input option status script text <<< "$c"
  args=(--host=headless)
  [ -n "$option" ] && args+=("$option")
  [ -n "$script" ] && args+=(--script="$dir/$script.script")
  (cd "$dir" && printf '%s\n' "$input" | timeout 90 "$run" "${args[@]}" login.kfm) > "$dir/out.txt" 2>&1
  got=$?
  what="input ${input:0:2}... ${option:-without --login}"
  if [ "$got" -ne "$status" ]; then
    fail "$what: exit status $got, not $status"; sed "s/$password/<password>/g" "$dir/out.txt"; continue
  fi
  if [ -n "$text" ] && ! grep -qF "$text" "$dir/out.txt"; then
    fail "$what: the output does not say '$text'"; sed "s/$password/<password>/g" "$dir/out.txt"; continue
  fi
  if grep -qF -e "$password" "$dir/out.txt"; then
    fail "$what: the password was printed"; continue
  fi
  passed=$((passed + 1))
done
# The form file holds no password.
if grep -qF "$password" "$dir/login.kfm"; then fail "the form holds the password"; else passed=$((passed + 1)); fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
