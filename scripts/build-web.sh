#!/usr/bin/env bash
# Builds the show as a static web page in BUILD/web/site (BUILD defaults to ./build, whose run
# directory gives the show's files, so the native build comes first). libopenmpt and zlib are compiled
# to WebAssembly from Debian's source packages of the versions the native build links, so that both
# render the same samples; they are kept in BUILD/web/deps and rebuilt only when those versions change.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
web=$build_dir/web
jobs=${JOBS:-$(nproc)}
deps=$web/deps
source "$source_dir/scripts/lib/source_packages.sh"

# Debian's Emscripten finds its JavaScript parser among Debian's node modules. Its own configuration
# freezes the packaged cache; ours lets it add what the package lacks, in a cache of links to it.
export NODE_PATH=/usr/share/nodejs
export EM_CONFIG=$web/emscripten/config
if [ ! -f "$EM_CONFIG" ]; then
  mkdir -p "$web/emscripten/cache"
  cp -rs /usr/share/emscripten/cache/. "$web/emscripten/cache/"
  rm -f "$web/emscripten/cache/cache.lock"
  { sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten
    printf "\nCACHE = '%s'\n" "$web/emscripten/cache"; } > "$EM_CONFIG"
fi

build_zlib() {
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$deps" && emmake make -j"$jobs" libz.a &&
    emmake make install
}

# The library alone, with its configure options as arguments. The page plays the show's one module,
# so of the format loaders only its format's stays in the table: the others are a fifth of the page's
# code. Optimised for size: a sixth less code, and the whole show still mixes at the same speed.
build_libopenmpt() {
  sed -i '/^\tMPT_DECLARE_FORMAT(/{/(IT)/!d}' soundlib/Sndfile.cpp &&
    grep -qF 'MPT_DECLARE_FORMAT(IT),' soundlib/Sndfile.cpp &&
    CXXFLAGS=-Os CFLAGS=-Os emconfigure ./configure --host=wasm32-unknown-none --prefix="$deps" "$@" &&
    emmake make -j"$jobs" && emmake make install
}

mkdir -p "$deps"
build_source_package zlib zlib1g "$web/sources" "$deps" build_zlib
build_source_package libopenmpt libopenmpt0 "$web/sources" "$deps" build_libopenmpt "${libopenmpt_library_only[@]}"

emcmake cmake -S "$source_dir/platform/web" -B "$web/obj" -DCMAKE_BUILD_TYPE=Release -DDEMO3_WEB_DEPS="$deps" \
  > "$web/configure.log" 2>&1 || { cat "$web/configure.log" >&2; exit 1; }
cmake --build "$web/obj" --target demo3 -j"$jobs" > "$web/build.log" 2>&1 || {
  grep -v "undefined symbol:" "$web/build.log" >&2
  exit 1
}
# Only the capture's video, contact sheet and frame dumps may be missing from the link (the page never
# asks for them).
if grep "undefined symbol:" "$web/build.log" |
    grep -v -E '_ZNK?5demo3([0-9]+(VideoFile|ScreenChanges|EncodedStream|ScreenScaler|ContactSheet)|10dump_frame)'; then
  echo "build-web: the symbols above are missing from the web build" >&2
  exit 1
fi

site=$web/site
rm -rf "$site" && mkdir -p "$site"
cp "$web/obj/demo3.js" "$web/obj/demo3.wasm" "$source_dir"/platform/web/{index.html,page.js,page.css} "$site/"
cp "$build_dir"/run/compomu6.it "$build_dir"/run/*.PCX "$site/"
# The text screen's font: the console's VGA font, as Debian's console setup ships it.
python3 "$source_dir/platform/web/vga_font.py" /usr/share/consolefonts/Uni2-VGA16.psf.gz "$site/vga_font.js"
echo "build-web: the page is in $site"
