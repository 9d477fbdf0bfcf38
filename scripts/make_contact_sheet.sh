#!/usr/bin/env bash
# Draws the README's contact sheet of the show: demo3-capture's --contact-sheet with seed 1, at half
# size, without the dates ImageMagick would write into it, so the same show gives the same bytes.
# Usage: make_contact_sheet.sh RUN_DIR OUTPUT.png   (e.g. build/run docs/contact-sheet.png)
set -euo pipefail
run_dir=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$run_dir" && ./demo3-capture --seed 1 --contact-sheet "$work/sheet.png" > /dev/null)
convert "$work/sheet.png" -filter box -resize 50% -strip "$out"
