#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark once and prints its figures, then a pupil's whole run of the real program
# (walk.sh).  run.sh BUILD_DIR
# A desktop session has a message bus; without one, each program would start one of its own through
# the X display, which no pupil's start-up pays.
set -u
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'dbus-daemon\[' >&2)
fi
build=${1:-build}
here=$(dirname "$0")
for b in "$build"/benchmarks/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
  echo
done
echo "== walk.sh"
bash "$here/walk.sh" "$build"
