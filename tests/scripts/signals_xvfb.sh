#!/usr/bin/env bash
# Termination requests during the show: the first one is a key press and runs the whole exit path;
# a second one ends demo3 at once.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
start_xvfb 640x480x24

start_demo "$run_dir"
wait_for_window > /dev/null
sleep 1
kill -TERM "$demo_pid"
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "after one SIGTERM the status was $demo_status"
tail -n 6 "$work/stdout" > "$work/end"
printf 'Stop...\nFree...\nRemove...\nStop background...\nClose.\n!@#$%%^&*()_+...ENd\n' | diff - "$work/end" \
  || fail "one SIGTERM did not run the exit path"

start_demo "$run_dir"
wait_for_window > /dev/null
sleep 1
# Two different signals, so that they cannot merge into one.
kill -INT "$demo_pid"
kill -TERM "$demo_pid"
wait_for_exit 2
[ "$demo_status" -eq 143 ] || fail "after a second signal the status was $demo_status"
grep -q '^Stop\.\.\.$' "$work/stdout" && fail "a second signal still ran the exit path"
echo "PASS"
