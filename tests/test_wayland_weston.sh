#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on Wayland: under weston's headless backend (no display needed), walked through AT-SPI as
# tests/atspi_walk.py walks it (the title to the work plan, a refused stage and its message, the bench and
# the calculator). Weston's own log of the Wayland requests then tells which windows the program made: one
# toplevel for all the screens, and the message and the calculator as toplevels whose parent is that one,
# none of them captioned "lab2".
#   test_wayland_weston.sh PATH/TO/lab2 BUILD_DIR
set -u
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }
for tool in weston dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 0; }
done
compgen -G '/usr/lib/*/libweston-*/headless-backend.so' >/dev/null ||
  { echo "SKIP: weston's headless backend is not installed"; exit 0; }
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null ||
  { echo "SKIP: qt6-wayland is not installed (tools/install-deps.sh installs it)"; exit 0; }
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  { echo "SKIP: at-spi2-core is not installed (tools/install-deps.sh installs it)"; exit 0; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is not installed (tools/install-deps.sh installs it)"; exit 0; }

run_dir=$(mktemp -d)
chmod 700 "$run_dir"
weston_pid=''
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$run_dir"
}
trap cleanup EXIT
# A compositor of our own: its socket in a runtime directory of our own, so runs side by side do not meet.
socket=lab2-test
XDG_RUNTIME_DIR="$run_dir" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --width=1024 --height=768 --logger-scopes=proto --log="$run_dir/weston.log" >"$run_dir/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 1200); do [ -S "$run_dir/$socket" ] && break; sleep 0.05; done
[ -S "$run_dir/$socket" ] || { echo "FAIL: weston did not start"; cat "$run_dir/weston.out"; exit 1; }

unset DISPLAY QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$run_dir" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
printf 'leak:%s\n' libdbus-1.so libfontconfig.so libwayland libEGL libxkbcommon.so libglib-2.0.so >"$run_dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$run_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

bash "$here/atspi_session.sh" "$program" "$run_dir"
code=$?
case $code in
  0) ;;
  77) exit 0 ;; # the walk has said SKIP and why
  124) echo "FAIL: the AT-SPI walk on Wayland did not finish within 60 s"; exit 1 ;;
  *) exit 1 ;;
esac

# What weston was asked for: toplevels, their parents and their captions, in the order of the requests.
/usr/bin/python3 - "$run_dir/weston.log" <<'EOF'
import re
import sys

made, parent, titles, order = {}, {}, {}, []
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.search(r"rq xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
    if m:
        key = f"{m.group(1)}#{len(order)}"  # an id is used again once its toplevel is gone
        made[m.group(1)] = key
        parent[key], titles[key] = None, []
        order.append(key)
        continue
    m = re.search(r"rq xdg_toplevel@(\d+)\.set_parent\((?:xdg_toplevel@(\d+)|nil)\)", line)
    if m and m.group(1) in made:
        parent[made[m.group(1)]] = made.get(m.group(2)) if m.group(2) else None
        continue
    m = re.search(r'rq xdg_toplevel@(\d+)\.set_title\("(.*)"\)', line)
    if m and m.group(1) in made:
        titles[made[m.group(1)]].append(m.group(2))

def fail(text):
    print(f"FAIL: {text}; toplevels: " + "; ".join(f"{k} parent {parent[k]} titles {titles[k]}" for k in order))
    sys.exit(1)

roots = [k for k in order if parent[k] is None]
if len(roots) != 1:
    fail(f"{len(roots)} toplevels without a parent, not one lab window")
lab = roots[0]
if titles[lab][-1:] != ["Лабораторная работа №2"]:
    fail(f"the lab window is captioned {titles[lab]}")
dialogs = [k for k in order if parent[k] == lab]
if len(dialogs) != len(order) - 1 or len(dialogs) < 2:
    fail(f"{len(dialogs)} dialogs of the lab window among {len(order)} toplevels")
if any("lab2" in t for k in order for t in titles[k]):
    fail("a window is captioned lab2")
print(f"PASS: Wayland: one toplevel for every screen, the message and the calculator as its {len(dialogs)} dialogs")
EOF
