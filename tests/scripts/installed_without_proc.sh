#!/usr/bin/env bash
# The installed capture without /proc, as in a chroot: it finds its place, and with it the installed
# data directory, from the name it was started by, so a run from another directory reads the same files.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
build_dir=$(dirname "$run_dir")
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
libraries=$(ldd "$run_dir/demo3-capture")  # whole, before grep may stop reading
grep -q libasan <<<"$libraries" && { echo "SKIP: a sanitized build, whose runtime itself needs /proc"; exit 77; }
unshare --mount --propagation private true 2>/dev/null ||
  { echo "SKIP: no mount namespace here to hide /proc in"; exit 77; }

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
cat > "$work/without-proc" <<WRAP
#!/bin/sh
exec unshare --mount --propagation private sh -c 'mount -t tmpfs none /proc && exec "\$0" "\$@"' "$prefix/bin/demo3-capture" "\$@"
WRAP
chmod +x "$work/without-proc"

# The same seed and files give the same trace, so the trace tells which files the show read.
mkdir "$work/elsewhere" "$work/xdg"
trace_of() {
  (cd "$2" && env XDG_DATA_HOME="$work/xdg" "$1" --seed 9 --frames 300 --trace "$work/trace.txt" >/dev/null) ||
    fail "$1 in $2 gave status $?"
  cat "$work/trace.txt"
}
[ "$(trace_of "$work/without-proc" "$work/elsewhere")" = "$(trace_of "$run_dir/demo3-capture" "$run_dir")" ] ||
  fail "without /proc the installed demo3-capture does not read the installed files"
echo "PASS"
