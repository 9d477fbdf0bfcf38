#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings as errors, and runs every
# test. What could not run on this machine is listed at the end; with CI=true that fails the run, so that
# a green CI run means every test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/skips.sh
DEMO3_NOT_RUN=$(mktemp)
export DEMO3_NOT_RUN
trap 'rm -f "$DEMO3_NOT_RUN"' EXIT

./scripts/install-deps.sh --test
# Tests on even where the player's build left them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO3_WERROR=ON -DBUILD_TESTING=ON
# JOBS caps the parallel build and test jobs (default: every core).
jobs="${JOBS:-$(nproc)}"
cmake --build build -j "$jobs"
run_ctest build --output-on-failure -j "$jobs"
# The core's whole show on AArch64 under qemu-user, against the capture's trace here.
JOBS="$jobs" run_step "the AArch64 check (scripts/check-aarch64.sh)" ./scripts/check-aarch64.sh build
# The show as a web page, in a headless browser.
JOBS="$jobs" run_step "the web page's test (scripts/test-web.sh)" ./scripts/test-web.sh build
# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its own,
# and a short capture under valgrind.
JOBS="$jobs" run_step "the sanitizers' run (scripts/sanitize.sh)" ./scripts/sanitize.sh
run_step "valgrind's memcheck (scripts/memcheck.sh)" ./scripts/memcheck.sh

if [ -s "$DEMO3_NOT_RUN" ]; then
  echo "Not run on this machine:"
  sed 's/^/  /' "$DEMO3_NOT_RUN"
  if [ "${CI:-}" = true ]; then
    echo "test.sh: in CI every test must run" >&2
    exit 1
  fi
  echo "test.sh: what ran passed"
else
  echo "test.sh: every test ran and passed"
fi
