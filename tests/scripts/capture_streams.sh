#!/usr/bin/env bash
# Outputs that are streams: the WAV or the trace on standard output through a pipe is whole and the
# same bytes as a file (the console lines go to standard error instead, and the WAV's header states
# the length from the start), a FIFO is waited on until its reader comes, and a link to standard
# output whose reader has gone is reported, never removed. Signals keep their default dispositions.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
cd "$run_dir"
capture() { env --default-signal ./demo3-capture --seed 3 --frames 300 "$@"; }

capture --wav "$work/file.wav" --trace "$work/file.txt" >"$work/console.txt"

# Standard output as the WAV, then as the trace.
{ status=0; capture --wav /dev/stdout 2>"$work/wav.err" || status=$?; echo "$status" >"$work/wav.status"; } |
  cat >"$work/stream.wav"
[ "$(cat "$work/wav.status")" -eq 0 ] || fail "the WAV on standard output gave status $(cat "$work/wav.status"): $(cat "$work/wav.err")"
cmp "$work/file.wav" "$work/stream.wav" || fail "the WAV on standard output differs from the file"
diff "$work/console.txt" "$work/wav.err" || fail "the console lines did not go to standard error"
{ capture --trace /dev/stdout 2>/dev/null || true; } | cat >"$work/stream.txt"
cmp "$work/file.txt" "$work/stream.txt" || fail "the trace on standard output differs from the file"
# A player reading the stream from a pipe takes the header's length.
frames=$(python3 -c "import sys, wave; print(wave.open(sys.stdin.buffer).getnframes())" <"$work/stream.wav")
[ "$frames" -eq $((($(stat -c %s "$work/file.wav") - 44) / 4)) ] || fail "the stream's header states $frames frames"

# A FIFO whose reader comes later gets the whole WAV.
mkfifo "$work/fifo.wav"
capture --wav "$work/fifo.wav" >/dev/null 2>"$work/fifo.err" &
capture_pid=$!
started_pids+=("$capture_pid")
sleep 0.5
cat "$work/fifo.wav" >"$work/read.wav"
status=0
wait "$capture_pid" || status=$?
[ "$status" -eq 0 ] || fail "the FIFO gave status $status: $(cat "$work/fifo.err")"
cmp "$work/file.wav" "$work/read.wav" || fail "the WAV through the FIFO differs from the file"
[ -p "$work/fifo.wav" ] || fail "the FIFO is gone"

# A link to standard output, a pipe whose reader has gone: a message that names it, status 1, the link
# still there.
ln -s /proc/self/fd/1 "$work/link.png"
status=0
python3 -c 'import os, sys; r, w = os.pipe(); os.close(r); os.dup2(w, 1); os.execvp(sys.argv[1], sys.argv[1:])' \
  env --default-signal ./demo3-capture --seed 3 --frames 300 --contact-sheet "$work/link.png" \
  2>"$work/link.err" || status=$?
[ "$status" -eq 1 ] || fail "the closed pipe gave status $status: $(cat "$work/link.err")"
grep -qx "demo3-capture: cannot write $work/link.png: Broken pipe" "$work/link.err" \
  || fail "the closed pipe said: $(cat "$work/link.err")"
[ -L "$work/link.png" ] || fail "the link to standard output was removed"
echo "PASS"
