#!/usr/bin/env bash
# Installs the Debian 12 packages demo3 needs. Plain, what building and playing the show need;
# with --test, also what the tests, benchmarks, web build and the other checks need (and source
# entries beside the binary ones in the package sources, for the web build). With --list it prints
# the packages instead. Safe to run again: apt-get skips what is already there.
set -euo pipefail

usage() {
  echo "Usage: $0 [--test] [--list]" >&2
  exit 2
}
test_set=0
list=0
for argument in "$@"; do
  case $argument in
    --test) test_set=1 ;;
    --list) list=1 ;;
    *) usage ;;
  esac
done

packages=(
  build-essential cmake pkg-config
  libopenmpt-dev libsdl2-dev libasound2-dev libpulse-dev libncurses-dev zlib1g-dev libcli11-dev libpng-dev
  libwayland-dev
  libavcodec-dev libavformat-dev libavutil-dev
  # Window decorations under a Wayland compositor that leaves them to the program (SDL's libdecor
  # only recommends its plugin, and recommendations are not installed here).
  libdecor-0-plugin-1-cairo
)
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev libxmp-dev
  xvfb xdotool x11-utils openbox tmux imagemagick ffmpeg xmp
  # A sound server with a null sink: sound and picture measured together, outputs that vanish.
  pulseaudio pulseaudio-utils
  python3 python3-numpy
  desktop-file-utils appstream man-db lintian
  # Wayland: the show under Weston.
  weston
  # The web build and its test: the compiler, source packages, the VGA console font, a browser.
  emscripten nodejs dpkg-dev chromium console-setup-linux
  # The check that the core gives the same show on AArch64.
  g++-aarch64-linux-gnu qemu-user
  valgrind clang-14 libclang-rt-14-dev
  # The house style's check.
  clang-format
)
[ $test_set = 1 ] && packages+=("${test_packages[@]}")
if [ $list = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The web build compiles the sound library from Debian's source package, which needs source entries
# beside the binary ones: they are derived from the machine's own binary entries.
enable_source_packages() {
  grep -qsr -E '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 1
  local one_line deb822=""
  one_line=$(grep -hs -E '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/^deb /deb-src /' || true)
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] && deb822+=$(sed -E 's/^Types:.*/Types: deb-src/' "$file")$'\n\n'
  done
  [ -n "$one_line" ] && echo "$one_line" | $sudo tee /etc/apt/sources.list.d/demo3-sources.list > /dev/null
  [ -n "$deb822" ] && echo "$deb822" | $sudo tee /etc/apt/sources.list.d/demo3-sources.sources > /dev/null
  return 0
}

# The page's video muxer comes from the npm registry. Some builds of nodejs bring their own npm, and
# Debian's npm package conflicts with them.
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
new_sources=0
[ $test_set = 1 ] && enable_source_packages && new_sources=1
[ ${#missing[@]} -eq 0 ] && [ $new_sources = 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
