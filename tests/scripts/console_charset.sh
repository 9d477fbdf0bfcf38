#!/usr/bin/env bash
# The show's Finnish messages in the terminal's charset, from both programs: "ö" in a UTF-8 locale, "o"
# in the C locale's ASCII, never the raw code page 437 byte.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
# The show without its earth picture ends on the show's own message for a missing picture.
mkdir "$work/show"
cp "$run_dir"/*.PCX "$run_dir/compomu6.it" "$work/show"
rm "$work/show/EARTH.PCX"
while IFS='|' read -r locale expected; do
  for program in "demo3-capture --seed 1" demo3; do
    status=0
    (cd "$work/show" && env -u LANG -u LC_CTYPE LC_ALL="$locale" XDG_DATA_HOME="$work/show" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$run_dir"/$program) </dev/null >"$work/out" 2>/dev/null || status=$?
    [ "$status" -eq 1 ] || fail "$program under LC_ALL=$locale: status $status"
    [ "$(tail -n 1 "$work/out")" = "$expected" ] ||
      fail "$program under LC_ALL=$locale ends: $(tail -n 1 "$work/out" | od -c | head -3)"
  done
done <<'CASES'
C.UTF-8|O-ou: Tiedostoa ei löydy!
C|O-ou: Tiedostoa ei loydy!
CASES
echo "PASS"
