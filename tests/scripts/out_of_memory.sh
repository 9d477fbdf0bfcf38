#!/usr/bin/env bash
# Memory running out where the show has no message of its own (reading a large module under an
# address-space limit), in the capture and in the show with its window and sound open: a message,
# status 1, no abort. Under any limit at all the capture, with a video or without, runs or says why:
# no crash, no raw exception text, nothing left behind.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
# A sanitizer's shadow memory does not fit under any such limit. (ldd's list is read whole first: a
# grep that stops at the first match would end it by SIGPIPE, which pipefail counts as no match.)
libraries=$(ldd "$run_dir/demo3-capture")
grep -q 'libasan\|libtsan' <<<"$libraries" && { echo "SKIP: sanitizer build"; exit 77; }
cp "$run_dir"/*.PCX "$run_dir/compomu6.it" "$run_dir/demo3-capture" "$run_dir/demo3" "$work/"
cd "$work"
start_xvfb 640x480x24

# Runs demo3 under an address-space limit of $1 KB until the show starts (then a signal ends it) or
# it ends by itself; sets demo_status.
run_demo_limited() {
  (ulimit -v "$1" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./demo3) \
    >"$work/stdout" 2>"$work/stderr" </dev/null &
  demo_pid=$!
  started_pids+=("$demo_pid")
  local i
  for i in $(seq 100); do
    if grep -q '^ReadY!' "$work/stdout"; then
      kill -TERM "$demo_pid"
      break
    fi
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait_for_exit 10
}

# The smallest limit (in steps of 50 MB) under which each program runs the real show.
capture_limit=0
for kb in $(seq 50000 50000 1000000); do
  if (ulimit -v "$kb" && ./demo3-capture --seed 1 --frames 10 >/dev/null 2>&1); then capture_limit=$kb; break; fi
done
[ "$capture_limit" -gt 0 ] || fail "no limit up to 1 GB lets a short capture run"
demo_limit=0
for kb in $(seq 50000 50000 1000000); do
  run_demo_limited "$kb"
  if [ "$demo_status" -eq 0 ] && grep -q '^ReadY!' stdout; then demo_limit=$kb; break; fi
done
[ "$demo_limit" -gt 0 ] || fail "no limit up to 1 GB lets the show start: $(cat stderr)"

# Whether the program dies under a limit of $1 KB before its main runs: a library that crashes while it
# is loaded (libpixman's constructor does, in a window of a few hundred KB) also ends `--version`.
dies_loading() {
  local status=0
  (ulimit -v "$1" && exec ./demo3-capture --version) >/dev/null 2>&1 || status=$?
  [ "$status" -gt 128 ]
}

# Runs a short capture under a limit of $1 KB with the arguments after it, outputs in $work/limited.
# Status 127 is the dynamic loader's: the program never started.
check_limited() {
  local kb=$1 status=0
  shift
  rm -rf "$work/limited" && mkdir "$work/limited"
  (ulimit -v "$kb" && exec ./demo3-capture --seed 1 "$@") >/dev/null 2>"$work/limited.err" || status=$?
  [ "$status" -gt 128 ] && dies_loading "$kb" && status=127
  case $status in
    0 | 127) ;;
    1) [ -s "$work/limited.err" ] && ! grep -q 'std::\|what()' "$work/limited.err" \
         || fail "under $kb KB the capture $* said: $(cat "$work/limited.err")"
       [ -z "$(ls -A "$work/limited")" ] || fail "under $kb KB the capture $* left: $(ls -A "$work/limited")" ;;
    *) fail "under $kb KB the capture $* gave status $status: $(cat "$work/limited.err")" ;;
  esac
  return "$status"
}
for kb in $(seq $((capture_limit - 100000)) 2000 "$capture_limit"); do
  check_limited "$kb" --frames 10 --trace "$work/limited/trace.txt" || true
done
# A video takes the encoders' memory and threads on top, up to a limit where it runs.
for kb in $(seq "$capture_limit" 10000 1000000); do
  check_limited "$kb" --frames 30 --video "$work/limited/show.mp4" && break
done

# A module just under the size cap cannot be read whole with 60 MB to spare.
head -c $((127 << 20)) /dev/zero > compomu6.it
status=0
(ulimit -v $((capture_limit + 60000)) && exec ./demo3-capture --seed 1 --frames 10 >stdout 2>stderr) || status=$?
[ "$status" -eq 1 ] || fail "the capture gave status $status; $(cat stderr)"
[ "$(cat stderr)" = "demo3-capture: out of memory" ] || fail "the capture said: $(cat stderr)"

run_demo_limited $((demo_limit + 60000))
[ "$demo_status" -eq 1 ] || fail "the show gave status $demo_status; $(cat stderr)"
[ "$(tail -n 1 stderr)" = "demo3: out of memory" ] || fail "the show said: $(cat stderr)"
[ "$(tail -n 1 stdout)" = "Loading: G.R.U.M.B.L Music" ] || fail "the show went on: $(tail -n 1 stdout)"
echo "PASS"
