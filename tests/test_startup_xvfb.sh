#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up on a real X server (Xvfb with openbox): ten starts at once leave one copy, cold every
# time; a second start brings the first copy to the front; a copy killed leaves a socket the next start
# takes over; scale factors that do not fit are lowered; a FIFO as the settings file holds nothing up;
# and what the program says, in Russian, where it cannot start (no such display, no such platform).
#   test_startup_xvfb.sh PATH/TO/lab2 BUILD_DIR
set -u
program=$(readlink -f "$1")

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 0; }
done
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }

work=$(mktemp -d)
xvfb_pid='' wm_pid='' pids=()
cleanup() {
  local p
  for p in "${pids[@]}" $wm_pid $xvfb_pid; do kill -9 "$p" 2>/dev/null; done
  for p in "${pids[@]}" $wm_pid $xvfb_pid; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -s "$f" ] && { echo "--- $(basename "$f"):"; tail -n 5 "$f"; }; done
  exit 1
}
# until_true DESCRIPTION SECONDS CHECK...: polls the check; fails with the description when time is up.
# The limits are far beyond what a loaded machine needs; only a failure waits them out.
until_true() {
  local what_for=$1 limit=$(($2 * 20)) i
  shift 2
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.05; done
  fail "$what_for"
}

unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
export LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/no-system-config"
printf 'leak:%s\n' libdbus-1.so libfontconfig.so libxcb libX11.so libxkbcommon.so libglib-2.0.so >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# What it says where it cannot start, before any display is there.
out=$("$program" --version 2>&1) || fail "--version ended with $?: $out"
[[ "$out" =~ ^lab2\ .*\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
out=$("$program" --help 2>&1) || fail "--help ended with $?"
for option in --scale --results-dir --class-table -platform --help --version; do
  [[ "$out" == *"$option"* ]] || fail "--help does not name $option"
done
# The hint names the program as it was started.
out=$(cd "$(dirname "$program")" && env -u DISPLAY ./lab2 2>&1)
code=$?
[ "$code" -eq 2 ] && [[ "$out" == *"нужен графический сеанс"* && "$out" == *"xvfb-run -s '-screen 0 1024x768x24' ./lab2"* ]] ||
  fail "without a display: exit $code, said: $out"
# A platform Qt has not.
out=$(DISPLAY=:0 "$program" -platform foo 2>&1)
code=$?
[ "$code" -eq 1 ] && [[ "$out" == *"Платформы «foo» нет"* ]] || fail "-platform foo: exit $code, said: $out"
out=$(env -u DISPLAY QT_QPA_PLATFORM=foo "$program" 2>&1)
code=$?
[ "$code" -eq 1 ] && [[ "$out" == *"«foo»"* ]] || fail "QT_QPA_PLATFORM=foo: exit $code, said: $out"
echo "startup: --help, --version and the Russian messages where it cannot start"

# A display of our own: Xvfb picks a free number and writes it once it accepts connections.
W=1024 H=768
Xvfb -displayfd 3 -screen 0 ${W}x${H}x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
until_true "Xvfb did not start" 60 test -s "$work/display"
n=$(head -n1 "$work/display")
export DISPLAY=:$n
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true "openbox did not start" 60 wm_ready

# A display nobody serves: a number above ours without a server's socket.
m=$((n + 100))
while [ -e "/tmp/.X11-unix/X$m" ]; do m=$((m + 1)); done
out=$(DISPLAY=":$m" "$program" 2>&1)
code=$?
[ "$code" -eq 1 ] && [[ "$out" == *"Не удалось открыть дисплей X11 «:$m»"* ]] ||
  fail "a display not there: exit $code, said: $out"

# Each start writes into its own log; the program's windows are found by its pid.
start() { # start NAME [NAME=VALUE | -u NAME]... [ARGS...]: in the background, its pid in $started
  local name=$1 envs=()
  shift
  while (($#)); do
    if [[ "$1" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; then envs+=("$1"); shift
    elif [ "$1" = -u ]; then envs+=("$1" "$2"); shift 2
    else break; fi
  done
  env "${envs[@]}" "$program" "$@" >"$work/$name.log" 2>&1 &
  started=$!
  pids+=("$started")
}
visible_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 | grep -q .; }
geometry_is() { # geometry_is PID X Y WIDTH HEIGHT
  local win WINDOW='' X='' Y='' WIDTH='' HEIGHT='' SCREEN=''
  win=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [ -n "$win" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || return 1
  [ "$X,$Y ${WIDTH}x$HEIGHT" = "$2,$3 $4x$5" ]
}
alive() { kill -0 "$1" 2>/dev/null; }
stop() { # stop PID [SIGNAL]
  kill "-${2:-TERM}" "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Ten starts at once, released together by a FIFO, eight times, each from a cold start: half in
# a runtime folder, half in the temporary folder's (no XDG_RUNTIME_DIR); the display named four ways.
names=(":$n" "unix:$n" ":$n.0" "unix:$n.0")
for round in 1 2 3 4 5 6 7 8; do
  room="$work/round$round"
  mkdir -m 700 "$room"
  if ((round % 2)); then where=(XDG_RUNTIME_DIR="$room"); else where=(-u XDG_RUNTIME_DIR TMPDIR="$room"); fi
  # Opened for both reading and writing, the FIFO holds the starts at their read until ten lines come.
  gate="$work/gate$round"
  mkfifo "$gate"
  exec 3<>"$gate"
  ten=()
  for i in 0 1 2 3 4 5 6 7 8 9; do
    (read -r _ <&3; exec env "${where[@]}" DISPLAY="${names[i % 4]}" "$program" 3>&-) >"$work/ten-$i.log" 2>&1 &
    ten+=($!)
  done
  pids+=("${ten[@]}")
  printf '\n\n\n\n\n\n\n\n\n\n' >&3 # a line for each start, all at once
  exec 3>&-
  one_left() { local p c=0; for p in "${ten[@]}"; do alive "$p" && c=$((c + 1)); done; ((c <= 1)); }
  until_true "round $round: more than one of ten starts still run" 60 one_left
  survivor=''
  for p in "${ten[@]}"; do
    if alive "$p"; then survivor=$p; else wait "$p" || fail "round $round: a second copy ended with $?"; fi
  done
  [ -n "$survivor" ] || fail "round $round: no copy is left"
  until_true "round $round: the copy left shows no window" 30 visible_window "$survivor"
  alive "$survivor" || fail "round $round: the copy left ended"
  # Killed, it leaves its socket behind; the next start takes it over and serves.
  stop "$survivor" KILL
  start "after-kill-$round" "${where[@]}"
  next=$started
  until_true "round $round: the start after a killed copy shows no window" 30 visible_window "$next"
  env "${where[@]}" "$program" >"$work/second-$round.log" 2>&1 || fail "round $round: a second start ended with $?"
  alive "$next" || fail "round $round: the copy ended on a second start"
  stop "$next"
done
echo "startup: ten starts at once left one copy, eight times from cold; a killed copy's socket was taken over"

# The second start brings the first copy to the front, over a window that covers it.
export XDG_RUNTIME_DIR="$work/front"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start first
first=$started
until_true "the first copy shows no window" 30 visible_window "$first"
xmessage -geometry ${W}x${H}+0+0 -name cover cover >/dev/null 2>&1 &
cover=$!
pids+=("$cover")
active_pid() { xdotool getactivewindow getwindowpid 2>/dev/null; }
# xmessage names no pid: covered is any active window not the first copy's.
covered() {
  local w
  w=$(xdotool getactivewindow 2>/dev/null) && [ "$(xdotool getwindowpid "$w" 2>/dev/null)" != "$first" ]
}
until_true "the cover window did not come up" 10 covered
"$program" >"$work/front.log" 2>&1 || fail "the second start ended with $?"
in_front() { [ "$(active_pid)" = "$first" ]; }
until_true "the first copy did not come to the front" 10 in_front
stop "$cover"
stop "$first"
echo "startup: a second start brought the first copy to the front"

# Scale factors: one Qt cannot use is named and ignored; a product that does not fit is lowered to
# the largest that does (1.28 on 1024x768: the whole display), said once.
for bad in 0 nan 1e-308 inf -1 100 abc; do
  start bad-factor QT_SCALE_FACTOR=$bad
  until_true "QT_SCALE_FACTOR=$bad: no 800x600 window in the middle" 30 geometry_is "$started" 112 84 800 600
  grep -q "QT_SCALE_FACTOR.*«$bad»" "$work/bad-factor.log" || fail "QT_SCALE_FACTOR=$bad was not named"
  stop "$started"
done
for how in "QT_SCALE_FACTOR=5 --scale 5" "QT_SCALE_FACTOR=2"; do
  read -r -a words <<<"$how"
  start big "${words[@]}"
  until_true "$how: the window is not 1024x768" 30 geometry_is "$started" 0 0 1024 768
  [ "$(grep -c 'не помещается' "$work/big.log")" -eq 1 ] || fail "$how: not said once: $(cat "$work/big.log")"
  grep -q '1,28' "$work/big.log" || fail "$how: the factor used is not named: $(cat "$work/big.log")"
  stop "$started"
done
echo "startup: bad and oversized scale factors"

# A FIFO as the user's settings file: named, passed over, and the program starts.
mkdir -p "$XDG_CONFIG_HOME/lab2"
mkfifo "$XDG_CONFIG_HOME/lab2/lab2.conf"
start fifo
until_true "with a FIFO as the settings file no window came up" 30 visible_window "$started"
grep -q 'именованный канал' "$work/fifo.log" || fail "the FIFO was not named: $(cat "$work/fifo.log")"
stop "$started"
rm -f "$XDG_CONFIG_HOME/lab2/lab2.conf"

# A socket folder open to others is refused with a message, and the program still starts.
chmod 755 "$XDG_RUNTIME_DIR/lab2"
start open
until_true "with an open socket folder no window came up" 30 visible_window "$started"
grep -q 'открыта другим' "$work/open.log" || fail "the open folder was not named: $(cat "$work/open.log")"
stop "$started"
echo "startup: a FIFO settings file and an open socket folder are named, and the program starts"

echo "PASS: start-up on a real X server"
