#!/usr/bin/env bash
# --help and --version of both programs: answered at once with status 0, before the show or its
# sound dialog starts; demo3-capture's flag errors say the valid values in plain words.
set -euo pipefail
run_dir=$1
source_dir=$2
source "$(dirname "$0")/lib/realtime.sh"

version=$(sed -n 's/^project(demo3 VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# No display and no terminal: were the show or its dialog to start, they would fail, not answer.
cd "$work"
run() { env -u DISPLAY -u WAYLAND_DISPLAY "$@" </dev/null >"$work/out" 2>"$work/err"; }
for args in "--version" "x --version" "--version --help" "-V" "x -V -h"; do
  run "$run_dir/demo3" $args || fail "demo3 $args gave status $?"
  [ "$(cat "$work/out")" = "demo3 $version" ] || fail "demo3 $args printed: $(cat "$work/out" "$work/err")"
done
# Any other argument is the show's, as ever: -v opens the setup dialog, which needs a terminal.
status=0
run SDL_VIDEODRIVER=dummy "$run_dir/demo3" -v || status=$?
[ "$status" -eq 1 ] && grep -q "sound setup dialog needs a terminal" "$work/out" ||
  fail "demo3 -v gave status $status: $(cat "$work/out" "$work/err")"
run "$run_dir/demo3-capture" --version || fail "demo3-capture --version gave status $?"
[ "$(cat "$work/out")" = "demo3-capture $version" ] || fail "demo3-capture --version printed: $(cat "$work/out")"

for args in "--help" "setup --help" "--help --version" "-h" "x -h --version"; do
  run "$run_dir/demo3" $args || fail "demo3 $args gave status $?"
  grep -q '^Usage: demo3 ' "$work/out" || fail "demo3 $args printed: $(cat "$work/out" "$work/err")"
done
for text in "any other argument first opens the sound setup dialog" "Alt+Enter or F11" "compomu6.it" \
            "~/.local/share/demo3"; do
  grep -qF -- "$text" "$work/out" || fail "demo3 --help does not say \"$text\""
done
run "$run_dir/demo3-capture" --help || fail "demo3-capture --help gave status $?"
[ "$(head -n 1 "$work/out")" = "Usage: demo3-capture [OPTIONS]" ] || fail "demo3-capture --help begins: $(head -n 3 "$work/out")"
# Between the first group and the exit statuses every line is a flag with its text in the second
# column, text alone in that column, a group's heading or blank.
misaligned=$(awk '/^Options:$/ { flags = 1; next } /^Exit status/ { flags = 0 }
  !flags || /^$/ || /^[A-Z][a-z]*:$/ { next }
  { left = substr($0, 1, 30); text_starts = substr($0, 31, 1) != " " }
  /^  -/ && !(substr(left, 29, 2) == "  " && text_starts) { print; next }
  !/^  -/ && !(left ~ /^ *$/ && text_starts) { print }' "$work/out")
[ -z "$misaligned" ] || fail "demo3-capture --help has lines out of its columns: $misaligned"
tr '\n' ' ' <"$work/out" | grep -q 'Exit status: 0 .* 1 .* 2 for a usage error' ||
  fail "demo3-capture --help does not give its exit statuses"
grep -q -- '--trace FILE' "$work/out" || fail "demo3-capture --help: $(cat "$work/out")"
grep -q -- '--dump-dir DIR' "$work/out" || fail "demo3-capture --help: $(cat "$work/out")"
grep -q 'TEXT' "$work/out" && fail "demo3-capture --help still says TEXT: $(cat "$work/out")"
# Every flag of the help is in the manual page too.
grep -o -- '\\-\\-[a-z-]*' "$source_dir/dist/demo3-capture.1.in" | tr -d '\\' | sort -u > "$work/page_flags"
for flag in $(grep -o -- '--[a-z-]*' "$work/out" | sort -u); do
  grep -qx -- "$flag" "$work/page_flags" || fail "the manual page dist/demo3-capture.1.in does not tell $flag"
done

# A failed write of the answer is a failure.
[ -c /dev/full ] || fail "no /dev/full here to write the answer into"
"$run_dir/demo3" --version >/dev/full 2>/dev/null && fail "demo3 --version into a full disk gave status 0"

# Flag errors: the flag, what it takes, what was given; nothing is rendered, and the status is the
# usage error's 2.
while IFS='|' read -r args expected; do
  status=0
  run "$run_dir/demo3-capture" $args || status=$?
  [ "$status" -eq 2 ] || fail "demo3-capture $args gave status $status"
  [ "$(head -n 1 "$work/err")" = "$expected" ] || fail "demo3-capture $args said: $(cat "$work/err")"
  [ "$(wc -c < "$work/err")" -lt 200 ] || fail "demo3-capture $args said at length: $(cat "$work/err")"
done <<'CASES'
--frames -3|--frames: must be a whole number, 0 or more (not -3)
--frames 2.5|--frames: must be a whole number, 0 or more (not 2.5)
--dump-frame 0|--dump-frame: must be a whole number, 1 or more (not 0)
--dump-frame many|--dump-frame: must be a whole number, 1 or more (not many)
--key-at -0.5|--key-at: must be a number, 0 or more (not -0.5)
--key-at nan|--key-at: must be a number, 0 or more (not nan)
--max-time -0|--max-time: must be a number, 0 or more (not -0)
--frames -0|--frames: must be a whole number, 0 or more (not -0)
--seed 4294967296|--seed: must be a whole number, from 0 to 4294967295 (not 4294967296)
--video v.mp4 --quality best|--quality: must be good, small or fine (not best)
--bogus|The following argument was not expected: --bogus
--size 320x200|--size requires --video
--video v.mkv --lossless --quality fine|--quality excludes --lossless
CASES
echo "PASS"
