#!/usr/bin/env bash
# demo3 on a Wayland compositor that offers no seat (Weston's headless backend), where SDL's Wayland
# driver would crash as it starts: without X the show ends before anything starts with a message and
# status 1, never a signal; with DISPLAY set it shows its window on X instead, and a key ends it.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
command -v weston >/dev/null || { echo "SKIP: no weston (scripts/install-deps.sh --test installs it)"; exit 77; }

start_weston demo3-headless --backend=headless-backend.so
export WAYLAND_DISPLAY=demo3-headless

expected="Cannot open the 320x200 display: the Wayland compositor offers no seat (no keyboard or pointer), \
which SDL's Wayland driver needs"
for driver in "" wayland; do
  (cd "$run_dir" && exec env -u DISPLAY SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy ./demo3) \
    >"$work/stdout" 2>"$work/stderr" </dev/null &
  demo_pid=$!
  started_pids+=("$demo_pid")
  wait_for_exit 20
  [ "$demo_status" -eq 1 ] || fail "SDL_VIDEODRIVER=$driver: status $demo_status: $(cat "$work/stdout" "$work/stderr")"
  [ "$(cat "$work/stdout")" = "$expected" ] || fail "SDL_VIDEODRIVER=$driver printed: $(cat "$work/stdout")"
done

# Where X is there too, the show goes to it, even asked for Wayland by name.
start_xvfb 640x480x24
export WAYLAND_DISPLAY=demo3-headless
(cd "$run_dir" && exec env SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy ./demo3) \
  >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
end_with_a_key
[ "$demo_status" -eq 0 ] || fail "on X: status $demo_status: $(cat "$work/stdout" "$work/stderr")"
grep -qx "demo3: the Wayland compositor offers no seat (no keyboard or pointer); the window goes to X \
(DISPLAY=$DISPLAY) instead" "$work/stderr" || fail "on X, standard error: $(cat "$work/stderr")"
echo "PASS"
