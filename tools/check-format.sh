#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ sources follow .clang-format; changes nothing. Lists the files that differ and
# exits 1, so a test command can call it.
#   tools/check-format.sh            every tracked .cpp and .h file
#   tools/check-format.sh FILE...    only these
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
  for candidate in clang-format clang-format-14; do
    if command -v "$candidate" >/dev/null 2>&1; then
      format=$candidate
      break
    fi
  done
fi
if [ -z "$format" ]; then
  echo "SKIP: clang-format is not installed (tools/install-deps.sh test installs it)" >&2
  exit 0
fi

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

differing=()
for f in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    differing+=("$f")
  fi
done

if ((${#differing[@]})); then
  echo "Not formatted as .clang-format says (${#differing[@]} files):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  echo "Format them with: $format -i FILE..." >&2
  exit 1
fi
echo "All ${#files[@]} files formatted as .clang-format says."
