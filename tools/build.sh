#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into one build folder with short output: the compiler's lines and messages only,
# nothing at all when everything is up to date.
#   tools/build.sh BUILD_DIR JOBS [CMAKE_ARGS...]
set -uo pipefail
dir=$1 jobs=$2
shift 2

# The build belongs to the user who owns the project: a build by root would leave files the user cannot
# overwrite. CI runs as root on a tree that is root's own, which is fine.
me=$(id -u)
if [ "$me" -eq 0 ] && [ "$(stat -c %u .)" != 0 ]; then
  echo "This project folder belongs to the user $(stat -c %U .), and you are root." >&2
  echo "As root, run only tools/install-deps.sh; build and run as $(stat -c %U .) (make run, make test)." >&2
  exit 1
fi
if [ ! -w . ]; then
  echo "You ($(id -un)) cannot write in this project folder, which belongs to $(stat -c %U .)." >&2
  echo "Build it as $(stat -c %U .), or clone your own copy of the project." >&2
  exit 1
fi
if [ "$me" -ne 0 ] && [ -e "$dir" ]; then
  # The list that `sudo cmake --install` leaves behind is root's, and the build never writes it.
  foreign=$(find "$dir" ! -user "$me" ! -name 'install_manifest*.txt' -print -quit 2>/dev/null)
  if [ -n "$foreign" ]; then
    echo "The build folder $dir is not all yours: $foreign belongs to $(stat -c %U "$foreign")," >&2
    echo "so this build cannot write there. Remove the folder once, as root, then run make again:" >&2
    echo "    sudo rm -rf $(readlink -f "$dir")      (or: su -c 'rm -rf $(readlink -f "$dir")')" >&2
    exit 1
  fi
fi

cmake -S . -B "$dir" "$@" >/dev/null || exit 1
cmake --build "$dir" -j "$jobs" |
  { grep --line-buffered -v -E '^\[ *[0-9]+%\] (Built target|Automatic MOC and UIC for target) ' || true; }
exit "${PIPESTATUS[0]}"
