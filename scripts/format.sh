#!/usr/bin/env bash
# Applies .clang-format to the lines changed since the last commit and to new C++ files, so a
# change is formatted without rewrapping the code around it that nobody touched.
#   bash scripts/format.sh          the changed lines and the new files
#   bash scripts/format.sh --all    every source of the project, whole
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "--all" ]]; then
  git ls-files '*.cpp' '*.h' | xargs -r clang-format -i
  exit 0
fi
git diff -U0 --no-color HEAD -- '*.cpp' '*.h' | clang-format-diff -p1 -i
git ls-files --others --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format -i
