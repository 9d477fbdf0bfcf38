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
source scripts/lib/source_packages.sh

# libopenmpt from Debian's source package of the version the other builds link, with the fuzzer's
# coverage and the sanitizers: the system's library has neither, and the fuzzer would never see into
# the module loaders. The targets find it before the system's through pkg-config.
deps=$PWD/build-fuzz/deps
build_instrumented_libopenmpt() {
  local flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
  CC=clang-14 CXX=clang++-14 CFLAGS="$flags" CXXFLAGS="$flags" ./configure --prefix="$deps" "$@" &&
    make -j"$jobs" && make install
}
build_source_package libopenmpt libopenmpt0 build-fuzz/sources "$deps" build_instrumented_libopenmpt \
  "${libopenmpt_library_only[@]}"
# (The cached pkg-config answer for libopenmpt is dropped, so that a tree configured before finds it too.)
PKG_CONFIG_PATH="$deps/lib/pkgconfig" CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -U '*OPENMPT*' \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO3_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
# The show's own score seeds the score parser, from where it is kept.
if [ "$target" = score ]; then cp tools/make_music/compomu6.score build-fuzz/corpus/score/; fi
cd build-fuzz
export ASAN_OPTIONS="detect_leaks=1"
"./fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 "corpus/$target" "../fuzz/corpus/$target"
