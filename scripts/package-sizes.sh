#!/usr/bin/env bash
# What install-deps.sh would add to a minimal fresh Debian 12 (the required and important packages
# and what they depend on), in packages and installed size: apt resolves the set against an empty
# package database, recommendations off as install-deps.sh installs, from this machine's package lists.
# Usage: package-sizes.sh [--test]   (the options of install-deps.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

apt-cache dumpavail > "$work/available"
base=$(awk '/^Package:/ { name = $2 } /^Priority: (required|important)$/ { print name }' "$work/available" | sort -u)
: > "$work/status"
resolve() {
  apt-get -s -o Dir::State::status="$work/status" -o APT::Install-Recommends=0 install "$@" 2>/dev/null |
    awk '/^Inst / { print $2 }' | sort -u
}
# shellcheck disable=SC2086
resolve $base > "$work/base"
# shellcheck disable=SC2086
resolve $base $(./scripts/install-deps.sh --list "$@") > "$work/with-set"
comm -13 "$work/base" "$work/with-set" > "$work/added"
# The first Installed-Size of each name in the lists (KiB); every version of a name is near it.
awk 'NR == FNR { added[$1] = 1; next }
     /^Package:/ { name = $2 }
     /^Installed-Size:/ && (name in added) && !(name in size) { size[name] = $2; total += $2 }
     END { printf "%d packages, %.0f MiB installed\n", length(added), total / 1024 }' \
  "$work/added" "$work/available"
