#!/usr/bin/env bash
# usage: all_controls_test.sh KORVANE_RUN SAMPLE_DB ALL_CONTROLS_FORM
#
# The sample form with one of each field-bound control, run by korvane-run over a copy of
# the sample database: every control is read on two records, then the second employee's
# last name is typed, the "Based in Canada" box toggled, a title and a city chosen, and
# the record saved with the navigator's Update button. The database file is then read
# with sqlite3: the four columns hold the new values and nothing else in the file moved.
set -u
run=$(realpath "$1") db=$2 form=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$db" "$dir/chinook.db"
cp "$db" "$dir/before.db"
cp "$form" "$dir/all_controls.kfm"

passed=0 failed=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

# Navigator buttons are 30 pixels wide: First at 15, Next at 75, Last at 105, Update at 195.
cat > "$dir/script.txt" <<'SCRIPT'
expect EditLastName.Text = 'Adams'
expect RadioTitle.ItemIndex = 0
expect ListCity.ItemIndex = 1
expect CalendarHireDate.Year = 2002
expect CalendarHireDate.Month = 8
expect CalendarHireDate.Day = 14
click DAOData1 105 12
expect LabelFirstName.Caption = 'Laura'
expect ListCity.ItemIndex = 2
click DAOData1 15 12
click DAOData1 75 12
expect EditLastName.Text = 'Edwards'
expect LabelFirstName.Caption = 'Nancy'
expect PanelEmail.Caption = 'nancy@chinookcorp.com'
expect MemoAddress.Text = '825 8 Ave SW'
expect CheckCanada.State = cbChecked
expect RadioTitle.ItemIndex = 1
expect ListCity.ItemIndex = 0
expect ComboState.Text = 'AB'
expect CalendarHireDate.Month = 5
expect CalendarHireDate.Day = 1
expect RichNotes.Text = 'Nancy Edwards'#10'Works as Sales Manager in Calgary.'#10
click EditLastName 170 10
key EditLastName End
type EditLastName "son"
click CheckCanada 8 8
expect CheckCanada.State = cbUnchecked
click RadioTitle 30 75
expect RadioTitle.ItemIndex = 3
click ListCity 40 19
expect ListCity.ItemIndex = 1
click DAOData1 195 12
expect EditLastName.Text = 'Edwardsson'
click DAOData1 75 12
expect LabelFirstName.Caption = 'Jane'
click DAOData1 45 12
expect EditLastName.Text = 'Edwardsson'
expect CheckCanada.State = cbUnchecked
expect RadioTitle.ItemIndex = 3
expect ListCity.ItemIndex = 1
expect ComboState.Text = 'AB'
quit
SCRIPT
# Started from another folder: the form finds its database beside itself.
(cd / && timeout 60 "$run" --host=headless --script="$dir/script.txt" "$dir/all_controls.kfm") > "$dir/out.txt" 2>&1
status=$?
check "korvane-run exit status" 0 "$status"
[ "$status" -ne 0 ] && cat "$dir/out.txt"

check "changed columns of employee 2" "Edwardsson|USA|IT Manager|Edmonton" \
  "$(sqlite3 "$dir/chinook.db" "SELECT LastName, Country, Title, City FROM Employee WHERE EmployeeId = 2")"
check "untouched columns of employee 2 (state, address, hire date, photo, notes ...)" 0 \
  "$(sqlite3 "$dir/chinook.db" "ATTACH '$dir/before.db' AS b;
     SELECT COUNT(*) FROM (
       SELECT EmployeeId, FirstName, ReportsTo, BirthDate, HireDate, Address, State, PostalCode, Phone,
              Fax, Email, Photo, Notes FROM main.Employee WHERE EmployeeId = 2
       EXCEPT
       SELECT EmployeeId, FirstName, ReportsTo, BirthDate, HireDate, Address, State, PostalCode, Phone,
              Fax, Email, Photo, Notes FROM b.Employee WHERE EmployeeId = 2)")"
check "hire date kept as stored text" "text|2002-05-01 00:00:00" \
  "$(sqlite3 "$dir/chinook.db" "SELECT typeof(HireDate), HireDate FROM Employee WHERE EmployeeId = 2")"
# The whole file, table by table and row by row: only employee 2's row differs.
diff <(sqlite3 "$dir/before.db" .dump) <(sqlite3 "$dir/chinook.db" .dump) > "$dir/dump.diff"
check "rows that differ anywhere in the database" "1 1" \
  "$(grep -c '^< ' "$dir/dump.diff") $(grep -c '^> ' "$dir/dump.diff")"
check "the differing row" "INSERT INTO Employee VALUES(2," "$(grep '^> ' "$dir/dump.diff" | cut -c3-32)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
