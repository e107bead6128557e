#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole suite of a build folder pinned to two cores while two busy loops load those same cores,
# the way a small, busy CI machine runs it: a test that needs a fast machine fails here.
set -euo pipefail
build=${1:?usage: stress.sh BUILD_DIR}
command -v taskset >/dev/null || { echo "stress.sh: taskset (util-linux) is missing" >&2; exit 1; }

# The first two cores this process may run on.
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
cores=()
IFS=, read -ra parts <<<"$allowed"
for part in "${parts[@]}"; do
  lo=${part%-*}; hi=${part#*-}
  for ((c = lo; c <= hi && ${#cores[@]} < 2; c++)); do cores+=("$c"); done
done
pin=$(IFS=,; echo "${cores[*]}")

loops=()
cleanup() { ((${#loops[@]})) && kill "${loops[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT
for _ in 1 2; do
  taskset -c "$pin" bash -c 'while :; do :; done' &
  loops+=($!)
done
echo "stress: the suite of $build on cores $pin beside ${#loops[@]} busy loops"
cd "$build"
taskset -c "$pin" ctest --output-on-failure -j 2
