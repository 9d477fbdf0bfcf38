#!/usr/bin/env bash
# The whole show through demo3-capture with the real module and pictures: it runs from position 0
# to the exit path at 29, faster than real time, and gives the same trace and sound on every run.
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$run_dir"

start=$(date +%s%N)
./demo3-capture --seed 20261222 --trace "$work/a.txt" --wav "$work/a.wav" > "$work/console.txt"
end=$(date +%s%N)
./demo3-capture --seed 20261222 --trace "$work/b.txt" --wav "$work/b.wav" > /dev/null

cmp "$work/a.txt" "$work/b.txt" || { echo "traces differ between runs"; exit 1; }
cmp "$work/a.wav" "$work/b.wav" || { echo "music differs between runs"; exit 1; }

# Every position from 0 to 29 is polled, in order.
for position in $(seq 0 29); do
  grep -q "^poll $position " "$work/a.txt" || { echo "position $position never played"; exit 1; }
done
first_positions=$(grep '^poll ' "$work/a.txt" | awk '{print $2}' | uniq | head -30 | tr '\n' ' ')
[ "$first_positions" = "$(seq -s ' ' 0 29) " ] || { echo "positions out of order: $first_positions"; exit 1; }
grep -q '^key$' "$work/a.txt" && { echo "the show was ended by a key"; exit 1; }
tail -n 8 "$work/console.txt" | tr -d '\r' > "$work/end.txt"
printf 'Soitan musiikkia!\nReadY!...\nStop...\nFree...\nRemove...\nStop background...\nClose.\n!@#$%%^&*()_+...ENd\n' > "$work/expected.txt"
diff "$work/expected.txt" "$work/end.txt" || { echo "console lines differ"; exit 1; }

# Speed: the show lasts about 3 min 50 s of music; the capture must take a few seconds a minute.
elapsed_ms=$(( (end - start) / 1000000 ))
echo "full show captured in ${elapsed_ms} ms"
[ "$elapsed_ms" -lt 60000 ] || { echo "capture too slow: ${elapsed_ms} ms"; exit 1; }
