#!/usr/bin/env bash
# The prose names real files: every path in backquotes in the README and docs/ that
# starts with a folder of the tree must exist (a file, or a folder). Paths under build/
# and names with wildcards or placeholders (*, {, NAME, ...) are not tree paths.
# Usage: doc_paths.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: doc_paths.sh SOURCE_DIR}
cd "$root" || exit 2
tops=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' -printf '%f\n' | paste -sd'|')
missing=0
checked=0
for doc in README.md docs/*.md; do
  [ -f "$doc" ] || continue
  while IFS= read -r path; do
    case "$path" in *'*'*|*'{'*|*NAME*|*'...'*|*'<'*) continue ;; esac
    checked=$((checked + 1))
    if [ ! -e "$path" ]; then
      echo "$doc names $path, which is not in the tree"
      missing=$((missing + 1))
    fi
  done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' | grep -E "^($tops)/[^ ]*$" | sed 's/[.,:;)]*$//' | sort -u)
done
[ "$missing" -eq 0 ] && echo "All $checked paths named by the README and docs/ exist."
exit $((missing > 0))
