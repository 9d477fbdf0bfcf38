#!/usr/bin/env bash
# demo3 where no window can be opened: a clear message and status 1 before anything of the show
# starts, its sound setup dialog included.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
expected="Cannot open the 320x200 display: no desktop to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)"
# A login without a session (no XDG_RUNTIME_DIR) too: the message alone, no complaint of libwayland's.
for runtime in "${XDG_RUNTIME_DIR:-$work}" ""; do
  for argument in "" setup; do
    if [ -n "$runtime" ]; then export XDG_RUNTIME_DIR=$runtime; else unset XDG_RUNTIME_DIR; fi
    start_demo "$run_dir" $argument
    wait_for_exit 20
    [ "$demo_status" -eq 1 ] || fail "demo3 $argument: status $demo_status"
    [ "$(cat "$work/stdout")" = "$expected" ] || fail "demo3 $argument printed: $(cat "$work/stdout")"
    [ ! -s "$work/stderr" ] || fail "demo3 $argument, XDG_RUNTIME_DIR '$runtime': $(cat "$work/stderr")"
  done
done
echo "PASS"
