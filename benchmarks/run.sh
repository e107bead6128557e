#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark once and prints its figures.  run.sh BUILD_DIR
set -u
build=${1:-build}
for b in "$build"/benchmarks/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
  echo
done
