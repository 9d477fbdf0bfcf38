#!/usr/bin/env bash
# Checks the tracked C++ sources against the house style in .clang-format (Debian's clang-format 14).
# Usage: scripts/check_format.sh [SOURCE_DIR]; prints each file out of style and fails.
# `clang-format -i FILE` puts a file in style.
set -euo pipefail
source "$(dirname "$0")/lib/skips.sh"
cd "${1:-$(dirname "$0")/..}"

format=${CLANG_FORMAT:-clang-format}
require_commands "$format"
# Outside a git checkout (an unpacked source archive) every source under the tree counts.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
"$format" --dry-run -Werror "${files[@]}"
