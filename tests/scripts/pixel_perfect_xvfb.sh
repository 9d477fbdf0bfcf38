#!/usr/bin/env bash
# DEMO3_SCALING=pixel-perfect in a 1000x700 window on a virtual X server, on both present paths: the
# picture is 960x600 in the middle, every pixel of the show an exact 3x3 block of one colour, and the
# border around it one colour, with no blended column or row anywhere.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }

start_xvfb 1280x1024x24
for path in software gpu; do
  DEMO3_SCALING=pixel-perfect DEMO3_PRESENT=$path start_demo "$run_dir"
  window=$(wait_for_window)
  xdotool windowsize "$window" 1000 700
  sleep 2
  import -window "$window" "$work/$path.png"
  [ "$(identify -format '%wx%h' "$work/$path.png")" = "1000x700" ] ||
    fail "$path: the window is $(identify -format '%wx%h' "$work/$path.png")"
  convert "$work/$path.png" -depth 8 rgb:"$work/$path.rgb"
  python3 - "$work/$path.rgb" <<'PY' || fail "$path: the picture is not exact 3x3 blocks in a border"
import sys
data = open(sys.argv[1], "rb").read()
width, height, left, top, block = 1000, 700, 20, 50, 3
pixel = lambda x, y: data[(y * width + x) * 3:(y * width + x) * 3 + 3]
inside = lambda x, y: left <= x < left + 320 * block and top <= y < top + 200 * block
border = {pixel(x, y) for y in range(height) for x in range(width) if not inside(x, y)}
blocks = set()
uneven = 0
for by in range(200):
    for bx in range(320):
        x, y = left + bx * block, top + by * block
        colours = {pixel(x + i, y + j) for j in range(block) for i in range(block)}
        uneven += len(colours) != 1
        blocks |= colours
print(f"border colours {len(border)}, uneven blocks {uneven}, colours in the picture {len(blocks)}")
sys.exit(0 if len(border) == 1 and uneven == 0 and len(blocks) > 16 else 1)
PY
  xdotool key --window "$window" space
  wait_for_exit 20
  [ "$demo_status" -eq 0 ] || fail "$path: exit status $demo_status: $(cat "$work/stdout")"
done
if [ -n "${DEMO3_SCREENSHOTS:-}" ]; then cp "$work/software.png" "$work/gpu.png" "$DEMO3_SCREENSHOTS"; fi
echo "PASS"
