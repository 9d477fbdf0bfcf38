#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
# Tests on even where the player's build left them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO3_WERROR=ON -DBUILD_TESTING=ON
# JOBS caps the parallel build and test jobs (default: every core).
jobs="${JOBS:-$(nproc)}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The core's whole show on AArch64 under qemu-user, against the capture's trace here.
JOBS="$jobs" ./scripts/check-aarch64.sh build
# The show as a web page, in a headless browser.
JOBS="$jobs" ./scripts/test-web.sh build
# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its own,
# and a short capture under valgrind.
JOBS="$jobs" ./scripts/sanitize.sh
./scripts/memcheck.sh
