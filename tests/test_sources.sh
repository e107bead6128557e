#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources as committed: every source, script and build file carries the licence line, the C++
# files follow .clang-format (tools/check-format.sh), and the README's layout table matches the tree.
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
# The layout table: every folder or file it names is there, and every top folder of the tree is in it.
named=$(awk '/^## Layout$/ { on = 1; next } on && /^## / { exit } on && /^\| `/ { split($0, c, "`"); print c[2] }' README.md)
[ -n "$named" ] || { echo "FAIL: the README has no layout table"; fail=1; }
for entry in $named; do
  case $entry in
    */) [ -d "$entry" ] && [ -n "$(git ls-files "$entry")" ] || { echo "FAIL: the README's layout names $entry, which is not in the tree"; fail=1; } ;;
    *) git ls-files --error-unmatch "$entry" >/dev/null 2>&1 || { echo "FAIL: the README's layout names $entry, which is not in the tree"; fail=1; } ;;
  esac
done
for top in $(git ls-files | awk -F/ 'NF > 1 { print $1 }' | sort -u); do
  grep -qx "$top/.*" <<<"$named" || { echo "FAIL: the README's layout leaves out $top/"; fail=1; }
done
[ "$(sort <<<"$named" | uniq -d)" = "" ] || { echo "FAIL: the README's layout names twice: $(sort <<<"$named" | uniq -d)"; fail=1; }
[ "$fail" = 0 ] && echo "PASS: licence lines, format and the README's layout"
exit "$fail"
