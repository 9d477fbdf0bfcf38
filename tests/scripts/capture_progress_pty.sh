#!/usr/bin/env bash
# demo3-capture's progress line: drawn on standard error when it is a terminal (a pseudo-terminal from
# script(1) here) with position, row, frames, speed and time left, kept apart from the show's console
# lines, and ending in a summary; nothing at all when standard error is not a terminal.
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$run_dir"

fail() { echo "$1"; cat -v "$work/lines.txt"; exit 1; }

# Enough work that the line is redrawn a few times (every 200 ms) even on a fast machine: at 320x200 the
# capture now runs through these frames in a third of a second, at the default size in seconds.
capture=(./demo3-capture --seed 1 --frames 1500 --video "$work/show.mp4")
script -qec "$(printf '%q ' "${capture[@]}")" /dev/null > "$work/tty.txt"
tr '\r' '\n' < "$work/tty.txt" > "$work/lines.txt"

erase=$'\e\\[K'
progress="^${erase}position [0-9]+ row [0-9]+  frames [0-9]+  [0-9]+\\.[0-9]x real time  [0-9]+:[0-9]{2} left\$"
[ "$(grep -Ec "$progress" "$work/lines.txt")" -ge 2 ] || fail "no progress line redrawn on the terminal"
# Frames only go up from one drawing to the next.
grep -E "$progress" "$work/lines.txt" | awk '{print $6}' | sort -nc || fail "frames went back"
grep -Eq "^(${erase})?Stop\\.\\.\\.\$" "$work/lines.txt" || fail "a console line was run into the progress line"
grep -Eq "^${erase}[0-9]+\\.[0-9] s of show, 1500 frames, at [0-9]+\\.[0-9]x real time\$" "$work/lines.txt" ||
  fail "no summary at the end"

"${capture[@]}" > /dev/null 2> "$work/stderr.txt"
[ ! -s "$work/stderr.txt" ] || { echo "progress written where standard error is no terminal:"; cat -v "$work/stderr.txt"; exit 1; }
