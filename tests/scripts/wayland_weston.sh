#!/usr/bin/env bash
# The show under a Wayland compositor with SDL's Wayland driver: Weston, drawing into a window of a
# virtual X server. The picture shows, Alt+Enter goes full screen (Weston's panel is covered) and F11
# comes back, and a key ends the show with status 0. Weston leaves the window's frame to the program,
# which libdecor's plugin draws (its title bar darkens when the window loses the keyboard). Weston's
# headless backend would need no X server, but it offers no seat (wayland_headless.sh).
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
require_commands weston

start_xvfb 1024x768x24
start_weston demo3-wayland --backend=x11-backend.so --use-pixman --width=1024 --height=768
sleep 1  # the shell's panel and background

(cd "$run_dir" && exec env -u DISPLAY WAYLAND_DISPLAY=demo3-wayland SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/audio.raw" ./demo3) >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
for i in $(seq 100); do
  grep -q '^ReadY!\.\.\.$' "$work/stdout" && break
  kill -0 "$demo_pid" 2>/dev/null || fail "demo3 ended: $(cat "$work/stdout" "$work/stderr")"
  sleep 0.1
done
sleep 2

# Weston's output as the X server shows it, and the left part of its panel above the window's title bar
# (the clock on the right moves, and the title bar changes with the keyboard's focus). The frame's shadow
# under the translucent panel shades it slightly, which the comparison lets pass.
screen() { import -window root "$work/$1.png"; }
panel() { convert "$work/$1.png" -crop 600x12+0+0 +repage "$work/$1-panel.png"; }
# The pointer over the show, away from the panel that the screens compare. Weston takes the pointer's
# place from the motion it sees, so it moves twice; a click on the panel's launcher would open a
# terminal.
xdotool mousemove 300 300
sleep 0.2
xdotool mousemove 512 400
sleep 0.5
# A click gives the show's surface the keyboard, and its title bar the look it keeps from here on.
xdotool click 1
sleep 0.5
screen windowed
panel windowed
level=$(brightest "$work/windowed.png")
awk -v l="$level" 'BEGIN { exit !(l > 0.2) }' || fail "nothing of the show on Weston (brightest $level)"

# How many pixels of the panel's left part differ from the first screen's, after up to 5 s for the
# test $1 to hold (screen name $2).
panel_change_when() {
  local i differing
  for i in $(seq 25); do
    screen "$2"
    panel "$2"
    differing=$(compare -metric AE -fuzz 15% "$work/windowed-panel.png" "$work/$2-panel.png" null: 2>&1 || true)
    differing=${differing%% *}
    eval "[ $differing $1 ]" && break
    sleep 0.2
  done
  echo "$differing"
}

xdotool key alt+Return
differing=$(panel_change_when "-gt 1000" full)
[ "$differing" -gt 1000 ] || fail "Alt+Enter did not cover Weston's panel ($differing pixels changed)"
kill -0 "$demo_pid" 2>/dev/null || fail "Alt+Enter ended the show: $(cat "$work/stdout")"
xdotool key F11
differing=$(panel_change_when "-eq 0" back)
[ "$differing" -eq 0 ] || fail "F11 did not bring the window back ($differing panel pixels differ)"

if [ -n "${DEMO3_SCREENSHOTS:-}" ]; then cp "$work/windowed.png" "$work/full.png" "$DEMO3_SCREENSHOTS"; fi

xdotool key space
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status; output: $(cat "$work/stdout" "$work/stderr")"
tail -n 1 "$work/stdout" | grep -qF '!@#$%^&*()_+...ENd' || fail "the exit path did not run: $(cat "$work/stdout")"
echo "PASS"
