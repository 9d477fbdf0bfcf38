#!/usr/bin/env bash
# The core's benchmarks compiled to WebAssembly and run under Node, beside the native ones in the same
# run: prints each benchmark's time in both and the ratio. BUILD (default ./build) must hold the
# native build and the web build's dependencies (scripts/build-web.sh); Google Benchmark is compiled
# for the web from Debian's source package of the installed version, kept in BUILD/web/deps.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
web=$build_dir/web
deps=$web/deps
jobs=${JOBS:-$(nproc)}
source "$source_dir/scripts/lib/source_packages.sh"
export NODE_PATH=/usr/share/nodejs
export EM_CONFIG=$web/emscripten/config
[ -f "$EM_CONFIG" ] || { echo "bench-web: run scripts/build-web.sh first" >&2; exit 1; }

build_benchmark() {
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DGIT_VERSION=0.0.0 &&
    cmake --build build-web -j"$jobs" && cmake --install build-web
}
build_source_package benchmark libbenchmark-dev "$web/sources" "$deps" build_benchmark

# The benchmarks of the core itself (those beside the platform's stay native), compiled and linked as
# the page's code is.
out=$web/bench
mkdir -p "$out"
em++ -std=c++20 -O3 -msimd128 -msse2 -fexceptions -I"$source_dir" -I"$deps/include" \
  "$source_dir"/{demo,display,image,effects,music}/*.cpp "$source_dir"/bench/*.cpp \
  "$deps/lib/libbenchmark_main.a" "$deps/lib/libbenchmark.a" -Oz -sALLOW_MEMORY_GROWTH=1 -o "$out/bench.js"

filter=$(node --no-experimental-fetch "$out/bench.js" --benchmark_list_tests | paste -sd'|')
"$build_dir/bench/bench" --benchmark_filter="^($filter)\$" --benchmark_format=json > "$out/native.json"
node --no-experimental-fetch "$out/bench.js" --benchmark_format=json > "$out/web.json"
node -e '
  const [native, web] = process.argv.slice(1).map((file) => JSON.parse(require("fs").readFileSync(file, "utf8")));
  const times = (run) => new Map(run.benchmarks.map((b) => [b.name, b.real_time]));
  const nativeTimes = times(native);
  console.log("benchmark".padEnd(34) + "native ns".padStart(12) + "wasm ns".padStart(12) + "  wasm/native");
  for (const [name, time] of times(web)) {
    const base = nativeTimes.get(name);
    console.log(name.padEnd(34) + base.toFixed(0).padStart(12) + time.toFixed(0).padStart(12) +
                (time / base).toFixed(2).padStart(13));
  }' "$out/native.json" "$out/web.json"
