#!/usr/bin/env bash
# usage: designer_script_test.sh KORVANE_DESIGNER KORVANE_RUN SAMPLE_DB
# A UI script designs a form in the headless host: a data control over the sample
# database and an edit bound to one of its fields, properties typed and chosen from
# the inspector's value lists (the database's file dialog closed with OK and no name
# changes nothing), saved through the Save As dialog. The saved text is checked (it
# holds nothing the user did not set), then korvane-run runs the form and shows the
# first record. Unreadable form files are refused with a message and change nothing.
set -u
designer=$(realpath "$1") run=$(realpath "$2") db=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$db" "$dir/chinook.db"
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

printf 'object Form1: TForm\n  Left = \n' > "$dir/broken.kfm"
cp "$dir/broken.kfm" "$dir/broken.orig"

cat > "$dir/design.txt" <<'SCRIPT'
click Designer.Palette.TDAOData
click Form1 17 14
expect Form1.DAOData1.Left = 16
expect Designer.Inspector.PropertyName = 'Name'
set Designer.Inspector.PropertyName = '(About)'
expect Designer.Inspector.Value = ''
set Designer.Inspector.PropertyName = 'DatabaseName'
type Designer.Inspector.ValueEdit "chinook.db"
key Designer.Inspector.ValueEdit Enter
expect Form1.DAOData1.DatabaseName = 'chinook.db'
expect Designer.PaletteTabs.ActivePage = 'Korvane'
click Designer.Inspector.Ellipsis
set OpenDialog.FileNameEdit.Text = ''
answer OK
expect Form1.DAOData1.DatabaseName = 'chinook.db'
set Designer.Inspector.PropertyName = 'RecordsetType'
type Designer.Inspector.ValueList "3"
key Designer.Inspector.ValueList Enter
answer OK
expect Form1.DAOData1.RecordsetType = 2
expect Designer.Inspector.Value = '2 - dbOpenDynaset'
set Designer.Inspector.PropertyName = 'RecordSource'
key Designer.Inspector.ValueList Down alt
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Enter
expect Form1.DAOData1.RecordSource = 'Artist'
set Designer.Inspector.PropertyName = 'Active'
key Designer.Inspector.ValueList Down alt
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Enter
expect Form1.DAOData1.Active = True
click Designer.Palette.TDAOEdit
click Form1 16 60
expect Designer.ComponentList.ItemIndex = 2
set Designer.Inspector.PropertyName = 'DataControl'
key Designer.Inspector.ValueList Down alt
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Enter
expect Form1.DAOEdit1.DataControl = DAOData1
set Designer.Inspector.PropertyName = 'DataFieldName'
key Designer.Inspector.ValueList Down alt
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Down
key Designer.Inspector.ValueList Enter
expect Form1.DAOEdit1.DataFieldName = 'Name'
click Designer.SaveAsButton
set SaveDialog.FileNameEdit.Text = 'designed.kfm'
click SaveDialog.OkButton
click Designer.OpenButton
set OpenDialog.FileNameEdit.Text = 'broken.kfm'
click OpenDialog.OkButton
answer OK
expect Form1.DAOEdit1.DataFieldName = 'Name'
quit
SCRIPT
(cd "$dir" && timeout 60 "$designer" --host=headless --script="$dir/design.txt") > "$dir/design.out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then fail "korvane-designer exit status $status"; cat "$dir/design.out"; else passed=$((passed + 1)); fi

form="$dir/designed.kfm"
if [ ! -f "$form" ]; then
  fail "the designed form was not saved"
else
  missing=""
  for line in "object Form1: TForm" "  object DAOData1: TDAOData" "    DatabaseName = 'chinook.db'" \
              "    RecordSource = 'Artist'" "    Active = True" "  object DAOEdit1: TDAOEdit" \
              "    DataControl = DAOData1" "    DataFieldName = 'Name'"; do
    grep -qxF -- "$line" "$form" || missing="$missing [$line]"
  done
  if grep -q "RecordsetType" "$form"; then missing="$missing [RecordsetType stays at its default]"; fi
  for unset in ActiveControl About Connect; do
    if grep -q "^ *$unset = " "$form"; then missing="$missing [no $unset: the user never set it]"; fi
  done
  if [ -n "$missing" ]; then fail "saved form lacks:$missing"; cat "$form"; else passed=$((passed + 1)); fi
fi
if cmp -s "$dir/broken.kfm" "$dir/broken.orig"; then passed=$((passed + 1)); else fail "broken.kfm was changed"; fi

# The saved form runs: the edit shows the first artist, Next shows the second.
first=$(sqlite3 "$dir/chinook.db" "SELECT Name FROM Artist ORDER BY ArtistId LIMIT 1")
second=$(sqlite3 "$dir/chinook.db" "SELECT Name FROM Artist ORDER BY ArtistId LIMIT 1 OFFSET 1")
cat > "$dir/run.txt" <<SCRIPT
expect DAOEdit1.Text = '$first'
click DAOData1 75 12
expect DAOEdit1.Text = '$second'
quit
SCRIPT
(cd / && timeout 60 "$run" --host=headless --script="$dir/run.txt" "$form") > "$dir/run.out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then fail "korvane-run exit status $status"; cat "$dir/run.out"; else passed=$((passed + 1)); fi

# A form file that cannot be read on the command line: a clear message, status 1.
(cd "$dir" && timeout 60 "$designer" --host=headless broken.kfm) > "$dir/open.out" 2>&1
status=$?
if [ "$status" -ne 1 ] || ! grep -q "Cannot open .*broken.kfm" "$dir/open.out"; then
  fail "opening broken.kfm: status $status"; cat "$dir/open.out"
elif ! cmp -s "$dir/broken.kfm" "$dir/broken.orig"; then
  fail "broken.kfm was changed"
else
  passed=$((passed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
