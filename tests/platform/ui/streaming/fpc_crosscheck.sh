#!/usr/bin/env bash
# Cross-checks our form files with Free Pascal's independent implementation of the
# format: its reader must turn our binary form into text that converts back to the
# very same bytes, and its text reader must accept our text with the same values.
#   fpc_crosscheck.sh FORMCONV SAMPLE_WRITER PASCAL_SOURCE WORK_DIR
set -euo pipefail
formconv=$1 writer=$2 source=$3 work=$4

if ! command -v fpc >/dev/null; then
  echo "Free Pascal (fpc) is not installed; scripts/install-deps.sh installs it" >&2
  exit 77
fi
mkdir -p "$work/units"
fpc -v0 -O1 -FU"$work/units" -o"$work/fpc_formconv" "$source" >"$work/fpc.log" 2>&1 || {
  cat "$work/fpc.log" >&2
  exit 1
}

fail() { echo "FAIL: $*" >&2; exit 1; }

"$writer" "$work/sample.bin"

# Binary written by us, read by Free Pascal.
"$work/fpc_formconv" b2t "$work/sample.bin" "$work/fpc.txt" || fail "Free Pascal cannot read our binary form"
"$formconv" --to-binary "$work/fpc.txt" "$work/fpc-back.bin" || fail "we cannot read Free Pascal's text"
cmp "$work/sample.bin" "$work/fpc-back.bin" || {
  "$formconv" --to-text "$work/sample.bin" "$work/ours.txt"
  diff "$work/ours.txt" "$work/fpc.txt" >&2 || true
  fail "values differ after Free Pascal's reading of our binary form"
}

# Text written by us, read by Free Pascal.
"$formconv" --to-text "$work/sample.bin" "$work/ours.txt"
"$work/fpc_formconv" t2b "$work/ours.txt" "$work/fpc-from-text.bin" || fail "Free Pascal cannot read our text form"
"$formconv" --to-text "$work/fpc-from-text.bin" "$work/fpc-from-text.txt" || fail "we cannot read Free Pascal's binary"
diff "$work/ours.txt" "$work/fpc-from-text.txt" >&2 || fail "values differ after Free Pascal's reading of our text form"

# The grid's stored columns as Free Pascal shows them.
grep -q "ColWidths = (" "$work/fpc.txt" || fail "grid columns missing in Free Pascal's text"
echo "cross-check passed: $(stat -c %s "$work/sample.bin") bytes"
