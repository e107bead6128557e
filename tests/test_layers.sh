#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers include one way: app -> screens -> toolkit -> core, and the screen folders include one
# another without a cycle. The core has no GUI header (its target links Qt Core alone, so the build
# would refuse one as well).
#   test_layers.sh [PATH/TO/lab2 BUILD_DIR]   (arguments unused; run from anywhere)
set -u
cd "$(dirname "$0")/.."
fail=0
rank() { case $1 in core) echo 0 ;; toolkit) echo 1 ;; screens) echo 2 ;; app) echo 3 ;; *) echo -1 ;; esac; }

for f in core/* toolkit/* screens/*/* app/*; do
  case $f in *.h | *.cpp) ;; *) continue ;; esac
  from=$(rank "${f%%/*}")
  while read -r inc; do
    to=$(rank "${inc%%/*}")
    if [ "$to" -gt "$from" ]; then
      echo "FAIL: $f includes $inc, a layer above it"
      fail=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f")
done

if grep -nE '^#include <Qt(Gui|Widgets)|^#include <Q(Widget|Painter|Image|Pixmap|Color|Font|KeyEvent|LineEdit|Label|Application|GuiApplication)>' core/*; then
  echo "FAIL: a GUI header in the core"
  fail=1
fi

edges=$(for f in screens/*/*; do
  from=$(echo "$f" | cut -d/ -f2)
  sed -n 's/^#include "screens\/\([^/]*\)\/.*/\1/p' "$f" | sort -u | while read -r to; do
    [ "$from" != "$to" ] && echo "$from $to"
  done
done | sort -u)
if [ -n "$edges" ] && ! echo "$edges" | tsort >/dev/null 2>&1; then
  echo "FAIL: the screen folders include one another in a cycle:"
  echo "$edges"
  fail=1
fi

[ "$fail" = 0 ] && echo "PASS: includes run one way"
exit "$fail"
