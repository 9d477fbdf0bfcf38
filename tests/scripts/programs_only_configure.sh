#!/usr/bin/env bash
# A build of the programs alone (BUILD_TESTING off) configures without the test and benchmark stack:
# GoogleTest, GoogleMock, Google Benchmark and libxmp are made unfindable, and no test or bench target
# is left. The asset generators stay. A packager's maintainer and home page, given when configuring,
# reach the package, its changelog and the AppStream metainfo.
set -euo pipefail
source_dir=$2
source "$(dirname "$0")/lib/realtime.sh"

real_pkg_config=$(command -v pkg-config)
cat > "$work/pkg-config" <<WRAP
#!/bin/sh
case " \$* " in *libxmp*) exit 1 ;; esac
exec "$real_pkg_config" "\$@"
WRAP
chmod +x "$work/pkg-config"

PKG_CONFIG="$work/pkg-config" cmake -S "$source_dir" -B "$work/build" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DDEMO3_MAINTAINER="Jane Packager <jane@example.net>" \
  -DDEMO3_HOMEPAGE=https://example.net/demo3/ >"$work/configure.log" 2>&1 ||
  fail "configuring without the test stack failed: $(tail -n 20 "$work/configure.log")"
cmake --build "$work/build" --target help >"$work/targets"
for target in demo3 demo3-capture make_music make_pictures music pictures; do
  grep -q "^\.\.\. $target\$" "$work/targets" || fail "no $target target without the tests"
done
for target in demo3_tests make_music_tests make_pictures_tests bench; do
  grep -q "^\.\.\. $target\$" "$work/targets" && fail "$target is built without the tests"
done
grep -qx ' -- Jane Packager <jane@example.net>  .*' "$work/build/dist/changelog" ||
  fail "the changelog's author: $(tail -n 1 "$work/build/dist/changelog")"
grep -qF 'set(CPACK_PACKAGE_CONTACT "Jane Packager <jane@example.net>")' "$work/build/CPackConfig.cmake" ||
  fail "the package's maintainer: $(grep CPACK_PACKAGE_CONTACT "$work/build/CPackConfig.cmake")"
for element in '<developer_name>Jane Packager</developer_name>' '<url type="homepage">https://example.net/demo3/</url>' \
               '>https://example.net/demo3/docs/screenshot.png</image>'; do
  grep -qF "$element" "$work/build/dist/org.demo3.demo3.metainfo.xml" || fail "the metainfo has no $element"
done
echo "PASS"
