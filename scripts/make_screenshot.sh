#!/usr/bin/env bash
# Draws the README's picture: four frames of the show from demo3-capture with seed 1, each taken
# where its scene shows best, two by two at 640x480 (the window's 4:3).
# Usage: make_screenshot.sh RUN_DIR OUTPUT.png   (e.g. build/run docs/screenshot.png)
set -euo pipefail
run_dir=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$run_dir" && ./demo3-capture --seed 1 --trace "$work/trace.txt" > /dev/null)

# An order position and how far through its frames: the largest title over red, yellow and black
# plasma; the trail of the moving drop closing its ring on the water; the stars streaming out past
# the earth; the last picture under both logos.
shots=("0 0.56" "6 0.5" "16 0.27" "23 0.5")
tiles=()
for shot in "${shots[@]}"; do
  read -r position fraction <<< "$shot"
  frame=$(awk -v want="$position" -v fraction="$fraction" '
    /^poll / { position = $2 }
    /^present / { n++; if (position == want) { if (!first) first = n; last = n } }
    END { print first + int((last - first) * fraction) }' "$work/trace.txt")
  (cd "$run_dir" && ./demo3-capture --seed 1 --frames "$frame" --dump-frame "$frame" --dump-dir "$work" > /dev/null)
  convert "$work/frame-$frame.png" -filter point -resize '640x480!' "$work/tile-${#tiles[@]}.png"
  tiles+=("$work/tile-${#tiles[@]}.png")
done
montage "${tiles[@]}" -tile 2x2 -geometry +0+0 -strip "$out"
