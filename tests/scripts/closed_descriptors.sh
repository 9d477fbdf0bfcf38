#!/usr/bin/env bash
# Both programs started with standard input, output and error closed: the descriptors are taken by
# /dev/null first, so that no file or socket opened later receives the console lines. With standard
# output a pipe whose reader has gone, both say so once on standard error and go on, not killed by
# SIGPIPE.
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

# Becomes the program, its standard output a pipe whose reader is gone and SIGPIPE at its default.
closed_pipe() {
  exec python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}
status=0
(cd "$run_dir" && closed_pipe ./demo3-capture --seed 5 --frames 200 --trace "$work/piped.txt") 2>"$work/piped.err" \
  || status=$?
[ "$status" -eq 0 ] || fail "the capture into a closed pipe gave status $status: $(cat "$work/piped.err")"
cmp "$work/open.txt" "$work/piped.txt" || fail "the trace differs with a closed pipe"
[ "$(cat "$work/piped.err")" = "demo3-capture: cannot write the console lines: Broken pipe" ] \
  || fail "the capture into a closed pipe said: $(cat "$work/piped.err")"

(cd "$run_dir" && closed_pipe env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./demo3) \
  2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
wait_for_window > /dev/null
kill -TERM "$demo_pid"
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "the show into a closed pipe ended with status $demo_status: $(cat "$work/stderr")"
# (SDL's disk driver says its own lines there too.)
[ "$(grep -c '^demo3: ' "$work/stderr")" -eq 1 ] && grep -qx "demo3: cannot write the console lines: Broken pipe" \
  "$work/stderr" || fail "the show into a closed pipe said: $(cat "$work/stderr")"
echo "PASS"
