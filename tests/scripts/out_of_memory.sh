#!/usr/bin/env bash
# Memory running out where the show has no message of its own (reading a large module under an
# address-space limit): a message, status 1, no abort.
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 0; }
# A sanitizer's shadow memory does not fit under any such limit.
ldd "$run_dir/demo3-capture" | grep -q 'libasan\|libtsan' && { echo "SKIP: sanitizer build"; exit 0; }
cp "$run_dir"/*.PCX "$run_dir/compomu6.it" "$run_dir/demo3-capture" "$work/"
cd "$work"

# The smallest limit (in steps of 50 MB) under which a short capture of the real show runs.
limit=0
for kb in $(seq 150000 50000 1000000); do
  if (ulimit -v "$kb" && ./demo3-capture --seed 1 --frames 10 >/dev/null 2>&1); then limit=$kb; break; fi
done
[ "$limit" -gt 0 ] || { echo "FAIL: no limit up to 1 GB lets a short capture run"; exit 1; }

# A module just under the size cap cannot be read whole with 60 MB to spare.
head -c $((127 << 20)) /dev/zero > compomu6.it
status=0
(ulimit -v $((limit + 60000)) && exec ./demo3-capture --seed 1 --frames 10 >stdout 2>stderr) || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status; $(cat stderr)"; exit 1; }
[ "$(cat stderr)" = "demo3-capture: out of memory" ] || { echo "FAIL: said: $(cat stderr)"; exit 1; }
echo "PASS"
