#!/usr/bin/env bash
# Both programs started with standard input, output and error closed: the descriptors are taken by
# /dev/null first, so that no file or socket opened later receives the console lines.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }

# The capture: the trace and WAV are the same as with the descriptors open, no console line in them.
(cd "$run_dir" && ./demo3-capture --seed 5 --frames 200 --trace "$work/open.txt" --wav "$work/open.wav" >/dev/null)
status=0
(cd "$run_dir" && ./demo3-capture --seed 5 --frames 200 --trace "$work/closed.txt" --wav "$work/closed.wav" \
  <&- >&- 2>&-) || status=$?
[ "$status" -eq 0 ] || fail "with the descriptors closed the capture gave status $status"
cmp "$work/open.txt" "$work/closed.txt" || fail "the trace differs with the descriptors closed"
cmp "$work/open.wav" "$work/closed.wav" || fail "the WAV differs with the descriptors closed"

# The show: its console is /dev/null while the window (an X socket) is open.
start_xvfb 640x480x24
(cd "$run_dir" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./demo3 <&- >&- 2>&-) &
demo_pid=$!
started_pids+=("$demo_pid")
wait_for_window > /dev/null
for fd in 0 1 2; do
  [ "$(readlink "/proc/$demo_pid/fd/$fd")" = /dev/null ] || fail "descriptor $fd is $(readlink "/proc/$demo_pid/fd/$fd")"
done
kill -TERM "$demo_pid"
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "the show with closed descriptors ended with status $demo_status"
echo "PASS"
