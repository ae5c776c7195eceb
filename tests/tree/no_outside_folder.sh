#!/usr/bin/env bash
# Fails when a file of the source tree names the folder beside the checkout that only
# the developers' machines have: a user's clone has nothing beside it, so every
# fixture, script and sample lives in the tree. Every file git would commit is read
# (tracked or new, code, build files, scripts and prose alike; binary files aside).
# Without git (an unpacked archive) every file outside .git and build folders is.
# Usage: no_outside_folder.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: no_outside_folder.sh SOURCE_DIR}
# The pattern in two pieces, so that this file does not name the folder itself.
outside='\.\.''/shared'

cd "$root" || exit 2
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -path './build*' -prune -o -type f -print0
  fi
}
hits=$(list_files | xargs -0 -r grep -s -I -n -E -- "$outside")
if [ -n "$hits" ]; then
  echo "These files name the folder beside the checkout; copy what they need into the tree:"
  echo "$hits"
  exit 1
fi
echo "No file of $(pwd) names the folder beside the checkout."
