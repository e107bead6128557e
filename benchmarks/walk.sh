#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pupil's whole run of the real lab2 binary on a real window system, for its peak memory and the CPU
# time of its paints: Xvfb with the openbox window manager, real mouse and keyboard events (xdotool)
# with real pauses, the Russian regional settings, a fresh home folder. The paint hook
# (libpainthook.so) notes every paint; the paint that follows each change of screen is told apart from
# the repaints of a shown screen (the ball's strip, the launches, the results' bounce, a caret, a
# button lit). The fair reference is started on the same display afterwards, for its peak memory.
#   walk.sh BUILD_DIR
set -u
build=$(readlink -f "${1:-build}")
program=$build/lab2 fair=$build/benchmarks/fair_reference hook=$build/benchmarks/libpainthook.so
probe=$build/tools/tool_xprobe
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "walk: $tool is not installed (tools/install-deps.sh installs it)"; exit 0; }
done
for f in "$program" "$fair" "$hook"; do [ -e "$f" ] || { echo "walk: $f is missing"; exit 1; }; done

run_dir=$(mktemp -d)
chmod 700 "$run_dir"
xvfb_pid='' wm_pid='' app_pid=''
cleanup() {
  local p
  for p in $app_pid $wm_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  for p in $app_pid $wm_pid $xvfb_pid; do wait "$p" 2>/dev/null; done
  rm -rf "$run_dir"
}
trap cleanup EXIT

W=1024 H=768
Xvfb -displayfd 3 -screen 0 ${W}x${H}x24 -nolisten tcp -noreset 3>"$run_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$run_dir/display" ] && break; sleep 0.05; done
[ -s "$run_dir/display" ] || { echo "walk: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$run_dir/display")
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS XDG_CONFIG_HOME
export HOME=$run_dir XDG_RUNTIME_DIR=$run_dir
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
log=$run_dir/paints.log marks=$run_dir/changes.log
: >"$log"
: >"$marks"
OX=$(((W - 800) / 2)) OY=$(((H - 600) / 2))

now_ns() { local t=$EPOCHREALTIME; echo "${t/[.,]/}000"; }
paints() { wc -l <"$log"; }
# settle: a pupil's pause, then until the program has painted nothing for a third of a second.
settle() {
  local last n i
  sleep "${1:-0.4}"
  last=$(paints)
  for ((i = 0; i < 60; i++)); do
    sleep 0.33
    n=$(paints)
    [ "$n" = "$last" ] && return 0
    last=$n
  done
}
click() { xdotool mousemove $(($1 + OX)) $(($2 + OY)) click 1; }
# change X Y: a click that brings up another screen; the paint after it is a screen change's.
change() {
  now_ns >>"$marks"
  click "$1" "$2"
  settle
  [ "${LAB2_WALK_VERBOSE:-0}" = 1 ] && echo "  after the change to screen $(wc -l <"$marks"): $(awk '/^VmRSS/ {printf "%.1f MB", $2 / 1024}' "/proc/$app_pid/status")"
}
type_text() { xdotool type --delay 120 "$1"; }
vm_hwm() { awk '/^VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null; }

LD_PRELOAD=$hook LAB2_PAINTHOOK_LOG=$log "$program" >"$run_dir/program.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
[ -s "$log" ] || { echo "walk: lab2 never painted"; tail -5 "$run_dir/program.log"; exit 1; }
sleep 3 # the title, its ball rolling along the heading
change 737 546 # goals
change 737 546 # equipment
change 737 546 # report layout
change 737 546 # work plan
# Stage 1: the chute raised by dragging, the fall time typed, the calculator opened and closed.
change 660 236
xdotool mousemove $((160 + OX)) $((500 + OY)) mousedown 1
for y in 460 400 300 200 120 108; do sleep 0.05; xdotool mousemove $((160 + OX)) $((y + OY)); done
sleep 0.1
xdotool mouseup 1
settle
click 640 325
type_text "0.2"
settle
change 512 256 # the calculator
xdotool key alt+F4
settle
change 737 546 # work plan
# Stage 2: ten launches, each watched to its end.
change 660 300
for _ in $(seq 10); do
  click 640 76
  settle 1
done
click 640 325
type_text "0.209"
change 737 546
# Stage 3: the initial speed.
change 660 332
click 480 250
type_text "1.02"
change 737 546
# Stage 4: ten coordinates.
change 660 364
click 175 405
for v in 0 0.05 0.1 0.15 0.2 0 0.012 0.049 0.11 0.196; do type_text "$v"; xdotool key Tab; done
change 737 546
# Stage 5, then the results, their balls bouncing for a while.
change 660 396
change 737 546
sleep 3
reached=yes
if [ -x "$probe" ]; then
  # The results table: fourteen rows of yellow figures.
  yellow=$("$probe" count $((95 + OX)) $((199 + OY)) $((330 + OX)) $((460 + OY)) 255 255 0 60 2>/dev/null)
  [ "${yellow:-0}" -ge 420 ] || reached=no
fi
peak=$(vm_hwm $app_pid)
if [ "${LAB2_WALK_VERBOSE:-0}" = 1 ]; then
  # Where the memory lies at the end: the largest mappings by resident size.
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = $6 ? $6 : "[anon]"} /^Rss:/ {rss[name] += $2} END {for (n in rss) printf "%8.1f MB %s\n", rss[n] / 1024, n}' \
    "/proc/$app_pid/smaps" | sort -rn | head -25
