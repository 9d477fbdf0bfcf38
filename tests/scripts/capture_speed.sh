#!/usr/bin/env bash
# The capture's measurement against x264 alone, on a few presents: it prints the table of ratios for
# 4 and 2 cores at each size, the lossless and trace-only speeds and the peak memory.
set -euo pipefail
run_dir=$1
source_dir=$2
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
# The list is read whole first: a grep that stops early would end ffmpeg by SIGPIPE, a miss for pipefail.
encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null || true)
grep -q libx264 <<<"$encoders" || { echo "SKIP: no ffmpeg with libx264"; exit 77; }
[ "$(nproc)" -ge 4 ] || { echo "SKIP: fewer than 4 processors to pin to"; exit 77; }

python3 "$source_dir/scripts/capture_speed.py" "$run_dir" --quick --frames 40 --runs 1 --work "$work" \
  > "$work/out" 2> "$work/err" || fail "capture_speed.py failed: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "capture_speed.py warned: $(cat "$work/err")"
grep -q '^| size | capture / x264 alone, 4 cores | 2 cores |$' "$work/out" || fail "no table: $(cat "$work/out")"
for row in '320×200' '1280×960' '1600×1200'; do
  grep -Eq "^\| $row, first 40 presents \| [0-9.]+ \| [0-9.]+ \|$" "$work/out" || fail "no $row row: $(cat "$work/out")"
done
grep -Eq '^lossless .*: [0-9.]+ s, [0-9.]+× real time$' "$work/out" || fail "no lossless speed: $(cat "$work/out")"
grep -Eq '^trace only, .*: [0-9.]+ s, [0-9]+× real time$' "$work/out" || fail "no trace speed: $(cat "$work/out")"
grep -Eq '^peak resident memory, .*: 320×200 [0-9]+ MB, default [0-9]+ MB' "$work/out" || fail "no memory: $(cat "$work/out")"
[ -z "$(ls "$work" | grep capture-speed-)" ] || fail "the pictures were left behind"
echo "PASS"
