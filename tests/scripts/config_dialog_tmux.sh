#!/usr/bin/env bash
# The sound setup dialog that any argument brings up, driven in a real terminal under tmux: Esc
# leaves with "User exit! - ZEV" and status 1, Enter starts with the choice, signals leave it with
# the terminal given back; a named output that fails to open, or no terminal, ends with the sound
# error line.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"
# SDL's invisible driver asked for by name counts as a desktop: the dialog comes only where a window
# could be opened.
export SDL_VIDEODRIVER=dummy

source "$(dirname "$0")/lib/tmux_pane.sh"

# Esc: nothing but the user-exit line is left on the terminal, status 1.
run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
screen=$(tmux_ capture-pane -p)
for text in "sound setup" "Sound output" "< Default output >\|< No sound >" "Mixing rate" "< 48000 Hz >" \
            "Quality" "Output mode" "< Stereo >" "Screen" "< Window >" "Scaling" "< 4:3, smoothed >"; do
  grep -q -- "$text" <<<"$screen" || fail "the dialog does not show \"$text\": $screen"
done
tmux_ send-keys Escape
[ "$(wait_for_status)" = "1" ] || fail "Esc gave status $(cat "$work/status")"
[ "$(pane_text)" = "User exit! - ZEV" ] || fail "after Esc the terminal shows: $(pane_text)"
expect_terminal_given_back

# Enter starts with what was chosen: "No sound" (Left wraps to it), from a directory without the
# module (nor a data directory of the user's), so start-up runs silently up to the missing module.
mkdir "$work/empty"
run_in_pane "$work/empty" -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/empty"
wait_for_pane "Esc: leave"
tmux_ send-keys Left
wait_for_pane "< No sound >"
tmux_ send-keys Enter
[ "$(wait_for_status)" = "1" ] || fail "the missing module gave status $(cat "$work/status")"
{
  cat <<'LINES'
Warning: This is Dos-mode demo... Looks bad under Windows
LINES
  start_up_lines
} > "$work/expected"
pane_text > "$work/pane"
head -n 6 "$work/pane" | diff "$work/expected" - || fail "start-up after Enter differs"
tail -n +7 "$work/pane" | grep -q '^MIDAS error: .*compomu6.it' || fail "no module error: $(cat "$work/pane")"
# Standard error says it too, for a script that keeps only that.
grep -q '^demo3: cannot read module "compomu6.it": no such file in ' "$work/stderr" \
  || fail "standard error: $(cat "$work/stderr")"
[ "$(wc -l < "$work/pane")" -eq 7 ] || fail "more lines than expected: $(cat "$work/pane")"

# Ctrl+C in the dialog is a key: the dialog is left as with Esc.
run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
tmux_ send-keys C-c
[ "$(wait_for_status)" = "1" ] || fail "Ctrl+C gave status $(cat "$work/status")"
[ "$(pane_text)" = "User exit! - ZEV" ] || fail "after Ctrl+C the terminal shows: $(pane_text)"
expect_terminal_given_back

# A hang-up is a key too; Ctrl+\ (SIGQUIT) quits at once. Either way the terminal is given back.
run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
kill -HUP "$(cat "$work/pid")"
[ "$(wait_for_status)" = "1" ] || fail "SIGHUP gave status $(cat "$work/status")"
[ "$(pane_text)" = "User exit! - ZEV" ] || fail "after SIGHUP the terminal shows: $(pane_text)"
expect_terminal_given_back

run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
tmux_ send-keys 'C-\'
[ "$(wait_for_status)" = "131" ] || fail "Ctrl+\\ gave status $(cat "$work/status")"
expect_terminal_given_back

# A second signal ends the program at once, the terminal given back all the same.
run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
pid=$(cat "$work/pid")
kill -INT "$pid"
kill -TERM "$pid"
[ "$(wait_for_status)" = "143" ] || fail "the second signal gave status $(cat "$work/status")"
expect_terminal_given_back

# Enter on the preselected "Default output" detects, as a plain start does: where the default
# cannot be opened the show plays silently (here up to the missing module) instead of failing.
run_in_pane "$work/empty" -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/empty" \
  SDL_AUDIODRIVER=alsa AUDIODEV=demo3-no-such-device
wait_for_pane "Esc: leave"
tmux_ send-keys Enter
[ "$(wait_for_status)" = "1" ] || fail "the missing module gave status $(cat "$work/status")"
pane_text | grep -q '^MIDAS error: cannot read module' || fail "no module error: $(pane_text)"
pane_text | grep -q 'MIDAS error: cannot open the sound output' && fail "the default output failed: $(pane_text)"
[ "$(head -n 1 "$work/stderr")" = "demo3: no sound output could be opened; the show plays silently" ] \
  || fail "standard error: $(cat "$work/stderr")"
[ "$(tail -n +2 "$work/stderr" | grep -vc '^demo3: cannot read module "compomu6.it": ')" -eq 0 ] \
  || fail "standard error: $(cat "$work/stderr")"

# A named output that cannot be opened still ends the program with its error: the dialog lists the
# sinks of a private sound server, and the one chosen is gone by the time Enter opens it.
start_sound_server
run_in_pane "$run_dir" -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="$pulse_server"
wait_for_pane "< Default output >"
tmux_ send-keys Right
wait_for_pane "< demo3-test-sink >"
# One sink stays: SDL 2.26 crashes when it starts on a server without any sink.
pactl --server "$pulse_server" unload-module "$(pactl --server "$pulse_server" list short modules \
  | awk '/sink_name=demo3_test_sink/ {print $1}')"
tmux_ send-keys Enter
[ "$(wait_for_status)" = "1" ] || fail "the vanished output gave status $(cat "$work/status")"
expected='MIDAS error: cannot open the sound output: the audio output "demo3-test-sink" could not be opened'
pane_text | grep -qF "$expected" || fail "no error for the vanished output: $(pane_text)"

# No terminal: the dialog cannot run, and the sound error line says why.
status=0
(cd "$run_dir" && ./demo3 x </dev/null >"$work/stdout" 2>/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without a terminal the status was $status"
expected="MIDAS error: the sound setup dialog needs a terminal: standard input/output is not one"
[ "$(cat "$work/stdout")" = "$expected" ] || fail "without a terminal the output was: $(cat "$work/stdout")"
echo "PASS"
