#!/usr/bin/env bash
# demo3 where no window can be opened: start-up runs up to the mode switch, which prints a clear
# message, closes the sound system and ends with status 1.
set -euo pipefail
run_dir=$1
source "$(dirname "$0")/lib/realtime.sh"

[ -f "$run_dir/compomu6.it" ] || { echo "SKIP: no module in $run_dir (build the music first)"; exit 77; }
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
start_demo "$run_dir"
wait_for_exit 20
[ "$demo_status" -eq 1 ] || fail "status $demo_status"
{
  cat <<'LINES'
Warning: This is Dos-mode demo... Looks bad under Windows
LINES
  start_up_lines
  module_loaded_lines
  cat <<'LINES'
Cannot open the 320x200 display: no desktop to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)
LINES
} > "$work/expected"
diff "$work/expected" "$work/stdout" || fail "console lines differ"
echo "PASS"
