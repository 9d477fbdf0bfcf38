#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libopenmpt-dev libsdl2-dev libncurses-dev zlib1g-dev libcli11-dev libpng-dev
  libavcodec-dev libavformat-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils openbox tmux imagemagick ffmpeg xmp libxmp-dev
  python3-numpy
  desktop-file-utils appstream man-db
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
