# Builds a library from Debian's source package at the installed version of one of its binary packages,
# for another machine than this one (the web, AArch64). Sourced by the scripts that need it.

# libopenmpt's configure options for the library alone, static: no player, examples, tests or
# documentation, and none of the optional codecs, which serve only sample formats inside compressed
# modules (the show's module has none).
libopenmpt_library_only=(--disable-shared --enable-static --disable-openmpt123 --disable-examples --disable-tests
  --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile
  --without-portaudio --without-portaudiocpp --without-sndfile --without-flac --without-pulseaudio --without-sdl2)

# build_source_package SOURCE BINARY WORK_DIR PREFIX COMMAND...: runs COMMAND in the unpacked source; a
# stamp in PREFIX names the version built and a checksum of COMMAND (a function's text, when it is one,
# and the arguments it is given), so the next run does nothing until either changes.
build_source_package() {
  local source_name=$1 binary_name=$2 work_dir=$3 prefix=$4
  shift 4
  local version
  version=$(dpkg-query -W -f='${Version}' "$binary_name")
  local recipe
  recipe=$({ declare -f "$1" || echo "$1"; [ $# -lt 2 ] || echo "${*:2}"; } | cksum | cut -d' ' -f1)
  local stamp="$prefix/.$source_name-$version-$recipe"
  [ -f "$stamp" ] && return 0
  echo "building $source_name $version from its source package"
  local work="$work_dir/$source_name"
  rm -rf "$work" && mkdir -p "$work" "$prefix"
  (cd "$work" && apt-get source -qq "$source_name=$version" > apt-source.log 2>&1) || {
    cat "$work/apt-source.log" >&2
    return 1
  }
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  (cd "$tree" && "$@") > "$work/build.log" 2>&1 || {
    tail -30 "$work/build.log" >&2
    return 1
  }
  rm -f "$prefix/.$source_name-"*
  touch "$stamp"
}
