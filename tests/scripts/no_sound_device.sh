#!/usr/bin/env bash
# demo3 where the default sound output cannot be opened (ALSA pointed at a device that does not
# exist): one line on standard error says the show plays silently, none of ALSA's own messages
# show, and the show runs and ends as usual.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
start_xvfb 640x480x24
(cd "$run_dir" && exec env SDL_AUDIODRIVER=alsa AUDIODEV=demo3-no-such-device ./demo3) \
  >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
window=$(wait_for_window)
sleep 1
xdotool key --window "$window" space
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status; output: $(cat "$work/stdout")"
[ "$(cat "$work/stderr")" = "demo3: no sound output could be opened; the show plays silently" ] \
  || fail "standard error: $(cat "$work/stderr")"
tail -n 1 "$work/stdout" | grep -qF '!@#$%^&*()_+...ENd' || fail "the show did not end as usual"
echo "PASS"
