#!/usr/bin/env bash
# The capture run by a user who may not replace every file asked for: in a sticky directory where the
# trace is theirs and the WAV someone else's, the capture fails naming the WAV and leaves both files as
# they were (every output is put in place or none); a picture reached through a link into a directory
# they cannot search is reported with that reason. Needs root, to act as the other user.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null || { echo "SKIP: needs root and setpriv to act as another user"; exit 77; }
nobody=$(id -u nobody 2>/dev/null) || { echo "SKIP: no user nobody to act as"; exit 77; }
as_nobody() { setpriv --reuid="$nobody" --regid="$(id -g nobody)" --clear-groups env HOME="$work/home" "$@"; }

# Everything the other user runs and reads, where they can reach it.
chmod 755 "$work"
mkdir -p "$work/show" "$work/home"
cp "$run_dir/demo3-capture" "$run_dir/compomu6.it" "$run_dir"/*.PCX "$work/show/"

mkdir -m 1777 "$work/sticky"
as_nobody sh -c "echo old > '$work/sticky/trace.txt'"
echo theirs >"$work/sticky/music.wav"
chmod 666 "$work/sticky/music.wav"
status=0
(cd "$work/show" && as_nobody ./demo3-capture --seed 1 --frames 50 --trace "$work/sticky/trace.txt" \
  --wav "$work/sticky/music.wav") >/dev/null 2>"$work/sticky.err" || status=$?
[ "$status" -eq 1 ] || fail "the sticky directory gave status $status: $(cat "$work/sticky.err")"
grep -qx "demo3-capture: cannot write $work/sticky/music.wav: Operation not permitted" "$work/sticky.err" \
  || fail "the sticky directory said: $(cat "$work/sticky.err")"
[ "$(cat "$work/sticky/trace.txt")" = old ] || fail "the trace was replaced though the WAV could not be"
[ "$(cat "$work/sticky/music.wav")" = theirs ] || fail "the other user's WAV was changed"
[ "$(ls -A "$work/sticky" | tr '\n' ' ')" = "music.wav trace.txt " ] || fail "the sticky directory holds: $(ls -A "$work/sticky")"

mkdir -m 700 "$work/private"
mv "$work/show/KIVI.PCX" "$work/private/"
ln -s ../private/KIVI.PCX "$work/show/KIVI.PCX"
status=0
(cd "$work/show" && as_nobody ./demo3-capture --seed 1 --frames 50) >/dev/null 2>"$work/link.err" || status=$?
[ "$status" -eq 1 ] || fail "the unreachable picture gave status $status"
[ "$(cat "$work/link.err")" = 'demo3-capture: cannot read "KIVI.PCX": Permission denied' ] \
  || fail "the unreachable picture said: $(cat "$work/link.err")"
echo "PASS"
