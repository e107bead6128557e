#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program with the options given after it, or says plainly why it cannot start here.
#   tools/run.sh PATH/TO/lab2 [OPTIONS...]
set -u
program=${1:-build-run/lab2}
shift $(($# > 0))
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
Лабораторная работа №2 is a desktop program and needs a graphical session (X11 or Wayland),
but no display was found (DISPLAY and WAYLAND_DISPLAY are unset).
Run 'make run' from a terminal of a desktop session, or try it on a virtual display:
    xvfb-run -s '-screen 0 1024x768x24' $program
MSG
  exit 2
fi
exec "$program" "$@"
