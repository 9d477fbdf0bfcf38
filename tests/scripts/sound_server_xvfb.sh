#!/usr/bin/env bash
# demo3 on a desktop with a sound server: the music goes into the server as one stream whose
# properties name the program, its icon and its role, which desktop volume controls and the server's
# policies read; so it does through SDL's driver, for an output named in the setup dialog (under tmux).
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"
source "$(dirname "$0")/lib/tmux_pane.sh"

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

# SDL's sound server driver, when the dialog names one of the server's outputs; a key in the terminal
# ends the show.
run_in_pane "$run_dir" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="$pulse_server"
wait_for_pane "< Default output >"
tmux_ send-keys Right
wait_for_pane "< demo3-test-sink >"
tmux_ send-keys Enter
wait_for_pane "ReadY!"
expect_described_stream
tmux_ send-keys C-c
[ "$(wait_for_status)" = "0" ] || fail "the show into the named output gave status $(cat "$work/status")"
echo "PASS"
