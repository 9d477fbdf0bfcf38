#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary prefix and the Debian package from
# cpack, each run from another directory. The show's files come from the installed data directory,
# a file of the user's own in the current directory or in $XDG_DATA_HOME/demo3 wins over it, and the
# desktop entry, metainfo (with its screenshot, home page and developer), manual pages and package
# pass their validators, lintian with no tag suppressed. The programs are installed stripped, the
# README's links lead to installed files, and the uninstall target leaves nothing of the project's.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
build_dir=$(dirname "$run_dir")
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" --strip >"$work/install.log" || fail "install: $(cat "$work/install.log")"
cp "$build_dir/install_manifest.txt" "$work/manifest"

for file in bin/demo3 bin/demo3-capture share/demo3/compomu6.it share/demo3/KIVI.PCX share/demo3/TEDDY3.PCX \
            share/applications/demo3.desktop \
            share/metainfo/org.demo3.demo3.metainfo.xml share/man/man6/demo3.6.gz share/man/man1/demo3-capture.1.gz \
            share/doc/demo3/copyright share/doc/demo3/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
desktop-file-validate "$prefix/share/applications/demo3.desktop" || fail "the desktop entry is not valid"
metainfo="$prefix/share/metainfo/org.demo3.demo3.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "the metainfo is not valid: $(cat "$work/appstream.log")"
grep -qE '^(I|W|E|P): ' "$work/appstream.log" && fail "the metainfo has remarks: $(cat "$work/appstream.log")"
for element in '<screenshot type="default">' '<image type="source" width="1280" height="960">https://' \
               '<url type="homepage">https://' '<developer_name>[^<]'; do
  grep -q "$element" "$metainfo" || fail "the metainfo has no $element"
done
for program in demo3 demo3-capture; do
  readelf -S "$prefix/bin/$program" | grep -q '\.symtab' && fail "$program is installed with its symbols"
done
# Every file the installed README links to or names under docs/ is installed beside it.
doc="$prefix/share/doc/demo3"
for target in $(grep -oE '\]\([^)#]+' "$doc/README.md" | cut -c3- | grep -v '^https\?:'; grep -oE '`docs/[^`]+`' "$doc/README.md" | tr -d '`'); do
  [ -e "$doc/$target" ] || fail "the installed README points at $target, which is not installed"
done
# The metainfo's screenshot is the README's picture, at the size it says.
[ "$(identify -format '%wx%h' "$doc/docs/screenshot.png")" = "1280x960" ] || fail "docs/screenshot.png is not 1280x960"
for size in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/demo3.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify "$icon")"
done
# The words read at the smallest size: the plasma above and below them is at most half as bright.
icon48="$prefix/share/icons/hicolor/48x48/apps/demo3.png"
words=$(brightest "$icon48")
above=$(convert "$icon48" -crop 48x12+0+0 +repage png:- | brightest -)
below=$(convert "$icon48" -crop 48x12+0+36 +repage png:- | brightest -)
awk -v w="$words" -v a="$above" -v b="$below" 'BEGIN { exit !(a <= w / 2 && b <= w / 2) }' ||
  fail "the 48x48 icon's words do not stand out: $words, the plasma $above above and $below below"
for page in man6/demo3.6.gz man1/demo3-capture.1.gz; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" >"$work/page.txt" 2>"$work/page.err" ||
    fail "$page does not render"
  [ ! -s "$work/page.err" ] || fail "$page: $(cat "$work/page.err")"
done
# With the programs on PATH, `man demo3` finds its page beside them.
for name in demo3 demo3-capture; do
  [ "$(PATH="$prefix/bin:$PATH" man -w "$name")" = "$(ls "$prefix"/share/man/man*/"$name".*.gz)" ] ||
    fail "man $name does not find the installed page: $(PATH="$prefix/bin:$PATH" man -w "$name" 2>&1)"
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

# The installed show takes the user's own module from the current directory too: a broken one fails.
echo "not a module" > "$work/elsewhere/COMPOMU6.IT"
(cd "$work/elsewhere" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/xdg" \
  "$prefix/bin/demo3") </dev/null >"$work/own.out" 2>&1 && fail "the installed demo3 played past a broken COMPOMU6.IT"
grep -q 'cannot load module "compomu6.it"' "$work/own.out" ||
  fail "the installed demo3 did not read the user's own COMPOMU6.IT: $(cat "$work/own.out")"
rm "$work/elsewhere/COMPOMU6.IT"

# The installed show itself as its desktop entry starts it (the programs on PATH, the home directory
# as the current one), in a window: it finds its files and a key ends it.
start_xvfb 1024x768x24
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/demo3.desktop")
(cd "$work/elsewhere" && exec env PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/audio.raw" $command) >"$work/stdout" 2>"$work/stderr" </dev/null &
demo_pid=$!
started_pids+=("$demo_pid")
end_with_a_key
[ "$demo_status" -eq 0 ] || fail "the installed demo3 gave status $demo_status: $(cat "$work/stdout" "$work/stderr")"
grep -q '^Mu6 loaded\.$' "$work/stdout" || fail "the installed demo3 did not load its module: $(cat "$work/stdout")"

# The uninstall target removes what the install wrote and the project's own directories.
cp "$work/manifest" "$build_dir/install_manifest.txt"
cmake --build "$build_dir" --target uninstall >"$work/uninstall.log" || fail "uninstall: $(cat "$work/uninstall.log")"
leftover=$(find "$prefix" -type f -o -name '*demo3*' -print)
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
grep -q ' \./usr/share/man/man6/demo3\.6\.gz$' "$work/contents" || fail "the package has no demo3(6)"
grep -q '^libdecor-0-plugin-1-cairo' <(dpkg-deb -f "$deb" Recommends) ||
  fail "the package does not recommend libdecor's plugin: $(dpkg-deb -f "$deb" Recommends)"
# Debian's own checks, every tag as lintian gives it.
lintian "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian: $(cat "$work/lintian.log")"

# Installed by dpkg into a root of its own (an empty package database, so without its
# dependencies), run from there, and removed without a trace.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
in_root() { dpkg --root="$root" --force-script-chrootless "$@" >>"$work/dpkg.log" 2>&1; }
in_root --force-depends -i "$deb" || fail "dpkg -i: $(cat "$work/dpkg.log")"
"$root/usr/bin/demo3" --version | grep -qx "demo3 [0-9.]*" || fail "the packaged demo3 has no version"
check_installed_capture "$root/usr/bin/demo3-capture"
in_root -r demo3 || fail "dpkg -r: $(cat "$work/dpkg.log")"
leftover=$(find "$root" -path "$root/var" -prune -o -mindepth 1 -print)
[ -z "$leftover" ] || fail "left after dpkg -r: $leftover"
echo "PASS"
