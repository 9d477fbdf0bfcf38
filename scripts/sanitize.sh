#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize and runs the whole test suite there, the full-show capture included; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/skips.sh
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO3_WERROR=ON -DDEMO3_SANITIZE=ON -DDEMO3_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# SDL loads X11, D-Bus and the graphics drivers itself and unloads some of them at the end, so the leak
# checker can neither name nor suppress what they keep: the tests that open a real window (the window
# tests and every script that starts an X server or compositor, itself or through the probe's harness)
# run without it.
window_scripts=$(grep -liE 'xvfb|weston|measure\.py' tests/scripts/*.sh | xargs -n1 basename | sed 's/\.sh$//' |
  paste -sd'|')
window_tests="OffscreenDisplay|script\.($window_scripts)\$"
# What cannot run under the sanitizers is left to the ordinary build: an allocation that must fail, an
# address-space limit (shadow memory never fits under it), a run without /proc.
unsanitizable='^(BitmapCut\.BuffersThatCannotBeHadEndTheShow|script\.out_of_memory|script\.installed_without_proc)$'
run_ctest build-sanitize --output-on-failure -j "$jobs" -E "$window_tests|$unsanitizable"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run_ctest build-sanitize --output-on-failure -j "$jobs" \
  -R "$window_tests" -E "$unsanitizable"
