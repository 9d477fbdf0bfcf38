#!/usr/bin/env bash
# Checks that a document names every file of a directory and no file that is not there: the platform
# map in docs/DESIGN.md, the notes on the fuzz corpus. A file is named in backticks by its path from
# the source root; `dir/name.{h,cpp}` names both. Only names under the directory count.
# Usage: scripts/check_file_map.sh SOURCE_DIR DOC DIR [SECTION]: SECTION, a "## " heading of DOC,
# limits the names to that section. Prints each file missing or named in vain, and fails.
set -euo pipefail
cd "$1"
doc=$2
dir=${3%/}/
section=${4:-}

# In a git checkout the files git keeps or would keep (a new one before it is added, too); outside one
# (an unpacked source archive) every file under the directory.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "$dir" | grep -vxF "$doc" |
    sort -u | while read -r file; do [ ! -e "$file" ] || echo "$file"; done)
else
  mapfile -t files < <(find "$dir" -type f ! -path "$doc" | sort)
fi

if [ -n "$section" ]; then
  text=$(awk -v heading="## $section" '$0 == heading { on = 1; next } /^## / { on = 0 } on' "$doc")
  [ -n "$text" ] || { echo "$doc has no section \"## $section\""; exit 1; }
else
  text=$(cat "$doc")
fi

declare -A named=()
while read -r name; do
  if [[ $name =~ ^(.*)\{([^}]*)\}(.*)$ ]]; then
    IFS=, read -ra endings <<< "${BASH_REMATCH[2]}"
    for ending in "${endings[@]}"; do named["${BASH_REMATCH[1]}$ending${BASH_REMATCH[3]}"]=1; done
  else
    named[$name]=1
  fi
done < <(grep -o "\`$dir[^\`]*\`" <<< "$text" | tr -d '`' || true)

comment='^[[:space:]]*(//|#|/\*|<!--|""")'
status=0
for file in "${files[@]}"; do
  [ -n "${named[$file]:-}" ] && continue
  # Its opening comment, the line it wants.
  opening=$(head -n 4 "$file" | grep -I -v '^#!' | grep -m 1 -E "$comment" |
    sed -E "s@$comment[[:space:]]*@@") || true
  echo "$doc does not name $file${opening:+ (it opens: $opening)}"
  status=1
done
while read -r name; do
  [ -z "$name" ] || [ -e "$name" ] && continue
  echo "$doc names $name, which does not exist"
  status=1
done < <(printf '%s\n' "${!named[@]}" | sort)
exit $status
