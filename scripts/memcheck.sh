#!/usr/bin/env bash
# Valgrind memcheck over a short capture of the real show (trace, WAV, a frame dump, a video at the
# screen's own size and the contact sheet): any error or leak fails. Uses the ordinary build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/skips.sh
require_commands valgrind
cd build/run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  ./demo3-capture --seed 3 --frames 150 --trace "$work/trace.txt" --wav "$work/music.wav" \
  --dump-frame 100 --dump-dir "$work" --video "$work/show.mp4" --size 320x200 --contact-sheet "$work/sheet.png" \
  > /dev/null
echo "memcheck: clean"
