#!/usr/bin/env bash
# The README's contact sheet of the show is the one this source draws: make_contact_sheet.sh again,
# compared pixel by pixel with docs/contact-sheet.png.
set -euo pipefail
run_dir=$1
source_dir=$2
command -v compare >/dev/null || { echo "SKIP: no ImageMagick (scripts/install-deps.sh --test installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$source_dir/scripts/make_contact_sheet.sh" "$run_dir" "$work/sheet.png"
# A newer ImageMagick may round the halving differently; a step of a level or two is no change.
differing=$(compare -metric AE -fuzz 1% "$work/sheet.png" "$source_dir/docs/contact-sheet.png" null: 2>&1 || true)
[ "$differing" = 0 ] || {
  echo "docs/contact-sheet.png is out of date ($differing pixels differ): build the pictures_contact_sheet target"
  exit 1
}
