#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation into the standard places, the validators of the desktop entry and the AppStream file, and
# the Debian package with its declared dependencies, checked by lintian.
#   test_install.sh PATH/TO/lab2 BUILD_DIR
set -u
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
  appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/io.github.lab2.lab2.metainfo.xml" \
    >"$stage/appstream.log" 2>&1 || { cat "$stage/appstream.log"; fail "appstreamcli validate"; }
  ! grep -q '^[EWIP]: ' "$stage/appstream.log" || { cat "$stage/appstream.log"; fail "appstreamcli findings"; }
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
  case "$(dpkg-deb -f "$deb" Recommends)" in *qt6-wayland*) ;; *) fail "package does not recommend qt6-wayland" ;; esac
  dpkg-deb -c "$deb" | grep -q './usr/bin/lab2' || fail "package lacks /usr/bin/lab2"
  dpkg-deb -c "$deb" | grep -q 'applications/lab2.desktop' || fail "package lacks the desktop entry"
  if command -v lintian >/dev/null; then
    lintian --pedantic "$deb" >"$stage/lintian.log" 2>/dev/null
    ! grep -q '^[EWP]: ' "$stage/lintian.log" || { cat "$stage/lintian.log"; fail "lintian"; }
  else
    echo "note: lintian not installed"
  fi
else
  echo "note: dpkg-shlibdeps not installed, package not built"
fi
echo "PASS: install, validators and package"
