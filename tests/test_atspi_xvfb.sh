#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader meets it: under Xvfb and a D-Bus session of its own (tests/atspi_session.sh),
# with Qt's AT-SPI bridge on, tests/atspi_walk.py reads the accessible tree and presses "далее" through it.
#   test_atspi_xvfb.sh PATH/TO/lab2 BUILD_DIR
set -u
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }
. "$here/support/xdisplay.sh"
need_accessibility_tools Xvfb dbus-run-session

run_dir=$(mktemp -d)
xvfb_pid=''
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$run_dir"
}
trap cleanup EXIT
start_xvfb "$run_dir" "$run_dir/xvfb.log"
export QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$run_dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
quiet_leaks "$run_dir"

bash "$here/atspi_session.sh" "$program" "$run_dir"
code=$?
case $code in
  0) exit 0 ;;
  77) exit 0 ;; # the walk has said SKIP and why
  124) echo "FAIL: the AT-SPI walk did not finish within 60 s"; exit 1 ;;
  *) exit 1 ;;
esac
