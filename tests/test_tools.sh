#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the README's two commands answer on a machine that lacks something: tools/install-deps.sh against
# stand-ins for id, sudo, dpkg-query, apt-get and locale, and `make run` without a display.
#   test_tools.sh [PATH/TO/lab2 BUILD_DIR]   (arguments unused)
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A PATH of its own: the real tools the script uses, and stand-ins for the rest.
bin=$work/bin
mkdir -p "$bin"
for t in awk bash cat env grep mktemp rm tee; do ln -s "$(command -v "$t")" "$bin/$t"; done
stub() { printf '#!/bin/bash\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
# FAKE_MISSING: the packages dpkg-query finds not installed. FAKE_UID: the account's uid.
stub id '[ "$1" = -u ] && echo "${FAKE_UID:-1000}"'
stub dpkg-query 'for p in $FAKE_MISSING; do [ "$p" = "${!#}" ] && exit 1; done; echo "install ok installed"'
stub locale 'echo ru_RU.utf8'
stub apt-get 'echo "apt-get $*" >>"$FAKE_LOG"
case " $* " in
  *" update "*) [ "$FAKE_NET" = down ] && echo "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving '"'"'deb.debian.org'"'"'"
     echo "Reading package lists..."; exit 0 ;;
esac
cat <<OUT
Reading package lists...
Building dependency tree...
The following NEW packages will be installed:
  xdotool libxdo3
0 upgraded, 2 newly installed, 0 to remove and 0 not upgraded.
Need to get 60.2 kB of archives.
Get:1 http://deb.debian.org/debian bookworm/main amd64 libxdo3 amd64 1:3.20160805.1-5 [38.4 kB]
Get:2 http://deb.debian.org/debian bookworm/main amd64 xdotool amd64 1:3.20160805.1-5 [21.8 kB]
Fetched 60.2 kB in 0s (1204 kB/s)
Selecting previously unselected package libxdo3:amd64.
(Reading database ... 6239 files and directories currently installed.)
Preparing to unpack .../libxdo3_1%3a3.20160805.1-5_amd64.deb ...
Unpacking libxdo3:amd64 (1:3.20160805.1-5) ...
Setting up libxdo3:amd64 (1:3.20160805.1-5) ...
Setting up xdotool (1:3.20160805.1-5) ...
Processing triggers for libc-bin (2.36-9+deb12u10) ...
OUT
echo "debconf: delaying package configuration, since apt-utils is not installed" >&2
echo "dpkg: warning: something a package said" >&2'

# deps NAME GROUP: runs the script with the stand-ins, no terminal; its output in $work/NAME.{out,err}.
deps() {
  : >"$work/apt.log"
  env -i PATH="$bin" FAKE_LOG="$work/apt.log" FAKE_MISSING="${FAKE_MISSING-}" FAKE_UID="${FAKE_UID-}" \
    FAKE_NET="${FAKE_NET-up}" bash "$src/tools/install-deps.sh" "$2" >"$work/$1.out" 2>"$work/$1.err" </dev/null
  echo $? >"$work/$1.rc"
}
rc() { cat "$work/$1.rc"; }

# Everything there: nothing said, apt never asked (so no network needed), whoever runs it.
for uid in 0 1000; do
  FAKE_MISSING='' FAKE_UID=$uid deps "none-$uid" test
  [ "$(rc none-$uid)" = 0 ] || fail "nothing missing (uid $uid): exit $(rc none-$uid)"
  [ ! -s "$work/none-$uid.out" ] && [ ! -s "$work/none-$uid.err" ] ||
    fail "nothing missing (uid $uid) still says: $(cat "$work/none-$uid.out" "$work/none-$uid.err")"
  [ ! -s "$work/apt.log" ] || fail "nothing missing (uid $uid) still runs: $(cat "$work/apt.log")"
done

