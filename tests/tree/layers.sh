#!/usr/bin/env bash
# The rules between the layers (docs/architecture.md), checked on the tree and on the
# built programs:
#   - the platform never includes the package;
#   - the run-time library and the engine stand apart from the window layer;
#   - the package reaches the engine only by late-bound calls: no engine header;
#   - run-time code never includes the grid's design-time column editor (grid/editor/);
#   - run-time programs and libraries never load design code: none of them needs the
#     designer interface or the design-time package.
# Usage: layers.sh SOURCE_DIR [RUN-TIME BINARY...]
set -uo pipefail
root=${1:?usage: layers.sh SOURCE_DIR [RUN-TIME BINARY...]}
shift
cd "$root" || exit 2
package="engine data controls grid lookup design resources package probe"
runtime="engine data controls grid lookup resources package probe platform tools/run tools/formconv tools/workgroup tools/common"
# rule | folders whose files are checked | include prefixes they must not use
#      | folders among those that the rule leaves out (optional)
rules=(
  "the platform never includes the package|platform|engine/ data/ controls/ grid/ lookup/ design/ package/ resources/ probe/"
  "the run-time library includes no other layer|platform/rtl|ui/ host/ daoengine/ designer/"
  "the engine includes no window layer or designer|platform/daoengine|ui/ host/ designer/"
  "the window layer includes neither the engine nor the designer|platform/ui platform/host|daoengine/ designer/"
  "the package reaches the engine by late-bound calls only|$package|daoengine/"
  "run-time code never includes the grid's design-time editor|$runtime|grid/editor/|grid/editor"
)
failures=0
for rule in "${rules[@]}"; do
  IFS='|' read -r what folders prefixes exempt <<<"$rule"
  pattern=$(printf '%s\n' $prefixes | sed 's|^|^[[:space:]]*#[[:space:]]*include[[:space:]]*"|' | paste -sd'|')
  # shellcheck disable=SC2086
  hits=$(grep -r -n -E --include='*.h' --include='*.cpp' "$pattern" $folders 2>/dev/null)
  for left_out in $exempt; do
    hits=$(grep -v "^$left_out/" <<<"$hits")
  done
  if [ -n "$hits" ]; then
    echo "Broken rule: $what"
    echo "$hits"
    failures=$((failures + 1))
  fi
done
for binary in "$@"; do
  needed=$(readelf -d "$binary" 2>/dev/null | grep -E 'NEEDED.*libkorvane_design(er)?\.so')
  if [ -n "$needed" ]; then
    echo "Broken rule: run-time code never links design code: $(basename "$binary") needs"
    echo "$needed"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "The layers keep their rules (${#rules[@]} include rules, $# run-time binaries)."
exit $((failures > 0))
