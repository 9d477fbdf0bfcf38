#!/usr/bin/env bash
# The core's benchmarks compiled to WebAssembly and run under Node, taking turns with the native ones:
# prints each benchmark's best time of ROUNDS turns (default 5) in both and the ratio. BUILD (default
# ./build) must hold the native build and the web build's dependencies (scripts/build-web.sh); Google
# Benchmark is compiled for the web from Debian's source package of the installed version, kept in
# BUILD/web/deps.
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

# The benchmarks of the core itself, built beside the page and as it is.
out=$web/bench
mkdir -p "$out"
emcmake cmake -S "$source_dir/platform/web" -B "$web/obj" -DDEMO3_WEB_DEPS="$deps" -DDEMO3_WEB_BENCH=ON > "$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$web/obj" --target bench -j"$jobs" > "$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }
cp "$web/obj/bench.js" "$web/obj/bench.wasm" "$out/"

filter=$(node --no-experimental-fetch "$out/bench.js" --benchmark_list_tests | paste -sd'|')
# Native and WebAssembly runs take turns, and each benchmark's best time of the rounds counts, so that
# other work on the machine weighs on neither side more than on the other.
rounds=${ROUNDS:-5}
for round in $(seq "$rounds"); do
  "$build_dir/bench/bench" --benchmark_filter="^($filter)\$" --benchmark_format=json > "$out/native-$round.json"
  node --no-experimental-fetch "$out/bench.js" --benchmark_format=json > "$out/web-$round.json"
done
node -e '
  const fs = require("fs");
  const [out, rounds] = process.argv.slice(1);
  const best = (side) => {
    const times = new Map();
    for (let round = 1; round <= Number(rounds); ++round) {
      for (const b of JSON.parse(fs.readFileSync(`${out}/${side}-${round}.json`, "utf8")).benchmarks) {
        times.set(b.name, Math.min(times.get(b.name) ?? Infinity, b.real_time));
      }
    }
    return times;
  };
  const native = best("native");
  console.log("benchmark".padEnd(34) + "native ns".padStart(12) + "wasm ns".padStart(12) + "  wasm/native");
  for (const [name, time] of best("web")) {
    const base = native.get(name);
    console.log(name.padEnd(34) + base.toFixed(0).padStart(12) + time.toFixed(0).padStart(12) +
                (time / base).toFixed(2).padStart(13));
  }' "$out" "$rounds"