# No sudo, and sudo that refuses this account: the same answer, naming what is missing and su -c.
FAKE_MISSING='xdotool' FAKE_UID=1000 deps nosudo test
stub sudo '[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }; echo "Sorry, user pupil may not run sudo" >&2; exit 1'
FAKE_MISSING='xdotool' FAKE_UID=1000 deps refused test
rm "$bin/sudo"
for case in nosudo refused; do
  [ "$(rc $case)" = 1 ] || fail "$case: exit $(rc $case)"
  grep -q "needed and missing: xdotool$" "$work/$case.err" || fail "$case does not name xdotool: $(cat "$work/$case.err")"
  grep -qF "su -c 'bash tools/install-deps.sh test'" "$work/$case.err" || fail "$case names no su -c: $(cat "$work/$case.err")"
done
cmp -s "$work/nosudo.err" "$work/refused.err" || fail "sudo refusing differs from no sudo: $(diff "$work/nosudo.err" "$work/refused.err")"

# Offline with something missing: three lines naming it, nothing installed.
FAKE_MISSING='xdotool clang-format' FAKE_UID=0 FAKE_NET=down deps offline test
[ "$(rc offline)" = 1 ] || fail "offline: exit $(rc offline)"
[ "$(wc -l <"$work/offline.err")" = 3 ] && [ ! -s "$work/offline.out" ] ||
  fail "offline does not say it in three lines: $(cat "$work/offline.out" "$work/offline.err")"
head -n1 "$work/offline.err" | grep -q "missing: xdotool clang-format$" || fail "offline names not what is missing"
grep -q "cannot reach its package sources" "$work/offline.err" || fail "offline does not say apt cannot reach its sources"
! grep -q " install " "$work/apt.log" || fail "offline still tries to install"

# Online: one line per package as it is set up, apt's summary; its other messages still show.
FAKE_MISSING='xdotool' FAKE_UID=0 deps online test
[ "$(rc online)" = 0 ] || fail "online: exit $(rc online): $(cat "$work/online.err")"
expected='Installing from Debian: xdotool
0 upgraded, 2 newly installed, 0 to remove and 0 not upgraded.
Need to get 60.2 kB of archives.
Fetched 60.2 kB in 0s (1204 kB/s)
[1/2] Setting up libxdo3:amd64 (1:3.20160805.1-5) ...
[2/2] Setting up xdotool (1:3.20160805.1-5) ...'
[ "$(cat "$work/online.out")" = "$expected" ] || fail "online output is not one line per package:
$(cat "$work/online.out")"
[ "$(cat "$work/online.err")" = "dpkg: warning: something a package said" ] ||
  fail "online standard error: $(cat "$work/online.err")"
grep -q "install xdotool$" "$work/apt.log" || fail "online did not install xdotool: $(cat "$work/apt.log")"

# The package group asks for what CPack needs to build the package with its dependencies.
FAKE_MISSING='file dpkg-dev xvfb' FAKE_UID=0 deps package package
grep -q "install file dpkg-dev$" "$work/apt.log" || fail "make package does not install file and dpkg-dev: $(cat "$work/apt.log")"

# make run without a display: the build's commands, then the note, then make's one line naming it;
# the command the note names works here (xvfb-run, or first the package that brings it).
make=$(command -v make)
mkdir -p "$work/with" "$work/without"
ln -s /bin/true "$work/with/xvfb-run"
for have in with without; do
  (cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/$have" \
    "$make" -n run BUILD_RUN=out-run >"$work/run.out" 2>"$work/run.err")
  code=$?
  [ "$code" -ne 0 ] || fail "make run without a display reports success"
  [ "$(wc -l <"$work/run.err")" = 1 ] &&
    grep -qx 'Makefile:[0-9]*: \*\*\* no graphical session, so the program was not started.  Stop.' "$work/run.err" ||
    fail "make run without a display ends with: $(cat "$work/run.err")"
  tail -n1 "$work/run.out" | grep -qx '    xvfb-run -a out-run/lab2' || fail "make run names no xvfb-run command: $(tail -n3 "$work/run.out")"
  if [ $have = with ]; then
    ! grep -q 'apt install xvfb' "$work/run.out" || fail "make run asks for xvfb, which is there"
  else
    grep -q '^    sudo apt install xvfb ' "$work/run.out" || fail "make run does not name the package xvfb: $(tail -n3 "$work/run.out")"
  fi
done

[ "$failed" = 0 ] && echo "PASS: install-deps.sh and make run on a machine that lacks something"
exit "$failed"
