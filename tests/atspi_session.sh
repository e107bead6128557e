#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program, with reports into RUN_DIR/reports, and tests/atspi_walk.py beside it on a D-Bus
# session of their own, which starts the accessibility bus and its registry on demand; the display is the
# caller's. Exits with the walk's code
# (77: the walk has said SKIP and why; 124: it did not finish within 60 s).
#   atspi_session.sh PATH/TO/lab2 RUN_DIR
here=$(dirname "$(readlink -f "$0")")
dbus-run-session -- bash -c '
  mkdir -p "$3/reports"
  "$1" --results-dir "$3/reports" >"$3/program.log" 2>&1 &
  app=$!
  timeout 60 /usr/bin/python3 "$2"
  code=$?
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  if [ "$code" -ne 0 ] && [ "$code" -ne 77 ]; then echo "--- program output:"; tail -n 20 "$3/program.log"; fi
  exit "$code"
' bash "$1" "$here/atspi_walk.py" "$2" 2>"$2/dbus.log"
code=$?
[ "$code" -ne 0 ] && [ "$code" -ne 77 ] && [ -s "$2/dbus.log" ] && { echo "--- D-Bus:"; tail -n 10 "$2/dbus.log"; }
exit "$code"
