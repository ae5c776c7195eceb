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

# A class name's length byte must stay below the component prefix (0xF0): the longest
# name a reader can read converts and reads back; longer ones are refused, nothing written.
for len in 239 240 247 255 256; do
  cls="T$(head -c $((len - 1)) /dev/zero | tr '\0' 'x')"
  printf 'object Form1: %s\nend\n' "$cls" >long.txt
  echo keep >long.bin
  set +e
  err=$("$formconv" --to-binary long.txt long.bin 2>&1); rc=$?
  checked=$("$formconv" --check long.txt 2>&1); crc=$?
  set -e
  if [ "$len" -le 239 ]; then
    [ $rc -eq 0 ] && [ $crc -eq 0 ] || fail "class name of $len bytes refused: $err"
    "$formconv" --to-text long.bin long.back.txt || fail "class name of $len bytes cannot be read back"
    cmp long.txt long.back.txt || fail "class name of $len bytes changed in a round trip"
  else
    [ $rc -eq 1 ] && [ $crc -eq 1 ] || fail "exit status $rc/$crc for a class name of $len bytes"
    case "$err" in "long.txt: Line 1, column 15: Class name longer than 239 bytes") ;;
      *) fail "unexpected message for $len bytes: $err" ;; esac
    [ "$checked" = "$err" ] || fail "--check says otherwise for $len bytes: $checked"
    [ "$(cat long.bin)" = "keep" ] || fail "output written for a class name of $len bytes"
  fi
done
printf 'object T%s\nend\n' "$(head -c 250 /dev/zero | tr '\0' 'y')" >unnamed.txt
set +e
err=$("$formconv" --to-binary unnamed.txt unnamed.bin 2>&1); rc=$?
set -e
[ $rc -eq 1 ] && [ ! -e unnamed.bin ] || fail "an unnamed component's long class name was converted"
[ "$err" = "unnamed.txt: Line 1, column 8: Class name longer than 239 bytes" ] || fail "unexpected message: $err"

set +e
"$formconv" --to-text 2>/dev/null; rc=$?
set -e
[ $rc -eq 2 ] || fail "exit status $rc for wrong usage"
echo "korvane-formconv behaves"
