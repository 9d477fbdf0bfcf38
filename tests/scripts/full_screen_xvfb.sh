#!/usr/bin/env bash
# Alt+Enter and F11 in the show's window, under a window manager on a wide virtual screen: full
# screen with the 4:3 picture between bars of palette entry 0, back to the same window, and the show
# goes on; Enter alone then ends it as any key does.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
command -v openbox >/dev/null || { echo "SKIP: no openbox (scripts/install-deps.sh --test installs it)"; exit 77; }

start_xvfb 1280x720x24
# Full screen on X is a request to the window manager.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started_pids+=($!)
for i in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
start_demo "$run_dir"
wait_for_window >/dev/null
sleep 2

# The window is found for each use: SDL may make it anew for its renderer just after showing it.
geometry() { xdotool getwindowgeometry "$(wait_for_window)" | awk '/Geometry/ {print $2}'; }
key() { xdotool key --window "$(wait_for_window)" "$1"; }
# Waits for the window to take size $1 (or, with "!", any other size).
wait_for_geometry() {
  local i
  for i in $(seq 50); do
    if [ "${1#!}" != "$1" ]; then [ "$(geometry)" != "${1#!}" ] && return 0; else [ "$(geometry)" = "$1" ] && return 0; fi
    sleep 0.1
  done
  fail "the window is $(geometry), expected $1"
}
windowed=$(geometry)
[ "$windowed" != "1280x720" ] || fail "the window starts full screen"

key alt+Return
wait_for_geometry 1280x720
sleep 1
import -window root "$work/full.png"
left=$(convert "$work/full.png" -crop 150x720+0+0 +repage png:- | brightest -)
right=$(convert "$work/full.png" -crop 150x720+1130+0 +repage png:- | brightest -)
middle=$(convert "$work/full.png" -crop 940x720+170+0 +repage png:- | brightest -)
[ "$left" = "0" ] && [ "$right" = "0" ] || fail "full screen lost the black side bars: $left $right"
awk -v l="$middle" 'BEGIN { exit !(l > 0.2) }' || fail "no picture in full screen ($middle)"
kill -0 "$demo_pid" 2>/dev/null || fail "Alt+Enter ended the show: $(cat "$work/stdout")"

key F11
wait_for_geometry "!1280x720"
[ "$(geometry)" = "$windowed" ] || fail "back from full screen at $(geometry), was $windowed"
key F11
wait_for_geometry 1280x720
kill -0 "$demo_pid" 2>/dev/null || fail "F11 ended the show: $(cat "$work/stdout")"

if [ -n "${DEMO3_SCREENSHOTS:-}" ]; then cp "$work/full.png" "$DEMO3_SCREENSHOTS"; fi

key Return
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status; output: $(cat "$work/stdout")"
tail -n 1 "$work/stdout" | grep -qF '!@#$%^&*()_+...ENd' || fail "the exit path did not run: $(cat "$work/stdout")"
echo "PASS"
