#!/usr/bin/env bash
# The whole show with a fixed seed against a stored summary of its trace: one line per stretch of
# order position with its counts of polls, presents, palette uploads, retrace waits and other events,
# and a checksum of its lines. A change in behaviour shows as a changed line naming the position
# where it began. UPDATE_GOLDEN=1 rewrites the summary after an intended change.
set -euo pipefail
run_dir=$1
source_dir=$2
golden="$source_dir/tests/golden/show_seed_1.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$run_dir" && ./demo3-capture --seed 1 --trace "$work/trace.txt" > /dev/null)

mkdir "$work/parts"
# Lines before the first poll belong to start-up; each change of position starts a new stretch.
awk -v dir="$work/parts" '
  /^poll / && (!started || $2 != position) { started = 1; position = $2; stretch++ }
  { file = sprintf("%s/%04d %s", dir, stretch, started ? "position " position : "start-up"); print > file }
' "$work/trace.txt"
{
  for part in "$work/parts"/*; do
    name=${part##*/}
    count() { grep -c "$1" "$part" || true; }
    printf '%s: polls %s presents %s setpals %s waitsyncs %s other %s cksum %s\n' "${name#* }" \
      "$(count '^poll ')" "$(count '^present ')" "$(count '^setpal ')" "$(count '^waitsync$')" \
      "$(grep -c -v -E '^(poll|present|setpal|waitsync)' "$part" || true)" "$(cksum < "$part" | cut -d' ' -f1)"
  done
} > "$work/summary.txt"

if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$work/summary.txt" "$golden"
  echo "updated $golden"
  exit 0
fi
diff -u "$golden" "$work/summary.txt" || {
  echo "the show's trace changed; the first differing line names the position where it began"
  exit 1
}