fi
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=''

# The fair reference on the same display, shown and painted.
: >"$run_dir/fair.log"
LD_PRELOAD=$hook LAB2_PAINTHOOK_LOG=$run_dir/fair.log "$fair" >/dev/null 2>&1 &
app_pid=$!
for _ in $(seq 100); do [ -s "$run_dir/fair.log" ] && break; sleep 0.1; done
sleep 1
fair_peak=$(vm_hwm $app_pid)
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=''

echo "a pupil's whole run of lab2 (display $DISPLAY with openbox, real events and pauses)"
[ "$reached" = yes ] || echo "  the walk did not reach a full results table: its figures are not a whole run's"
LC_ALL=C awk -v peak="${peak:-0}" -v fair="${fair_peak:-0}" '
  BEGIN { printf "  peak memory: %.1f MB, the fair reference %.1f MB: + %.1f MB (target <= + 15 MB)\n",
                 peak / 1024, fair / 1024, (peak - fair) / 1024 }'
# Each change mark takes the first paint after it that covers most of its window (a screen, or the
# calculator); every other paint but the title's first is a repaint of a shown screen. Thread CPU in ms.
LC_ALL=C awk -v target=1.5 -v verbose="${LAB2_WALK_VERBOSE:-0}" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  FNR == NR { mark[++marks] = $1; next }
  { start[++n] = $1; cpu[n] = $2 / 1e6; proc[n] = $3 / 1e6; area[n] = $8; window[n] = $9 * $10
    box[n] = sprintf("%dx%d at %d,%d of %dx%d", $6, $7, $4, $5, $9, $10) }
  END {
    for (m = 1; m <= marks; m++)
      for (i = 1; i <= n; i++)
        if (start[i] > mark[m] && area[i] >= 0.9 * window[i] && !change[i]) { change[i] = 1; break }
    for (i = 2; i <= n; i++) {
      if (change[i]) { c[++nc] = cpu[i]; each = each sprintf(" %.2f", cpu[i]); if (cpu[i] > cmax) cmax = cpu[i]; if (proc[i] > cpmax) cpmax = proc[i]; if (cpu[i] > target) cover++ }
      else { if (verbose && cpu[i] > target) slow = slow sprintf(" %.2f ms (%s, %.1f s in)", cpu[i], box[i], (start[i] - start[1]) / 1e9)
             r[++nr] = cpu[i]; if (cpu[i] > rmax) rmax = cpu[i]; if (proc[i] > rpmax) rpmax = proc[i]; if (cpu[i] > target) rover++ }
    }
    printf "  paint after a screen change (%d of %d changes): median %.2f ms, worst %.2f ms CPU of the painting thread (whole process %.2f ms), %d over %.1f ms\n",
           nc, marks, median(c, nc), cmax, cpmax, cover, target
    printf "  repaints of a shown screen (%d): median %.2f ms, worst %.2f ms CPU of the painting thread (whole process %.2f ms), %d over %.1f ms\n",
           nr, median(r, nr), rmax, rpmax, rover, target
    printf "  the first paint of the title, at start-up: %.2f ms CPU of the painting thread\n", cpu[1]
    if (verbose) printf "  each screen change, in order (ms):%s\n  repaints over the target:%s\n", each, slow
  }' "$marks" "$log"
[ "$reached" = yes ]
