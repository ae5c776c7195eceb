#!/usr/bin/env bash
# The layer guard run over small trees of one file each: it must refuse an include that
# breaks a rule, naming the file, and pass the includes the rules allow (the grid's
# editor including its own units, design-time code and the designer including it).
# Usage: layers_guard_test.sh GUARD_SCRIPT
set -uo pipefail
guard=${1:?usage: layers_guard_test.sh GUARD_SCRIPT}
# shellcheck source=guard_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/guard_case.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case name | file | the header it includes | expected exit status
cases=(
  "platform includes the package|platform/ui/core/a.cpp|data/DAOData.h|1"
  "package includes the engine|data/a.cpp|daoengine/engine.h|1"
  "grid includes its editor|grid/DAOGrid.cpp|grid/editor/columns.h|1"
  "grid header includes its editor|grid/DAOGrid.h|grid/editor/EditCol.h|1"
  "package includes the grid editor|package/package.cpp|grid/editor/DAOGridEditor.h|1"
  "runner includes the grid editor|tools/run/main.cpp|grid/editor/columns.h|1"
  "another editor folder|lookup/editor/a.cpp|grid/editor/columns.h|1"
  "editor includes its own units|grid/editor/columns.cpp|grid/editor/EditCol.h|0"
  "design code includes the editor|design/DAOReg.cpp|grid/editor/DAOGridEditor.h|0"
  "designer includes the editor|tools/designer/a.cpp|grid/editor/columns.h|0"
  "package includes the grid|package/package.cpp|grid/DAOGrid.h|0"
)
failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r name file header expected <<<"$c"
  tree="$work/${name// /_}"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// A file of the case.\n#include "%s"\n' "$header" > "$tree/$file"
  judge_guard "$name" "$guard" "$tree" "$file" "$expected"
done
[ "$failures" -eq 0 ] && echo "All ${#cases[@]} trees judged right."
exit $((failures > 0))
