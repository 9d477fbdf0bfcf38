#!/usr/bin/env bash
# Checks the #include lines of the portable core against its layers: each layer may include the
# platform interfaces, the layers below it and itself, and of the system only the standard library.
# Usage: scripts/check_core_includes.sh [SOURCE_DIR]; prints each include out of place and fails.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What each layer may include besides platform/platform.h, lowest layer first. demo/random.h, the
# show's generator, depends on nothing of the show and stays where the seed is set.
declare -A allowed=(
  [display]="display/"
  [image]="display/ image/"
  [music]="display/ music/"
  [effects]="display/ image/ music/ effects/ demo/random.h"
  [demo]="display/ image/ music/ effects/ demo/"
)
# System headers beyond the C++ standard library's extensionless ones.
system_allowed=" stdlib.h emmintrin.h "

status=0
for layer in display image music effects demo; do
  for file in "$layer"/*.h "$layer"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      number=${line%%:*}
      include=${line#*:}
      if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        ok=0
        [ "$target" = platform/platform.h ] && ok=1
        for prefix in ${allowed[$layer]}; do
          case $target in "$prefix"*) ok=1 ;; esac
        done
      elif [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        target=${BASH_REMATCH[1]}
        ok=0
        [[ $target != */* && $target != *.* ]] && ok=1
        [[ $system_allowed == *" $target "* ]] && ok=1
      else
        continue
      fi
      if [ $ok = 0 ]; then
        echo "$file:$number: $layer/ may not include $target"
        status=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done
done
exit $status
