#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs from Debian's packages what the program needs, once: when everything is there it does nothing.
#   tools/install-deps.sh run    what building and running the program needs (make run)
#   tools/install-deps.sh test   that and the test tools, and the ru_RU.UTF-8 locale (make test; the default)
# Runs apt-get as root directly, else through sudo. An account without sudo has root run it once:
#   su -c 'bash tools/install-deps.sh test'
set -euo pipefail

group=${1:-test}
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation
)
test_packages=(
  ccache
  # the real-window walk-through test, the screenshots of the gallery, the accessibility bus
  xvfb xauth openbox xdotool x11-utils locales at-spi2-core
  # the real-window test's probe of the pointer's cursor
  libxcb-xfixes0-dev
  # what reads the accessible tree as a screen reader does, on a D-Bus session of its own
  python3-pyatspi dbus-bin
  # the screen reader's own walk: Orca speaking Russian through speech-dispatcher and espeak-ng
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # the install checks
  desktop-file-utils appstream dpkg-dev file lintian
  # the report pictures of the gallery (pdftoppm)
  poppler-utils
  # the format check (tools/check-format.sh)
  clang-format
)
case "$group" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

as_root=()
root_or_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    as_root=(sudo)
  else
    return 1
  fi
}
tell_root() {
  echo "$1" >&2
  echo "This account cannot act as root (no sudo). Have root run, once, from this folder:" >&2
  echo "    su -c 'bash tools/install-deps.sh $group'" >&2
  if [ "$group" = test ]; then
    echo "It installs the packages and generates the ru_RU.UTF-8 locale; then run make again as yourself." >&2
  else
    echo "It installs the packages; then run make again as yourself." >&2
  fi
  exit 1
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  root_or_sudo || tell_root "These Debian packages are needed and missing: ${missing[*]}"
  echo "Installing from Debian: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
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
