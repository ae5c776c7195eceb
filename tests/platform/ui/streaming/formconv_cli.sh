#!/usr/bin/env bash
# korvane-formconv from the command line: conversions both ways, --check with the
# error position, exit statuses, and an output file left alone when the input is bad.
#   formconv_cli.sh FORMCONV WORK_DIR
set -euo pipefail
formconv=$1 work=$2
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >form.txt <<'FORM'
object Form1: TSomeForm
  Caption = 'It''s'
  Widths = (
    11
    64)
  object Edit1: TSomeEdit
    DataControl = Data1
  end
end
FORM
"$formconv" --to-binary form.txt form.bin
[ "$(head -c 4 form.bin)" = "TPF0" ] || fail "no binary signature"
"$formconv" --to-text form.bin back.txt
cmp form.txt back.txt || fail "text changed in a round trip"
out=$("$formconv" --check form.bin) || fail "--check refused a good form"
[ "$out" = "form.bin: well formed (binary)" ] || fail "unexpected --check output: $out"

printf 'object Form1: TSomeForm\n  Caption = \x27open\nend\n' >bad.txt
echo keep >target.bin
set +e
err=$("$formconv" --to-binary bad.txt target.bin 2>&1); rc=$?
set -e
[ $rc -eq 1 ] || fail "exit status $rc for a malformed form"
[ "$err" = "bad.txt: Line 2, column 13: Unterminated string" ] || fail "unexpected message: $err"
[ "$(cat target.bin)" = "keep" ] || fail "output overwritten after an error"

head -c 30 form.bin >cut.bin
set +e
err=$("$formconv" --check cut.bin 2>&1); rc=$?
set -e
[ $rc -eq 1 ] || fail "exit status $rc for a truncated form"
case "$err" in "cut.bin: Offset "*": Unexpected end of form stream") ;; *) fail "unexpected message: $err" ;; esac

set +e
"$formconv" --to-text 2>/dev/null; rc=$?
set -e
[ $rc -eq 2 ] || fail "exit status $rc for wrong usage"
echo "korvane-formconv behaves"
