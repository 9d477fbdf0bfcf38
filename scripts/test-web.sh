#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and tests it in headless Chromium against the native
# capture in BUILD/run (BUILD defaults to ./build). Screenshots and traces go to BUILD/web/test.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
source "$source_dir/scripts/lib/skips.sh"
require_commands emcmake node "${CHROMIUM:-/usr/bin/chromium}"
"$source_dir/scripts/build-web.sh" "$build_dir"
exec node "$source_dir/tests/web/page_test.js" "$build_dir/web/site" "$build_dir/run" "$build_dir/web/test"
