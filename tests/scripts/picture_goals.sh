#!/usr/bin/env bash
# The pictures as the show draws them: water that shades without changing hue and seldom clamps,
# star white over the water's palette, a logo that cycles its colours instead of blinking out or
# strobing, and no pile of white stars at the vanishing point.
set -euo pipefail
python3 "$2/scripts/picture_goals.py" "$1"
