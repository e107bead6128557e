#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources as committed: every source, script and build file carries the licence line, and the C++
# files follow .clang-format (tools/check-format.sh).
#   test_sources.sh [PATH/TO/lab2 BUILD_DIR]   (arguments unused; run from anywhere)
set -u
cd "$(dirname "$0")/.."
fail=0
while read -r f; do
  case $f in
    *.cpp | *.h | *.sh | *.py | *CMakeLists.txt | *.cmake | Makefile | .ci/run | .clang-format | .gitignore) ;;
    *) continue ;;
  esac
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || { echo "FAIL: no licence line in $f"; fail=1; }
done < <(git ls-files)
bash tools/check-format.sh || fail=1
[ "$fail" = 0 ] && echo "PASS: licence lines and format"
exit "$fail"
