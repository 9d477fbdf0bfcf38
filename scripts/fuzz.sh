#!/usr/bin/env bash
# Fuzzes one target with libFuzzer: ./scripts/fuzz.sh pcx|module|show|score [seconds]. Builds the
# targets with clang in build-fuzz, starts from the seed corpus in fuzz/corpus/<target> and keeps what
# it learns in build-fuzz/corpus/<target>. A crashing input is left as build-fuzz/crash-*: once it is
# fixed, add it to fuzz/corpus/<target> with its note in fuzz/corpus/README.md (and a test where it
# shows the fault).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh pcx|module|show|score [seconds]}
seconds=${2:-600}
jobs="${JOBS:-$(nproc)}"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO3_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
# The show's own score seeds the score parser, from where it is kept.
if [ "$target" = score ]; then cp tools/make_music/compomu6.score build-fuzz/corpus/score/; fi
cd build-fuzz
export ASAN_OPTIONS="detect_leaks=1"
"./fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 "corpus/$target" "../fuzz/corpus/$target"
