#!/usr/bin/env bash
# Installation into the standard places, the validators of the desktop entry and the AppStream file, and
# the Debian package with its declared dependencies.
#   test_install.sh PATH/TO/lab2 BUILD_DIR
set -u
build=$(readlink -f "${2:-.}")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null || fail "cmake --install"
for f in bin/lab2 share/applications/lab2.desktop share/metainfo/io.github.lab2.Lab2.metainfo.xml \
         share/icons/hicolor/64x64/apps/lab2.png share/icons/hicolor/128x128/apps/lab2.png; do
  [ -e "$stage/usr/$f" ] || fail "not installed: $f"
done
[ -x "$stage/usr/bin/lab2" ] || fail "lab2 not executable"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/lab2.desktop" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/io.github.lab2.Lab2.metainfo.xml" \
    >"$stage/appstream.log" 2>&1 || { cat "$stage/appstream.log"; fail "appstreamcli validate"; }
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
else
  echo "note: dpkg-shlibdeps not installed, package not built"
fi
echo "PASS: install, validators and package"
