#!/usr/bin/env bash
# demo3 where no window can be opened: a clear message and status 1 before anything of the show
# starts, its sound setup dialog included.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
expected="Cannot open the 320x200 display: no desktop to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)"
for argument in "" setup; do
  start_demo "$run_dir" $argument
  wait_for_exit 20
  [ "$demo_status" -eq 1 ] || fail "demo3 $argument: status $demo_status"
  [ "$(cat "$work/stdout")" = "$expected" ] || fail "demo3 $argument printed: $(cat "$work/stdout")"
done
echo "PASS"
