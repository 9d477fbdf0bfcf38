#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary prefix and the Debian package from
# cpack, each run from another directory. The show's files come from the installed data directory,
# a file of the user's own in the current directory or in $XDG_DATA_HOME/demo3 wins over it, and the
# desktop entry, metainfo and manual pages pass their validators. Uninstalling leaves nothing.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
build_dir=$(dirname "$run_dir")
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 0; }
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
cp "$build_dir/install_manifest.txt" "$work/manifest"

for file in bin/demo3 bin/demo3-capture share/demo3/compomu6.it share/demo3/KIVI.PCX share/demo3/TEDDY3.PCX \
            share/applications/demo3.desktop share/icons/hicolor/256x256/apps/demo3.png \
            share/metainfo/org.demo3.demo3.metainfo.xml share/man/man6/demo3.6 share/man/man1/demo3-capture.1 \
            share/doc/demo3/copyright; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
desktop-file-validate "$prefix/share/applications/demo3.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/org.demo3.demo3.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "the metainfo is not valid: $(cat "$work/appstream.log")"
[ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/256x256/apps/demo3.png")" = "256x256" ] ||
  fail "the icon is not 256x256"
for page in man6/demo3.6 man1/demo3-capture.1; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" >"$work/page.txt" 2>"$work/page.err" ||
    fail "$page does not render"
  [ ! -s "$work/page.err" ] || fail "$page: $(cat "$work/page.err")"
done

# A capture's trace tells which files the show read: the same seed and files give the same trace.
# $1: the program, $2: the directory to run in; XDG_DATA_HOME is $work/xdg, empty unless filled.
mkdir -p "$work/xdg" "$work/elsewhere"
trace_of() {
  (cd "$2" && env XDG_DATA_HOME="$work/xdg" "$1" --seed 9 --frames 300 --trace "$work/trace.txt" >/dev/null) ||
    fail "$1 in $2 gave status $?"
  cat "$work/trace.txt"
}
as_built=$(trace_of "$run_dir/demo3-capture" "$run_dir")
# The user's own bitmap sheet (any picture will do): the logos over the plasma change from frame 1.
mkdir "$work/own"
cp "$run_dir"/*.PCX "$run_dir"/compomu6.it "$work/own"
cp "$run_dir/ERROR.PCX" "$work/own/KIVI.PCX"
with_own_sheet=$(trace_of "$run_dir/demo3-capture" "$work/own")
[ "$with_own_sheet" != "$as_built" ] || fail "the sheet does not show in the first 300 frames"

check_installed_capture() {
  local program=$1
  [ "$(trace_of "$program" "$work/elsewhere")" = "$as_built" ] ||
    fail "$program from another directory does not read the installed files"
  cp "$run_dir/ERROR.PCX" "$work/elsewhere/kivi.pcx"
  [ "$(trace_of "$program" "$work/elsewhere")" = "$with_own_sheet" ] ||
    fail "$program does not take the user's own kivi.pcx in the current directory"
  rm "$work/elsewhere/kivi.pcx"
  mkdir -p "$work/xdg/demo3"
  cp "$run_dir/ERROR.PCX" "$work/xdg/demo3/KIVI.PCX"
  [ "$(trace_of "$program" "$work/elsewhere")" = "$with_own_sheet" ] ||
    fail "$program does not take the user's own KIVI.PCX in \$XDG_DATA_HOME/demo3"
  rm -r "$work/xdg/demo3"
}
check_installed_capture "$prefix/bin/demo3-capture"

# The installed show itself, in a window, from another directory: it finds its files and a key ends it.
start_xvfb 1024x768x24
(cd "$work/elsewhere" && exec env XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/audio.raw" "$prefix/bin/demo3") >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
wait_for_window >/dev/null
sleep 1
# Found again: SDL may make the window anew for its renderer just after showing it.
xdotool key --window "$(wait_for_window)" space
wait_for_exit 20
[ "$demo_status" -eq 0 ] || fail "the installed demo3 gave status $demo_status: $(cat "$work/stdout" "$work/stderr")"
grep -q '^Mu6 loaded\.$' "$work/stdout" || fail "the installed demo3 did not load its module: $(cat "$work/stdout")"

# Uninstalling what the install wrote leaves no file behind.
xargs rm -f < "$work/manifest"
leftover=$(find "$prefix" -type f)
[ -z "$leftover" ] || fail "left after uninstalling: $leftover"

# The Debian package: its dependencies found from the programs, and the same show when unpacked.
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/deb/demo3_*.deb)
dpkg-deb -f "$deb" Depends >"$work/depends"
for library in libsdl2-2.0-0 libopenmpt0 libavcodec libncursesw6 libpng16-16; do
  grep -q "$library" "$work/depends" || fail "the package does not depend on $library: $(cat "$work/depends")"
done
dpkg-deb -c "$deb" >"$work/contents"
grep -q ' \./usr/share/demo3/compomu6\.it$' "$work/contents" || fail "the package has no module in /usr/share/demo3"
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/demo3" --version | grep -qx "demo3 [0-9.]*" || fail "the packaged demo3 has no version"
check_installed_capture "$work/root/usr/bin/demo3-capture"
echo "PASS"
