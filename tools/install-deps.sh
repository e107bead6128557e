#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs from Debian's packages what the program needs, once: when everything is there it does nothing
# and needs no network.
#   tools/install-deps.sh run       what building and running the program needs (make run)
#   tools/install-deps.sh package   that and what building its Debian package needs (make package)
#   tools/install-deps.sh test      all that, the test tools and the ru_RU.UTF-8 locale (make test; the default)
# Runs apt-get as root directly, else through sudo. An account that cannot use sudo has root run it once:
#   su -c 'bash tools/install-deps.sh test'
set -euo pipefail

group=${1:-test}
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation
)
# CPack's Debian generator needs `file`; without dpkg-shlibdeps it would leave out the Qt dependencies.
package_packages=(file dpkg-dev)
test_packages=(
  ccache
  # the real-window walk-through test, the screenshots of the gallery, the accessibility bus
  xvfb xauth openbox xdotool x11-utils locales at-spi2-core
  # the same walk on XFCE's window manager with its compositor (it reads its settings through xfconf)
  xfwm4 xfconf
  # the program on Wayland: weston's headless backend and Qt's Wayland platform plugin
  weston qt6-wayland
  # the real-window test's probe of the pointer's cursor, and a cursor theme for it to name
  libxcb-xfixes0-dev dmz-cursor-theme
  # what reads the accessible tree as a screen reader does, on a D-Bus session of its own
  python3-pyatspi dbus-bin
  # the screen reader's own walk: Orca speaking Russian through speech-dispatcher and espeak-ng
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # the install checks
  desktop-file-utils appstream lintian
  # the report pictures of the gallery (pdftoppm)
  poppler-utils
  # the format check (tools/check-format.sh)
  clang-format
  # the fresh Debian system that .ci/run makes (tests/test_fresh_debian.sh)
  debootstrap
  # both CSV files through LibreOffice's own import (tests/test_libreoffice.sh)
  libreoffice-calc-nogui
  # make bench's instruction counts from the exec to the first paint (callgrind)
  valgrind
)
case "$group" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac

# Root, or sudo that lets this account act as root. sudo cannot tell "needs a password" from "not in
# the sudoers file" without asking, so on a terminal it asks once; both refusals end in tell_root.
as_root=()
root_or_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    as_root=(sudo)
  else
    return 1
  fi
}
tell_root() {
  echo "$1" >&2
  echo "This account cannot act as root (no sudo, or sudo does not allow it). Have root run, once, from this folder:" >&2
  echo "    su -c 'bash tools/install-deps.sh $group'" >&2
  if [ "$group" = test ]; then
    echo "It installs the packages and generates the ru_RU.UTF-8 locale; then run make again as yourself." >&2
  else
    echo "It installs the packages; then run make again as yourself." >&2
  fi
  exit 1
}
# Three lines when apt cannot reach its package sources.
tell_offline() {
  echo "These Debian packages are needed and missing: ${missing[*]}" >&2
  echo "apt cannot reach its package sources (no network, or the mirror in /etc/apt/sources.list* is down)." >&2
  echo "Connect this computer to the network, or have root install them from another source, then run make again." >&2
  exit 1
}
unreachable='(Failed to fetch|Some index files failed to download|Temporary failure resolving|Could not resolve|Unable to connect|Unable to fetch some archives|Network is unreachable|Could not connect)'

# apt-get's output, one line per package: the summary and the packages as they are set up; anything else
# that apt, dpkg or a package's scripts print passes through, and so does everything on standard error.
quiet_apt() {
  awk -v unreachable="$unreachable" '
    /^(Reading package lists|Building dependency tree|Reading state information|Suggested packages|Recommended packages|Get:|Selecting previously unselected|Preparing to unpack|Unpacking |Processing triggers for|\(Reading database|update-alternatives: |Created symlink|Adding .* diversion|After this operation)/ { next }
    /^The following .*:$/ { inlist = 1; next }
    inlist && /^  / { next }
    { inlist = 0 }
    /newly installed/ { total = $3 }
    /^Setting up / { printf "[%d/%d] %s\n", ++done, total, $0; fflush(); next }
    { print; fflush() }
  '
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  root_or_sudo || tell_root "These Debian packages are needed and missing: ${missing[*]}"
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q update >"$log" 2>&1 ||
    { grep -qE "$unreachable" "$log" && tell_offline; cat "$log" >&2; exit 1; }
  ! grep -qE "$unreachable" "$log" || tell_offline
  echo "Installing from Debian: ${missing[*]}"
  set +e
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends \
    -o Dpkg::Progress-Fancy=0 -o Dpkg::Use-Pty=0 install "${missing[@]}" \
    2> >(tee "$log" | grep -v '^debconf: delaying package configuration' >&2) | quiet_apt
  status=${PIPESTATUS[0]}
  wait
  set -e
  if [ "$status" -ne 0 ]; then
    grep -qE "$unreachable" "$log" && tell_offline
    exit "$status"
  fi
fi

# The Russian regional settings the program is written for, which the real-window test runs under.
if [ "$group" = test ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  root_or_sudo || tell_root "The ru_RU.UTF-8 locale is missing (the real-window test needs it)."
  echo "Generating the ru_RU.UTF-8 locale"
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'ru_RU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null ||
    { echo "locale-gen failed: the ru_RU.UTF-8 locale is still missing" >&2; exit 1; }
fi
