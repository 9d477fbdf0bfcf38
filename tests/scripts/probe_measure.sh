#!/usr/bin/env bash
# The measuring harness on a few seconds of the real show, played into a private sound server through
# the show's own output for it: demo3-probe records presents, audio buffers, status changes and where
# each row begins in the song, and measure.py turns them into a table with a row for the plasma and
# the sound-to-picture offsets from the server's recording.
set -euo pipefail
run_dir=$1
source_dir=$2
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }

python3 "$source_dir/tools/realtime_probe/measure.py" "$run_dir" --screen 800x600 --seconds 5 \
  --audio pulse --log "$work/probe.log" > "$work/table" || fail "measure.py failed: $(cat "$work/table")"
grep -q '^present [0-9]* [0-9]*$' "$work/probe.log" || fail "no present in the log"
grep -q '^audio [0-9]* [0-9]* 48000 [0-9]*$' "$work/probe.log" || fail "no audio buffer of the song in the log"
grep -q '^song [0-9]* 0 1$' "$work/probe.log" || fail "no start of row 1 in the log"
grep -q '^first-sound [0-9]*$' "$work/probe.log" || fail "no first sound in the log"
grep -q '^status [0-9]* 0 [0-9]*$' "$work/probe.log" || fail "no status in the log"
grep -Eq '^present-path (software|gpu)$' "$work/probe.log" || fail "no present path noted"
grep -q '^audio-output pulse buffer 4096 rate 48000 server-latency$' "$work/probe.log" \
  || fail "the show did not play straight into the sound server: $(grep '^audio-output' "$work/probe.log")"
# About 4 s of plasma at 70 presents a second.
presents=$(awk -F'|' '$2 ~ /plasma/ {print $6 + 0}' "$work/table")
[ "${presents:-0}" -gt 150 ] || fail "too few presents in the plasma row: $(cat "$work/table")"
grep -q '^peak resident memory [0-9.]* MB$' "$work/table" || fail "no peak memory: $(cat "$work/table")"
grep -Eq '^  over [0-9]+ rows: mean [-+][0-9.]+ ms' "$work/table" || fail "no offsets: $(cat "$work/table")"
grep -q '^from hand-over to play: ' "$work/table" || fail "no play times: $(cat "$work/table")"
echo "PASS"
