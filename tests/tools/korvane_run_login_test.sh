#!/usr/bin/env bash
# korvane-run and a workspace whose user has a password, with a workgroup file made by
# korvane-workgroup: the password comes on standard input, never from the command line.
# usage: korvane_run_login_test.sh KORVANE_RUN KORVANE_WORKGROUP SAMPLE_DB CUSTOMERS_FORM
set -u
run=$(realpath "$1") wg=$(realpath "$2") db=$3 form=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

unset KORVANE_SYSTEMDB
printf 'Admin-1\n' | "$wg" create "$dir/office.wg" >/dev/null || { echo "FAIL: korvane-workgroup create"; exit 1; }
printf 'Secret-7\n' | "$wg" add "$dir/office.wg" maria >/dev/null || { echo "FAIL: korvane-workgroup add"; exit 1; }

# The sample customers form with its data control on a workspace of user maria: stored
# active (the form opens its data at once), or inactive as forms usually store it.
cp "$db" "$dir/chinook.db"
cp "$form" "$dir/plain.kfm"
with_workspace() {  # ACTIVE(True|False)
  sed -e "s/^    RecordSource = 'Customer'$/&\n    DAOWorkspace = Office/" \
      -e "s/^    Active = True$/    Active = $1/" "$form" | sed '$d'
  printf "  object Office: TDaoWorkspace\n    Active = %s\n    User = 'maria'\n  end\nend\n" "$1"
}
with_workspace True > "$dir/active.kfm"
with_workspace False > "$dir/inactive.kfm"
printf "expect EditFirstName.Text = 'Lu'#237's'\nexpect Office.Active = True\n" > "$dir/data.script"
printf "expect DAOData1.Active = False\nexpect EditFirstName.Text = ''\n" > "$dir/nodata.script"

# The plain form's picture, taken without the workgroup file: a form that logged in
# shows the same.
(cd "$dir" && timeout 60 "$run" --host=headless --screenshot=plain.png plain.kfm) >/dev/null 2>&1
export KORVANE_SYSTEMDB=$dir/office.wg

# form | option | standard input | status | script | text the output must hold
cases=(
  "active||Secret-7|0|data|"
  "inactive|--login|Secret-7|0|data|"
  "inactive|||0|nodata|"
  "active||Wr0ng-9|1||Not a valid account name or password."
  "inactive|--login|Wr0ng-9|1||Not a valid account name or password."
  "active||<none>|1||No password given on standard input."
)
for c in "${cases[@]}"; do
  IFS='|' read -r name option input status script text <<< "$c"
  shot=$dir/shot.png
  rm -f "$shot"
  args=(--host=headless)
  [ -n "$option" ] && args+=("$option")
  [ -n "$script" ] && args+=(--script="$dir/$script.script" --screenshot="$shot")
  if [ "$input" = "<none>" ]; then
    (cd "$dir" && timeout 60 "$run" "${args[@]}" "$name.kfm" < /dev/null) > "$dir/out.txt" 2>&1
  else
    (cd "$dir" && printf '%s\n' "$input" | timeout 60 "$run" "${args[@]}" "$name.kfm") > "$dir/out.txt" 2>&1
  fi
  got=$?
  what="$name form ${option:-without --login}, input '$input'"
  if [ "$got" -ne "$status" ]; then
    fail "$what: exit status $got, not $status"; cat "$dir/out.txt"; continue
  fi
  if [ -n "$text" ] && ! grep -qF "$text" "$dir/out.txt"; then
    fail "$what: the output does not say '$text'"; cat "$dir/out.txt"; continue
  fi
  if grep -qe "Secret-7" -e "Wr0ng-9" "$dir/out.txt"; then
    fail "$what: the password was printed"; cat "$dir/out.txt"; continue
  fi
  if [ "$script" = data ] && ! cmp -s "$shot" "$dir/plain.png"; then
    fail "$what: the screenshot differs from the plain form's"; continue
  fi
  passed=$((passed + 1))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
