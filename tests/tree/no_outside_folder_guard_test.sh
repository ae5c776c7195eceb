#!/usr/bin/env bash
# The guard against naming the folder beside the checkout, run over small trees: it
# must fail for a reference in code, build files, scripts, prose and new files, and
# pass for a tree whose only likenesses are other words (shared_ptr, shared library)
# or ignored build output.
# Usage: no_outside_folder_guard_test.sh GUARD_SCRIPT
set -uo pipefail
guard=${1:?usage: no_outside_folder_guard_test.sh GUARD_SCRIPT}
# shellcheck source=guard_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/guard_case.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ref='..''/shared'

# case name | file | its text | tracked (add) or new | expected exit status
cases=(
  "cmake|CMakeLists.txt|set(data \${PROJECT_SOURCE_DIR}/$ref/data)|add|1"
  "code|src/fixture.cpp|auto dir = std::string(\"$ref/data/bmp\");|add|1"
  "deeper|tests/x/test.cpp|const char* p = \"../$ref/data\";|add|1"
  "script|scripts/run|echo \"needs $ref/data/chinook\"|add|1"
  "prose|docs/notes.md|The fixtures come from $ref beside the checkout.|add|1"
  "new file|tools/new.sh|cp $ref/data/x .|new|1"
  "other words|src/ok.cpp|std::shared_ptr<int> p; // a shared library, ./shared/x|add|0"
  "ignored output|build/log.txt|copied from $ref/data|new|0"
)
failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r name file text mode expected <<<"$c"
  tree="$work/${name// /_}"
  mkdir -p "$tree"
  git -C "$tree" init -q
  echo "/build*/" > "$tree/.gitignore"
  echo "clean" > "$tree/README"
  git -C "$tree" add .gitignore README
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$text" > "$tree/$file"
  if [ "$mode" = add ]; then git -C "$tree" add "$file"; fi
  judge_guard "$name" "$guard" "$tree" "$file" "$expected"
done
# Without git: every file outside the build folders.
plain="$work/plain"
mkdir -p "$plain/src" "$plain/build"
echo "see $ref" > "$plain/build/out.txt"
echo "int x;" > "$plain/src/a.cpp"
bash "$guard" "$plain" >/dev/null || { echo "FAIL plain tree: a clean archive is refused"; failures=$((failures + 1)); }
echo "open(\"$ref/data\")" > "$plain/src/b.py"
bash "$guard" "$plain" >/dev/null && { echo "FAIL plain tree: a reference outside git is missed"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "All ${#cases[@]} trees and the plain tree judged right."
exit $((failures > 0))
