#!/usr/bin/env bash
# demo3 on a desktop with a sound server: the music goes into the server as one stream whose
# properties name the program, its icon and its role, which desktop volume controls and the server's
# policies read. (config_dialog_tmux.sh checks the same through SDL's driver, for a named output.)
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
command -v pulseaudio >/dev/null || { echo "SKIP: no pulseaudio (scripts/install-deps.sh --test installs it)"; exit 77; }

start_sound_server
start_xvfb 640x480x24
(cd "$run_dir" && exec env -u SDL_AUDIODRIVER PULSE_SERVER="$pulse_server" ./demo3) \
  >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
window=$(wait_for_window)
expect_described_stream
xdotool key --window "$window" space
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status: $(cat "$work/stdout" "$work/stderr")"
echo "PASS"
