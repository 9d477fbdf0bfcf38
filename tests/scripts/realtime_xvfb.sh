#!/usr/bin/env bash
# One run of the real demo3 in a window on a virtual X server, its sound through SDL's disk driver:
# the window shows the show letterboxed at any size with the project's icon, and a key sent to it runs
# the whole exit path.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }

start_xvfb 1024x768x24
start_demo "$run_dir"
window=$(wait_for_window)
sleep 3

# The first size is the largest 320x240 multiple on the 1024x768 desktop, filled by the picture.
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "960x720" ] || fail "first window size $geometry, expected 960x720"
import -window root "$work/desktop.png"
level=$(brightest "$work/desktop.png")
awk -v l="$level" 'BEGIN { exit !(l > 0.2) }' || fail "the screen is black after 3 s (brightest $level)"

# The window's icon, as task bars read it, is the desktop icon at 128 pixels: its width, its height and
# its pixels as ARGB.
convert "$(dirname "$run_dir")/tools/make_icon/128x128/demo3.png" rgb:"$work/icon.rgb"
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON > "$work/icon.prop"
python3 - "$work/icon.prop" "$work/icon.rgb" <<'PY' || fail "the window's icon is not the project's: $(head -c 300 "$work/icon.prop")"
import sys
text = open(sys.argv[1]).read()
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()] if "=" in text else []
rgb = open(sys.argv[2], "rb").read()
expected = [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
sys.exit(0 if values == [128, 128] + expected else 1)
PY

# A wide window: the 4:3 picture in the middle, bars of palette entry 0 (black here) either side.
xdotool windowsize "$window" 900 400
sleep 1
import -window "$window" "$work/wide.png"
size=$(identify -format '%wx%h' "$work/wide.png")
[ "$size" = "900x400" ] || fail "the window did not take the new size: $size"
left=$(convert "$work/wide.png" -crop 180x400+0+0 +repage png:- | brightest -)
right=$(convert "$work/wide.png" -crop 180x400+720+0 +repage png:- | brightest -)
middle=$(convert "$work/wide.png" -crop 533x400+184+0 +repage png:- | brightest -)
[ "$left" = "0" ] && [ "$right" = "0" ] || fail "the side bars are not black: $left $right"
awk -v l="$middle" 'BEGIN { exit !(l > 0.2) }' || fail "the picture is missing after the resize ($middle)"

# To look at them: DEMO3_SCREENSHOTS=some/dir.
if [ -n "${DEMO3_SCREENSHOTS:-}" ]; then cp "$work/desktop.png" "$work/wide.png" "$DEMO3_SCREENSHOTS"; fi

xdotool key --window "$window" space
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status; output: $(cat "$work/stdout")"

# The refresh-rate warning depends on what the X server reports; everything else is fixed.
grep -v '^Warning: This is Dos-mode demo' "$work/stdout" > "$work/lines"
{
  start_up_lines
  module_loaded_lines
  cat <<'LINES'
Stop...
Free...
Remove...
Stop background...
Close.
!@#$%^&*()_+...ENd
LINES
} > "$work/expected"
diff "$work/expected" "$work/lines" || fail "console lines differ"

# The music went to the sound output, not only silence.
[ -s "$work/audio.raw" ] || fail "nothing was played"
[ "$(tr -d '\0' < "$work/audio.raw" | head -c 1 | wc -c)" -eq 1 ] || fail "only silence was played"
echo "PASS"
