#!/usr/bin/env bash
# A capture cut short leaves only whole files or none: a termination signal stops the show as a key and
# every output is completed; a second signal removes them all; a full disk or a file size limit leaves
# nothing behind; a FIFO nobody reads does not hold the first signal up. The file size limit is met with
# SIGXFSZ at its default disposition, as in a user's shell.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }

# Starts a capture of trace, WAV and video into $work/$1; sets capture_pid.
start_capture() {
  mkdir -p "$work/$1"
  (cd "$run_dir" && exec ./demo3-capture --seed 7 --trace "$work/$1/trace.txt" --wav "$work/$1/music.wav" \
    --video "$work/$1/show.mp4") >"$work/$1.out" 2>"$work/$1.err" &
  capture_pid=$!
  started_pids+=("$capture_pid")
}

# Waits until the capture has rendered some of the show.
wait_for_progress() {
  local i
  for i in $(seq 200); do
    [ "$(find "$work/$1" -name '.music.wav.partial-*' -size +500k | wc -l)" -gt 0 ] && return 0
    sleep 0.05
  done
  fail "the capture made no progress: $(cat "$work/$1.err")"
}

wav_seconds() { python3 -c "import sys, wave; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())" "$1"; }

for signal in INT TERM HUP; do
  start_capture "$signal"
  wait_for_progress "$signal"
  kill "-$signal" "$capture_pid"
  status=0
  wait "$capture_pid" || status=$?
  [ "$status" -eq 0 ] || fail "after SIG$signal the capture gave status $status: $(cat "$work/$signal.err")"
  ls -A "$work/$signal" | sort | tr '\n' ' ' | grep -qx 'music.wav show.mp4 trace.txt ' \
    || fail "after SIG$signal the directory holds: $(ls -A "$work/$signal")"
  [ "$(grep -c '^key$' "$work/$signal/trace.txt")" -eq 1 ] || fail "SIG$signal was not one key"
  [ "$(tail -n 1 "$work/$signal/trace.txt")" = "mode 3" ] || fail "after SIG$signal the trace is cut short"
  tail -n 1 "$work/$signal.out" | grep -q 'ENd$' || fail "after SIG$signal the exit path did not run"
  # The header states the whole sound, and the video's length matches it.
  header_bytes=$(python3 -c "import struct, sys; print(struct.unpack('<I', open(sys.argv[1], 'rb').read()[40:44])[0])" \
    "$work/$signal/music.wav")
  [ $((header_bytes + 44)) -eq "$(stat -c %s "$work/$signal/music.wav")" ] || fail "after SIG$signal the WAV header is wrong"
  video=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/$signal/show.mp4") \
    || fail "after SIG$signal the video does not open"
  python3 -c "import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 0.1)" "$video" \
    "$(wav_seconds "$work/$signal/music.wav")" || fail "after SIG$signal the video lasts $video s"
done

# Two signals: the capture ends at once and leaves nothing, not even its temporaries.
start_capture twice
wait_for_progress twice
kill -INT "$capture_pid"
kill -TERM "$capture_pid"
status=0
wait "$capture_pid" || status=$?
[ "$status" -eq 143 ] || fail "after a second signal the status was $status"
[ -z "$(ls -A "$work/twice")" ] || fail "a second signal left: $(ls -A "$work/twice")"

# A full disk (here a file size limit of 2 MB) during the WAV: a message that names it, status 1, and
# neither the WAV nor the finished trace under their names.
mkdir "$work/full"
status=0
(cd "$run_dir" && ulimit -f 2048 &&
  exec env --default-signal=XFSZ ./demo3-capture --seed 7 --trace "$work/full/trace.txt" --wav "$work/full/music.wav") \
  >/dev/null 2>"$work/full.err" || status=$?
[ "$status" -eq 1 ] || fail "a full disk gave status $status"
grep -qx "demo3-capture: cannot write $work/full/music.wav: File too large" "$work/full.err" \
  || fail "a full disk said: $(cat "$work/full.err")"
[ -z "$(ls -A "$work/full")" ] || fail "a full disk left: $(ls -A "$work/full")"

# The same during the video (6 s of it are more than 2 MB).
status=0
(cd "$run_dir" && ulimit -f 2048 &&
  exec env --default-signal=XFSZ ./demo3-capture --seed 7 --frames 400 --video "$work/full/show.mp4") \
  >/dev/null 2>"$work/full.err" || status=$?
[ "$status" -eq 1 ] || fail "a full disk under the video gave status $status"
grep -q "^demo3-capture: $work/full/show.mp4: .*File too large$" "$work/full.err" \
  || fail "a full disk under the video said: $(cat "$work/full.err")"
[ -z "$(ls -A "$work/full")" ] || fail "a full disk under the video left: $(ls -A "$work/full")"

# A FIFO with no reader: the first SIGTERM ends the wait for one, with a message that names it.
mkdir "$work/fifo"
mkfifo "$work/fifo/music.wav"
(cd "$run_dir" && exec ./demo3-capture --seed 7 --trace "$work/fifo/trace.txt" --wav "$work/fifo/music.wav") \
  >/dev/null 2>"$work/fifo.err" &
capture_pid=$!
started_pids+=("$capture_pid")
sleep 0.5
kill -TERM "$capture_pid"
for i in $(seq 50); do kill -0 "$capture_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$capture_pid" 2>/dev/null && fail "a FIFO with no reader held the capture up after SIGTERM"
status=0
wait "$capture_pid" || status=$?
[ "$status" -eq 1 ] || fail "a FIFO with no reader gave status $status"
grep -qx "demo3-capture: cannot write $work/fifo/music.wav: no reader opened it before the capture was stopped" \
  "$work/fifo.err" || fail "a FIFO with no reader said: $(cat "$work/fifo.err")"
[ "$(ls -A "$work/fifo")" = "music.wav" ] || fail "a FIFO with no reader left: $(ls -A "$work/fifo")"
echo "PASS"
