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
cmake --build "$web/obj" --target demo3 painter -j"$jobs" > "$web/build.log" 2>&1 || {
  grep -v "undefined symbol:" "$web/build.log" >&2
  exit 1
}
# Only the capture's video, contact sheet and frame dumps may be missing from the link (the page never
# asks for them).
if grep "undefined symbol:" "$web/build.log" |
    grep -v -E '_ZNK?5demo3([0-9]+(VideoFile|ScreenChanges|EncodedStream|ScreenScaler|ContactSheet|SoundPacketQueue)|10dump_frame)'; then
  echo "build-web: the symbols above are missing from the web build" >&2
  exit 1
fi

# The video's muxer, Mediabunny (MPL-2.0), from the npm registry at a fixed version whose archive must
# match the checksum the registry published for it; the archive is kept for the next build.
muxer_package=mediabunny
muxer_version=1.66.7
muxer=$muxer_package-$muxer_version.tgz
muxer_integrity=sha512-5/3j+YXAq0/SfF8jkaCNC9GMoukCGe/hPZxlzGYDubp275Tn3SE8OqfvcESXc5eWCEMBISYz8rSDXCUzfjEJiA==
muxer_matches() {
  [ -f "$web/npm/$muxer" ] &&
    [ "$(python3 -c 'import base64, hashlib, sys
print("sha512-" + base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' \
        "$web/npm/$muxer")" = "$muxer_integrity" ]
}
if ! muxer_matches; then
  mkdir -p "$web/npm"
  (cd "$web/npm" && npm pack --silent "$muxer_package@$muxer_version" > /dev/null) || {
    echo "build-web: cannot fetch $muxer from the npm registry" >&2
    exit 1
  }
  muxer_matches || { echo "build-web: $muxer does not match its checksum" >&2; exit 1; }
fi

site=$web/site
page=$source_dir/platform/web
rm -rf "$site" && mkdir -p "$site/vendor"
cp "$web/obj/demo3.js" "$web/obj/demo3.wasm" "$web/obj/painter.wasm" "$page"/{index.html,page.js,page.css} \
  "$page"/{painter.js,music_worklet.js,offline_worker.js,video_export.mjs,manifest.webmanifest} "$site/"
tar -xzf "$web/npm/$muxer" -C "$site/vendor" --strip-components=3 package/dist/bundles/mediabunny.min.mjs
tar -xzf "$web/npm/$muxer" -O package/LICENSE > "$site/vendor/mediabunny-LICENSE.txt"
cp "$build_dir"/run/compomu6.it "$build_dir"/run/*.PCX "$site/"
for size in 48 128 256; do
  cp "$build_dir/tools/make_icon/${size}x$size/demo3.png" "$site/icon-$size.png"
done
# The text screen's font: the console's VGA font, as Debian's console setup ships it.
python3 "$page/vga_font.py" /usr/share/consolefonts/Uni2-VGA16.psf.gz "$site/vga_font.js"
# What the page loads counts its bytes against site.json's sizes; the service worker keeps the files it
# lists, under the name of the site's version.
python3 "$page/site_list.py" "$site"
sed "s/@SITE_VERSION@/$(sha256sum "$site/site.json" | cut -c1-16)/" "$page/service_worker.js" > "$site/service_worker.js"
echo "build-web: the page is in $site"
