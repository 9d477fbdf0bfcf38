#!/usr/bin/env bash
# Checks that the show's core gives the same whole-show trace on AArch64 (whose long double is quad
# precision) as here: the core is cross-compiled with the test platform, run under qemu-user on the
# polls a native capture recorded, and its trace compared byte for byte with the capture's. BUILD
# (default ./build) must hold the native build; the AArch64 objects go to BUILD/aarch64.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
work=$build_dir/aarch64
jobs=${JOBS:-$(nproc)}
deps=$work/deps
source "$source_dir/scripts/lib/source_packages.sh"
source "$source_dir/scripts/lib/skips.sh"
require_commands aarch64-linux-gnu-g++ qemu-aarch64

# The trace's CRC-32s come from zlib, built for AArch64 from Debian's source.
build_zlib() {
  CC=aarch64-linux-gnu-gcc CFLAGS=-O2 ./configure --static --prefix="$deps" && make -j"$jobs" libz.a && make install
}
build_source_package zlib zlib1g "$work/sources" "$deps" build_zlib

sources=("$source_dir"/{demo,display,image,effects,music}/*.cpp "$source_dir"/platform/offline/{trace,checked_file}.cpp
         "$source_dir/tests/support/fake_platform.cpp" "$source_dir/tests/replay/core_replay.cpp")
rm -rf "$work/obj" && mkdir -p "$work/obj"
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
  'aarch64-linux-gnu-g++ -std=c++20 -O2 -I"$1" -I"$1/tests" -I"$2/include" -c "$3" -o "$4/$(echo "$3" | tr / _).o"' \
  _ "$source_dir" "$deps" {} "$work/obj"
aarch64-linux-gnu-g++ -static -o "$work/core_replay" "$work"/obj/*.o "$deps/lib/libz.a"

trap 'rm -f "$work/capture.txt" "$work/replay.txt"' EXIT
(cd "$build_dir/run" && ./demo3-capture --seed 1 --trace "$work/capture.txt" > /dev/null)
qemu-aarch64 "$work/core_replay" "$work/capture.txt" "$build_dir/run" > "$work/replay.txt"
if cmp -s "$work/capture.txt" "$work/replay.txt"; then
  echo "check-aarch64: the core's trace on AArch64 equals the capture's ($(grep -c '^present ' "$work/capture.txt") frames)"
else
  diff "$work/capture.txt" "$work/replay.txt" | head -5
  echo "check-aarch64: the core's trace on AArch64 differs from the capture's" >&2
  exit 1
fi
