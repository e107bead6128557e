#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation into the standard places, the validators of the desktop entry and the AppStream file, and
# the Debian package with its declared dependencies, checked by lintian; the homepage and the screenshots'
# address both left out (the default) and given.
#   test_install.sh PATH/TO/lab2 BUILD_DIR
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${2:-.}")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null || fail "cmake --install"
for f in bin/lab2 share/applications/lab2.desktop share/metainfo/io.github.lab2.lab2.metainfo.xml \
         share/icons/hicolor/scalable/apps/lab2.svg share/man/man1/lab2.1.gz share/man/ru/man1/lab2.1.gz \
         share/doc/lab2/copyright share/doc/lab2/changelog.gz; do
  [ -e "$stage/usr/$f" ] || fail "not installed: $f"
done
# The README and the Russian guide, whole, where the manual pages send the reader.
for pair in README.md:README.md.gz docs/guide-ru.md:guide-ru.md.gz; do
  zcat "$stage/usr/share/doc/lab2/${pair#*:}" 2>/dev/null | cmp -s - "$src/${pair%%:*}" ||
    fail "not installed whole: /usr/share/doc/lab2/${pair#*:}"
done
for man in man1/lab2.1.gz ru/man1/lab2.1.gz; do
  zcat "$stage/usr/share/man/$man" | sed 's/\\-/-/g' | grep -q '/usr/share/doc/lab2/guide-ru\.md\.gz' ||
    fail "$man does not point to the guide"
done
# No address that nobody gave: by default no homepage, screenshots nor mail of the project anywhere.
metainfo=$stage/usr/share/metainfo/io.github.lab2.lab2.metainfo.xml
! grep -q '<url\|<screenshots>' "$metainfo" || fail "the default AppStream file names an address: $(grep '<url\|<image' "$metainfo")"
! grep -rlE 'github\.com|noreply|lab2-devel' "$stage/usr" || fail "an invented address is installed"
for size in 16 24 32 48 64 128 256; do
  icon="$stage/usr/share/icons/hicolor/${size}x${size}/apps/lab2.png"
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon: $icon"
done
[ -x "$stage/usr/bin/lab2" ] || fail "lab2 not executable"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/lab2.desktop" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate not installed"
fi
if command -v appstreamcli >/dev/null; then
  # Pedantic notes leave the exit code at 0: any line of the form "X: …" is a finding.
  # The addresses given: the same file configured by a tree of its own with the options set.
  cmake -S "$src" -B "$stage/set" -DLAB2_HOMEPAGE=https://example.org/lab2 \
    -DLAB2_SCREENSHOTS_URL=https://example.org/lab2/gallery/ -DLAB2_BUILD_TESTS=OFF -DLAB2_BUILD_TOOLS=OFF \
    -DLAB2_BUILD_BENCHMARKS=OFF >"$stage/set.log" 2>&1 || { cat "$stage/set.log"; fail "cmake with the addresses"; }
  given=$stage/set/packaging/io.github.lab2.lab2.metainfo.xml
  grep -q '<url type="homepage">https://example.org/lab2</url>' "$given" &&
    [ "$(grep -c '<image type="source" width="800" height="600">https://example.org/lab2/gallery/[0-9a-z-]*\.png</image>' "$given")" = 6 ] ||
    fail "the AppStream file does not name the addresses given: $(grep '<url\|<image' "$given")"
  for xml in "$metainfo" "$given"; do
    appstreamcli validate --no-net --pedantic "$xml" >"$stage/appstream.log" 2>&1 ||
      { cat "$stage/appstream.log"; fail "appstreamcli validate $xml"; }
    ! grep -q '^[EWIP]: ' "$stage/appstream.log" || { cat "$stage/appstream.log"; fail "appstreamcli findings in $xml"; }
  done
else
  echo "note: appstreamcli not installed"
fi

if command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$stage/deb" >"$stage/cpack.log" 2>&1) || { cat "$stage/cpack.log"; fail "cpack"; }
  deb=$(ls "$stage"/deb/*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || fail "no .deb built"
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libqt6widgets6 fonts-liberation qt6-translations-l10n qt6-qpa-plugins; do
    case "$depends" in *"$need"*) ;; *) fail "package does not depend on $need: $depends" ;; esac
  done
  dpkg-deb -c "$deb" | grep -q './usr/bin/lab2' || fail "package lacks /usr/bin/lab2"
  dpkg-deb -c "$deb" | grep -q 'applications/lab2.desktop' || fail "package lacks the desktop entry"
  [ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the default package names a homepage"
  # The same package with a homepage given, as the option LAB2_HOMEPAGE sets it.
  (cd "$build" && cpack -G DEB -B "$stage/deb-home" -D CPACK_PACKAGE_HOMEPAGE_URL=https://example.org/lab2 \
    >"$stage/cpack.log" 2>&1) || { cat "$stage/cpack.log"; fail "cpack with a homepage"; }
  deb_home=$(ls "$stage"/deb-home/*.deb 2>/dev/null | head -n1)
  [ "$(dpkg-deb -f "$deb_home" Homepage)" = https://example.org/lab2 ] || fail "the homepage given is not in the package"
  if command -v lintian >/dev/null; then
    for d in "$deb" "$deb_home"; do
      lintian --pedantic "$d" >"$stage/lintian.log" 2>/dev/null
      ! grep -q '^[EWP]: ' "$stage/lintian.log" || { cat "$stage/lintian.log"; fail "lintian $d"; }
    done
  else
    echo "note: lintian not installed"
  fi
else
  echo "note: dpkg-shlibdeps not installed, package not built"
fi
echo "PASS: install, validators and package"
