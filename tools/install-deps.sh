#!/usr/bin/env bash
# Installs what building, running and testing the program needs from Debian's packages, once: when
# everything is there already it does nothing. Runs apt-get as root directly, else through sudo.
set -euo pipefail

packages=(
  cmake g++ make ccache pkg-config
  qt6-base-dev qt6-translations-l10n fonts-liberation
  # the real-window walk-through test and the screenshots of the gallery
  xvfb xauth openbox xdotool x11-utils locales
  # the install checks
  desktop-file-utils appstream dpkg-dev file
  # the report pictures of the gallery (pdftoppm)
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    run=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo)
  elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
    echo "Installing with sudo: ${missing[*]}"
    run=(sudo)
  else
    echo "These Debian packages are needed and missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}) or run this again as a user with sudo." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    qt6-qpa-plugins >/dev/null
fi

# The Russian regional settings the program is written for (used by the real-window test).
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
    pre=(); [ "$(id -u)" -eq 0 ] || pre=(sudo)
    "${pre[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen 2>/dev/null || true
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ru_RU.UTF-8 UTF-8' | "${pre[@]}" tee -a /etc/locale.gen >/dev/null
    "${pre[@]}" locale-gen >/dev/null 2>&1 || true
  fi
fi
