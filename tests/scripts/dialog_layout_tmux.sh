#!/usr/bin/env bash
# The sound setup dialog laid out to its terminal, under tmux: every row whole inside the frame from
# 100x30 down to 40x12, also when the terminal shrinks while it is open; below that it says it is too
# small and takes only Esc. Colours where the terminal has them, plain attributes where not; a
# terminal that cannot move the cursor (TERM=dumb) is refused as an unknown one is.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"
# A desktop by name, so that the dialog comes, and an audio driver that always names no outputs.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
source "$(dirname "$0")/lib/tmux_pane.sh"

# The title, each row's label and value and the keys' line whole, and the frame closed round the
# terminal: every line as wide as the pane, between the frame's sides.
expect_whole_dialog() {
  tmux_ capture-pane -p >"$work/screen"
  python3 - "$work/screen" "$1" <<'PY' || fail "at $1 the dialog is not whole: $(cat "$work/screen")"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
columns, rows = (int(n) for n in sys.argv[2].split("x"))
lines = lines[:rows]
framed = (lines[0] == "┌" + "─" * (columns - 2) + "┐" and lines[-1] == "└" + "─" * (columns - 2) + "┘"
          and all(len(l) == columns and l[0] == "│" and l[-1] == "│" for l in lines[1:-1]))
texts = ["Sound output  < Default output >", "Mixing rate   < 48000 Hz >",
         "Quality       < Sinc, 8 taps >", "Output mode   < Stereo >", "Screen        < Window >",
         "Scaling       < 4:3, smoothed >", "Esc: leave"]
missing = [t for t in texts if not any(t in l for l in lines)]
# The title keeps its own line, centred in the top line inside the frame.
title = lines[1].strip("│").strip() == "demo3 - sound setup"
if not (framed and not missing and title):
    sys.exit(f"framed: {framed}, title on its line: {title}, missing: {missing}")
PY
}

for size in 100x30 60x16 50x12 40x12; do
  pane_size=$size run_in_pane "$run_dir"
  wait_for_pane "Esc: leave"
  expect_whole_dialog "$size"
done

# Shrunk while open: laid out again; below 40x12 only a notice, and keys other than Esc do nothing.
pane_size=100x30 run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
tmux_ resize-window -x 40 -y 12
sleep 0.5
expect_whole_dialog 40x12
tmux_ resize-window -x 39 -y 12
wait_for_pane "Terminal too small"
tmux_ send-keys Enter
sleep 0.5
[ ! -s "$work/stty" ] || fail "Enter in a terminal too small started the show: $(pane_text)"
tmux_ resize-window -x 30 -y 8
wait_for_pane "Terminal too small"
tmux_ send-keys Escape
[ "$(wait_for_status)" = "1" ] || fail "Esc gave status $(cat "$work/status")"
[ "$(pane_text)" = "User exit! - ZEV" ] || fail "after Esc the terminal shows: $(pane_text)"
expect_terminal_given_back

# Blue and grey where the terminal has colours (tmux's own type here); reverse video for the row
# being changed where it has none.
run_in_pane "$run_dir"
wait_for_pane "Esc: leave"
tmux_ capture-pane -p -e >"$work/colours"
grep -q $'\e\\[44m' "$work/colours" || fail "no blue background on a colour terminal: $(cat -v "$work/colours" | head -5)"
grep -q $'\e\\[47m' "$work/colours" || fail "no grey panel on a colour terminal: $(cat -v "$work/colours" | head -5)"
run_in_pane "$run_dir" TERM=vt100
wait_for_pane "Esc: leave"
tmux_ capture-pane -p -e >"$work/plain"
grep -q $'\e\\[4[0-7]m' "$work/plain" && fail "colours on a terminal without them: $(cat -v "$work/plain" | head -5)"
grep -q $'\e\\[7m< Default output >' "$work/plain" || fail "the current value is not in reverse: $(cat -v "$work/plain" | head -8)"

# Terminals the dialog cannot draw on: the sound error line says so, status 1, nothing else shown.
for type in dumb demo3-no-such-terminal; do
  run_in_pane "$run_dir" TERM=$type
  [ "$(wait_for_status)" = "1" ] || fail "TERM=$type gave status $(cat "$work/status")"
  expected="MIDAS error: the sound setup dialog cannot use the terminal type \"$type\" (it must be known and able to move the cursor)"
  [ "$(pane_text)" = "$expected" ] || fail "TERM=$type: the terminal shows: $(pane_text)"
  expect_terminal_given_back
done
echo "PASS"
