#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end on a real window system: the program under Xvfb with a window manager (openbox, or xfwm4
# with its compositor on, as XFCE runs it), walked through a whole run by real mouse and keyboard events
# (xdotool) under the Russian regional settings. Every step is checked on a screenshot; the screenshots
# of a failing run are kept in BUILD_DIR.
#   test_e2e_xvfb.sh PATH/TO/lab2 BUILD_DIR [openbox|xfwm4]
set -u
program=$(readlink -f "$1")
build=$(readlink -f "${2:-.}")
wm=${3:-openbox}
probe="$build/tools/tool_xprobe"
# Where the screenshots of a failing run stay (LAB2_E2E_SHOTS lets runs side by side keep their own).
shots="${LAB2_E2E_SHOTS:-$build/e2e-shots-$wm}"

needed="Xvfb xdotool $wm"
[ "$wm" = xfwm4 ] && needed+=" dbus-run-session xprop"
for tool in $needed; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 0; }
done
[ -x "$probe" ] || { echo "FAIL: $probe is missing"; exit 1; }
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "FAIL: the ru_RU.UTF-8 locale is not generated (tools/install-deps.sh generates it)"
  exit 1
fi

rm -rf "$shots"; mkdir -p "$shots"
run_dir=$(mktemp -d)
t_start=$SECONDS
W=1024 H=768
xvfb_pid='' wm_pid='' app_pid=''
cleanup() {
  local p
  [ "$wm" = xfwm4 ] && [ -n "$wm_pid" ] && kill -- "-$wm_pid" 2>/dev/null
  for p in $app_pid $wm_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  for p in $app_pid $wm_pid $xvfb_pid; do wait "$p" 2>/dev/null; done
  rm -rf "$run_dir"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it once it accepts connections.
# start_display WIDTH HEIGHT: Xvfb of that size with the window manager on it; stop_display ends both.
start_display() {
  W=$1 H=$2
  rm -f "$run_dir/display"
  Xvfb -displayfd 3 -screen 0 ${W}x${H}x24 -nolisten tcp -noreset 3>"$run_dir/display" >"$shots/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1200); do [ -s "$run_dir/display" ] && break; sleep 0.05; done
  [ -s "$run_dir/display" ] || { echo "FAIL: Xvfb did not start"; cat "$shots/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -n1 "$run_dir/display")
  if [ "$wm" = xfwm4 ]; then
    # xfwm4 reads its settings through xfconf, which needs a session bus: a bus of its own, with a
    # private home, in a process group of its own so that it ends with the bus's helpers.
    mkdir -p "$run_dir/wm-home"
    HOME="$run_dir/wm-home" XDG_CONFIG_HOME="$run_dir/wm-home/.config" \
      setsid dbus-run-session -- xfwm4 --compositor=on --sm-client-disable >"$shots/$wm.log" 2>&1 &
  else
    openbox --sm-disable >"$shots/$wm.log" 2>&1 &
  fi
  wm_pid=$!
  # Up to a minute: xfwm4 with its compositor took over 5 s to start on two busy cores.
  for _ in $(seq 1200); do wm_ready && break; sleep 0.05; done
  wm_ready || { echo "FAIL: $wm did not start"; cat "$shots/$wm.log"; exit 1; }
  # The full screens are centred on the display; their client coordinates map onto it thus.
  OX=$(((W - 800) / 2)) OY=$(((H - 600) / 2))
  # The message window, 210x281, centred on the display.
  ML=$(((W - 210) / 2)) MT=$(((H - 281) / 2))
}
stop_display() {
  local p
  [ "$wm" = xfwm4 ] && [ -n "$wm_pid" ] && kill -- "-$wm_pid" 2>/dev/null
  for p in $wm_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  for p in $wm_pid $xvfb_pid; do wait "$p" 2>/dev/null; done
  wm_pid='' xvfb_pid=''
}
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
export QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$run_dir"
chmod 700 "$run_dir"
# Under LeakSanitizer (the sanitizer build): what the system's libraries keep until exit is theirs.
printf 'leak:%s\n' libdbus-1.so libfontconfig.so libxcb libX11.so libxkbcommon.so libglib-2.0.so >"$run_dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$run_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The window manager is up once it has announced itself on the root window.
wm_ready() {
  if command -v xprop >/dev/null; then
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  else
    xdotool search --class "$wm" >/dev/null 2>&1
  fi
}
start_display $W $H

step=0 what='start-up'
fail() {
  "$probe" save "$shots/failed-at-$(printf %02d $step)-${what// /-}.png" 2>/dev/null
  echo "FAIL at step $step ($what): $*"
  [ -n "${last_features:-}" ] && echo "last screen features: $last_features"
  echo "active window: $(xdotool getactivewindow getwindowgeometry 2>&1 | tr -s ' \n' ' ')"
  echo "--- program output:"; tail -n 20 "$shots/program.log"
  echo "screenshots kept in $shots"
  exit 1
}
shot() { "$probe" save "$shots/$(printf %02d $step)-${what// /-}.png" 2>/dev/null; }
# begin DESCRIPTION: a new step of the walk.
begin() { step=$((step + 1)); what=$1; }

# What the window manager reads from a window: names_are WINDOW TEXT checks _NET_WM_NAME and WM_NAME.
TITLE='Лабораторная работа №2'
names_are() {
  local net wm
  local quoted="\"$2\""
  [ -z "$2" ] && quoted='' # xprop prints an empty name as nothing at all
  net=$(xprop -id "$1" -notype _NET_WM_NAME 2>&1) wm=$(xprop -id "$1" -notype WM_NAME 2>&1)
  [ "$net" = "_NET_WM_NAME = $quoted" ] && [ "$wm" = "WM_NAME = $quoted" ] && return 0
  echo "window $1: $net / $wm"
  return 1
}
# has_icon WINDOW: the program's icon, 16 to 128 pixels, in _NET_WM_ICON.
has_icon() {
  local icons
  icons=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [[ "$icons" == *"Icon (16 x 16)"* && "$icons" == *"Icon (128 x 128)"* ]]
}
# check_window TEXT: the active window is named TEXT for the window manager and carries the icon (which
# the program sets right after the title's first paint).
check_window() {
  local win
  win=$(xdotool getactivewindow 2>/dev/null) || fail "no active window"
  names_are "$win" "$1" || fail "the active window is not named \"$1\" for the window manager"
  until_true "the program's icon on window $win" 5 has_icon "$win"
}

# The program's one lab window, and its dialogs: what the window manager lists of the program, bottom
# to top (window ids as xprop prints them).
# program_clients [_NET_CLIENT_LIST|_NET_CLIENT_LIST_STACKING]: in the order of the list.
lab_win=''
program_clients() {
  local w
  for w in $(xprop -root "${1:-_NET_CLIENT_LIST_STACKING}" 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -o '[0-9]*$')" = "$app_pid" ] && echo "$w"
  done
}
active_id() { printf '0x%x\n' "$(xdotool getactivewindow 2>/dev/null)"; }
one_client() { [ "$(program_clients _NET_CLIENT_LIST | wc -l)" -eq 1 ]; }
# check_one_window: with no message or calculator up, the program has exactly one client window.
check_one_window() {
  until_true "one client window of the program, not $(program_clients _NET_CLIENT_LIST | wc -l)" 5 one_client
  lab_win=$(program_clients _NET_CLIENT_LIST)
}
# check_dialog WINDOW WHAT: the window is transient for the lab window.
check_dialog() {
  local t
  t=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
  [ -n "$lab_win" ] && [ "$t" = "$lab_win" ] || fail "$2 ($1) is transient for [$t], not the lab window $lab_win"
}
on_top() { [ "$(program_clients | tail -n1)" = "$1" ]; }

click() { xdotool mousemove $(($1 + OX)) $(($2 + OY)) click 1; }
type_text() { xdotool type --delay 40 "$1"; }
# count L T R B R G B TOL [...]: matching pixels of each box (client coordinates), one screenshot.
count() {
  local a=() i
  for ((i = 1; i <= $#; i += 8)); do
    local v=("${@:i:8}")
    a+=($((v[0] + OX)) $((v[1] + OY)) $((v[2] + OX)) $((v[3] + OY)) "${v[4]}" "${v[5]}" "${v[6]}" "${v[7]}")
  done
  "$probe" count "${a[@]}" 2>/dev/null
}
# until_true DESCRIPTION SECONDS CHECK...: polls the check; fails with the description when time is up.
until_true() {
  local what_for=$1 limit=$(($2 * 10)) i
  shift 2
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  fail "$what_for"
}

# What tells the screens apart: pixel counts of boxes (client coordinates; the message window in
# display coordinates) where only one screen paints a given colour. Name, box, colour, tolerance.
FEATURES=(
  title_white    100 192 175 210  255 255 255 40  # "Тема:"
  title_teacher  450 445 700 470  255 255 0 60    # "учитель Ундрин Е.П."
  goals_row6     100 445 300 470  0 255 255 40    # "  по его координатам"
  goals_row5     100 405 700 430  0 255 255 40    # "- Построить траекторию движения тела"
  equip_calc     580 338 730 352  220 228 249 12  # the display field of the calculator picture
  report_line0   220 172 420 190  255 255 0 60    # "В отчетном листе должно быть "
  report_lines   250 395 500 505  255 255 0 60    # the indented items of "-Ход работы"
  plan_frame     630 224 718 225  255 255 0 10    # top of the frame round the stage 1 link
  bench_top      460 244 597 245  255 255 0 10    # the frame round "вызов калькулятора", right of where
  bench_bottom   460 271 597 272  255 255 0 10    # the calculator's frame and shadow may reach
  bench_table    290 215 730 216  255 255 0 10    # the range table of stage 2
  speed_top      395 275 567 276  255 255 0 10    # the frame round "вызов калькулятора"
  speed_bottom   395 302 567 303  255 255 0 10
  graph_frame     99 479 271 480  255 255 0 10    # the frame round "вызов калькулятора"
  graph_axis     100  50 600  51  255 255 255 10  # the X axis
  quest_head     220  35 480  60  255 255 0 60    # "Контрольные вопросы :"
  quest_man       20 200 195 260  21 25 36 12     # the dark background of the silhouette
  results_top     95 170 735 171  255 255 0 10    # the table's frame and header band
  results_head    95 193 735 194  255 255 0 10
  results_bottom  95 489 735 490  255 255 0 10
  msg_top        $((ML - OX)) $((MT - OY)) $((ML - OX + 210)) $((MT - OY + 1)) 255 255 0 10
  msg_bottom     $((ML - OX)) $((MT - OY + 280)) $((ML - OX + 210)) $((MT - OY + 281)) 255 255 0 10
  msg_left       $((ML - OX)) $((MT - OY)) $((ML - OX + 1)) $((MT - OY + 281)) 255 255 0 10
)
declare -A F
# Reads every feature from one screenshot and names the screens that are up, in a fixed order.
screens_up() {
  local names=() boxes=() i vals
  for ((i = 0; i < ${#FEATURES[@]}; i += 9)); do
    names+=("${FEATURES[i]}")
    boxes+=("${FEATURES[@]:i+1:8}")
  done
  read -r -a vals < <(count "${boxes[@]}")
  [ ${#vals[@]} -eq ${#names[@]} ] || { up='(no screenshot)'; return; }
  last_features=''
  for i in "${!names[@]}"; do
    F[${names[i]}]=${vals[i]}
    last_features+="${names[i]}=${vals[i]} "
  done
  up=''
  ((F[title_white] >= 150 && F[title_teacher] >= 600)) && up+='title '
  ((F[goals_row6] >= 300 && F[goals_row5] >= 1000)) && up+='goals '
  ((F[equip_calc] >= 1000)) && up+='equipment '
  ((F[report_line0] >= 300 && F[report_lines] >= 2000)) && up+='report '
  ((F[plan_frame] >= 80)) && up+='plan '
  ((F[bench_top] >= 125 && F[bench_bottom] >= 125 && F[bench_table] < 50)) && up+='bench1 '
  ((F[bench_top] >= 125 && F[bench_bottom] >= 125 && F[bench_table] >= 400)) && up+='bench2 '
  ((F[speed_top] >= 160 && F[speed_bottom] >= 160)) && up+='speed '
  ((F[graph_frame] >= 160 && F[graph_axis] >= 400)) && up+='trajectory '
  ((F[quest_head] >= 200 && F[quest_man] >= 1000)) && up+='questions '
  ((F[results_top] >= 600 && F[results_head] >= 600 && F[results_bottom] >= 600)) && up+='results '
  ((F[msg_top] >= 200 && F[msg_bottom] >= 200 && F[msg_left] >= 270)) && up+='message '
  up=${up% }
}
is_up() { screens_up; [ "$up" = "$*" ]; }
# expect SCREEN...: waits until exactly these screens are recognised on the display, then keeps a shot.
expect() {
  local i
  for ((i = 0; i < 100; i++)); do
    is_up "$@" && { shot; return 0; }
    sleep 0.1
  done
  fail "expected [$*] on the display, found [$up]"
}

# The title's rolling-ball strip: where the ball is along the heading, from its golden shading (the
# heading's own letters are pure yellow on blue, so red and green stay equal there). Prints the
# 50-pixel segment of the band that holds most of the ball, or -1 when no ball is drawn.
ball_segment() {
  local boxes=() i vals best=-1 most=9
  for ((i = 0; i < 12; i++)); do boxes+=($((100 + 50 * i)) 115 $((150 + 50 * i)) 150 200 165 30 12); done
  read -r -a vals < <(count "${boxes[@]}")
  for i in "${!vals[@]}"; do ((vals[i] > most)) && { most=${vals[i]}; best=$i; }; done
  echo "$best"
}
strip_rolling() {
  local a b
  a=$(ball_segment); sleep 0.3; b=$(ball_segment)
  [ "$a" -ge 0 ] && [ "$b" -ge 0 ] && [ "$a" != "$b" ]
}
# The strip held: no ball on the heading for a second and a half, past the start delay of the strip.
strip_held() {
  local i
  for ((i = 0; i < 6; i++)); do
    [ "$(ball_segment)" = -1 ] || return 1
    sleep 0.25
  done
}

# The strip beneath other screens, unseen: it would wake the program's main thread some 130 to 200
# times a second (a frame every 5 ms), where a still screen wakes it about 13 times (the results
# screen's 80 ms timer runs all the time).
strip_quiet() {
  local f=/proc/$app_pid/task/$app_pid/status a b
  [ -r "$f" ] || return 0
  a=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$f")
  sleep 1
  b=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$f")
  wakeups=$((b - a))
  ((wakeups < 60))
}
check_strip_quiet() {
  strip_quiet || fail "the program wakes $wakeups times a second on a still screen: the title's strip runs beneath"
}

# The stage links of the work plan: lime "выполнить" while open, fuchsia "готово" once done.
LINK_TOPS=(228 292 324 356 388)
# links_are STATES: one letter per stage, o (open, lime) or d (done, fuchsia).
links_are() {
  local boxes=() i vals states=$1
  for i in 0 1 2 3 4; do
    boxes+=(632 ${LINK_TOPS[i]} 713 $((LINK_TOPS[i] + 16)) 0 255 0 80)
    boxes+=(632 ${LINK_TOPS[i]} 713 $((LINK_TOPS[i] + 16)) 255 0 255 80)
  done
  read -r -a vals < <(count "${boxes[@]}")
  for i in 0 1 2 3 4; do
    case ${states:i:1} in
      o) ((vals[2 * i] >= 20 && vals[2 * i + 1] == 0)) || return 1 ;;
      d) ((vals[2 * i] == 0 && vals[2 * i + 1] >= 20)) || return 1 ;;
    esac
  done
}

# The calculator: a window of its own with a caption bar, placed by the program, not centred.
calc_x='' calc_y='' calc_win=''
calc_up() {
  local WINDOW X Y WIDTH HEIGHT SCREEN box
  eval "$(xdotool getactivewindow getwindowgeometry --shell 2>/dev/null)" || return 1
  [ "${WIDTH:-0}" = 194 ] && [ "${HEIGHT:-0}" = 219 ] || return 1
  # Its display field, light blue, 156x17 at 17,33 of its client area, lies above the screen that
  # opened it; where it shows tells where the window is.
  box=$("$probe" box 0 0 $W $H 220 230 248 1 2>/dev/null) || return 1
  read -r X Y WIDTH HEIGHT <<<"$box"
  ((WIDTH - X == 156 && HEIGHT - Y == 17)) || return 1
  calc_x=$((X - 17)) calc_y=$((Y - 33)) calc_win=$WINDOW
}
calc_gone() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getactivewindow getwindowgeometry --shell 2>/dev/null)" || return 1
  [ "${WIDTH:-0}" = 800 ] && [ "${HEIGHT:-0}" = 600 ] && ! "$probe" has 0 0 $W $H 220 230 248 1 2>/dev/null
}
# open_calculator X Y: clicks the screen's "вызов калькулятора" and checks the calculator comes up
# above it, in the same place every time.
first_calc=''
open_calculator() {
  click "$1" "$2"
  until_true "the calculator above the screen" 10 calc_up
  if [ -z "$first_calc" ]; then
    first_calc="$calc_x,$calc_y"
    # The program places the window, its caption bar included, at 232, 116 of the screen that opens it.
    local ext left right top bottom
    ext=$(xprop -id "$calc_win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"$ext"
    [ -n "${top:-}" ] || fail "the window manager gives the calculator no frame"
    [ "$((calc_x - left - OX)),$((calc_y - top - OY))" = 232,116 ] ||
      fail "the calculator's window at $((calc_x - left - OX)),$((calc_y - top - OY)) of the screen, not at 232,116"
    # Its caption is empty, also as the window manager reads it, and it carries the icon.
    check_window ""
    check_dialog "$(active_id)" "the calculator"
    # Its caption bar has only a close button: the window manager allows it no minimising or maximising.
    local actions
    actions=$(xprop -id "$calc_win" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    [[ "$actions" == *_NET_WM_ACTION_CLOSE* && "$actions" != *MINIMIZE* && "$actions" != *MAXIMIZE* ]] ||
      fail "the calculator's caption offers more than closing: $actions"
  else
    [ "$calc_x,$calc_y" = "$first_calc" ] || fail "calculator at $calc_x,$calc_y, first opened at $first_calc"
  fi
  shot
}
# close_calculator button|keys: by the close button of its caption bar, or by Alt+F4 of the window
# manager.
close_calculator() {
  if [ "$1" = button ] && command -v xprop >/dev/null; then
    local ext
    ext=$(xprop -id "$calc_win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    local left right top bottom
    IFS=, read -r left right top bottom <<<"$ext"
    if [ -n "${top:-}" ] && [ "$top" -gt 4 ]; then
      # The close button ends the caption bar at the right.
      xdotool mousemove $((calc_x + 194 + right - top / 2 - 1)) $((calc_y - top / 2 - 1)) click 1
    else
      xdotool key --window "$calc_win" alt+F4
    fi
  else
    xdotool key alt+F4
  fi
  until_true "the calculator closed" 10 calc_gone
  check_one_window
}

# The bench: the landing marks on the sheet (black dots of 8 pixels each) and the ball at rest on the
# raised chute.
marks() { count 540 505 620 508 0 0 0 40; }
ball_on_chute() { [ "$(count 175 86 200 110 255 255 0 30)" -ge 100 ]; }
marks_are() { [ "$(marks)" -ge $((8 * $1)) ]; }

# The results table: rows of text in the name and value columns, 18 pixels apart from y = 195.
results_rows() {
  local boxes=() i vals rows=0
  for ((i = 0; i < 16; i++)); do
    boxes+=(95 $((199 + 18 * i)) 330 $((209 + 18 * i)) 255 255 0 60)
    boxes+=(348 $((199 + 18 * i)) 420 $((209 + 18 * i)) 255 255 0 60)
  done
  read -r -a vals < <(count "${boxes[@]}")
  for ((i = 0; i < 16; i++)); do
    if ((vals[2 * i] >= 30 && vals[2 * i + 1] >= 30)); then
      ((rows == i)) && rows=$((i + 1))
    elif ((vals[2 * i] > 0 || vals[2 * i + 1] > 0)); then
      rows=-1
    fi
  done
  echo "$rows"
}
# has_comma X Y: the number drawn at (X, Y) in the table (a cell of row height 18) has a comma: its
# separator reaches below the digits, as a full stop would not.
has_comma() {
  local x=$1 y=$2 boxes=() i vals digit_bottom=-1 text_bottom=-1
  for ((i = 0; i < 20; i++)); do
    boxes+=($x $((y + i)) $((x + 6)) $((y + i + 1)) 255 255 0 160)   # the left side of the first digit
    boxes+=($x $((y + i)) $((x + 60)) $((y + i + 1)) 255 255 0 160)  # the whole number
  done
  read -r -a vals < <(count "${boxes[@]}")
  for ((i = 0; i < 20; i++)); do
    ((vals[2 * i] > 0)) && digit_bottom=$i
    ((vals[2 * i + 1] > 0)) && text_bottom=$i
  done
  ((digit_bottom > 0 && text_bottom >= digit_bottom + 2))
}

# The pupil's name window (reports on): up and active before stage 1; the name and the class typed
# over what it offers, Tab between them, Enter goes on. Latin letters: xdotool types a letter the
# keyboard map lacks by remapping a key on the fly, which a busy machine can lose; the Cyrillic name
# is typed in the offscreen tests (tst_reportwriter).
name_window_up() {
  eval "$(xdotool getactivewindow getwindowgeometry --shell 2>/dev/null)" || return 1
  [ "${WIDTH:-0}" = 320 ] && [ "${HEIGHT:-0}" = 262 ]
}
enter_pupil() {
  begin 'the pupil name'
  until_true "the name window before stage 1" 10 name_window_up
  check_window "$TITLE"
  xdotool key --delay 60 ctrl+a
  type_text "Ivanov Ivan"
  xdotool key --delay 60 Tab ctrl+a
  type_text "9B"
  xdotool key --delay 60 Return
}

# One run of the five stages from the work plan, ending on the results screen.
# run_stages full|quick: the full run also opens the calculator on every computing screen.
run_stages() {
  local mode=$1 n
  begin 'stage 1: the bench'
  click 660 236
  enter_pupil
  expect bench1
  # Grab the chute (its top at 476) and drag it up by 392 pixels, 196 mm at 2 pixels a millimetre.
  begin 'stage 1: chute at 196 mm'
  xdotool mousemove $((160 + OX)) $((500 + OY)) mousedown 1
  for y in 460 400 300 200 120 108; do sleep 0.03; xdotool mousemove $((160 + OX)) $((y + OY)); done
  sleep 0.05; xdotool mouseup 1
  until_true "the ball on the raised chute" 5 ball_on_chute
  [ "$(count 175 479 200 503 255 255 0 30)" -lt 20 ] || fail "the ball is still at the foot of the ruler"
  click 640 325
  if [ "$mode" = full ]; then
    # Delete as X11 sends it deletes in the entry field: "0,29", the caret back by one, Delete: "0,2".
    local full fewer
    type_text "0.29"
    sleep 0.2
    full=$(count 618 317 663 334 0 0 0 100)
    xdotool key Left Delete
    sleep 0.3
    fewer=$(count 618 317 663 334 0 0 0 100)
    ((fewer > 20 && fewer < full)) || fail "Delete did not delete in the entry field ($full dark pixels, then $fewer)"
  else
    type_text "0.2"
  fi
  shot
  if [ "$mode" = full ]; then
    begin 'stage 1: calculator'
    open_calculator 512 256
    is_up bench1 || fail "the bench is not beneath the calculator: [$up]"
    # The lab window minimised beneath the calculator, as a taskbar does: the window manager hides the
    # calculator with it, and the program brings both back, the calculator on top and still modal.
    begin 'stage 1: lab window minimised'
    xdotool windowminimize "$lab_win"
    sleep 0.5
    until_true "the calculator back after minimising" 10 calc_up
    is_up bench1 || fail "the bench is not beneath the calculator: [$up]"
    check_strip_quiet
    shot
    close_calculator button
    expect bench1
    # The window manager's window switcher does not bring the title above the bench.
    begin 'stage 1: Alt+Tab'
    xdotool key alt+Tab
    sleep 0.5
    expect bench1
    check_strip_quiet
  fi
  click 737 546
  begin 'work plan after stage 1'
  expect plan
  until_true "stage 1 done, the others open" 5 links_are doooo

  begin 'stage 2: ten launches'
  click 660 300
  expect bench2
  for n in $(seq 10); do
    click 640 76
    until_true "the landing mark of launch $n" 15 marks_are $n
    ((n < 10)) && until_true "the ball back on the chute after launch $n" 15 ball_on_chute
  done
  shot
  # An eleventh launch is not made.
  click 640 76; sleep 1
  [ "$(marks)" -eq 80 ] || fail "$(($(marks) / 8)) landing marks after ten launches"
  click 640 325
  type_text "0.209"
  click 737 546
  begin 'work plan after stage 2'
  expect plan
  until_true "stages 1 and 2 done" 5 links_are ddooo

  begin 'stage 3: the initial speed'
  click 660 332
  expect speed
  click 480 250
  type_text "1.02"
  if [ "$mode" = full ]; then
    begin 'stage 3: calculator'
    open_calculator 480 289
    close_calculator keys
    expect speed
  fi
  click 737 546
  begin 'work plan after stage 3'
  expect plan
  until_true "stages 1 to 3 done" 5 links_are dddoo

  begin 'stage 4: ten coordinates'
  click 660 364
  expect trajectory
  click 175 405
  for v in 0 0.05 0.1 0.15 0.2 0 0.012 0.049 0.11 0.196; do type_text "$v"; xdotool key Tab; done
  shot
  if [ "$mode" = full ]; then
    begin 'stage 4: calculator'
    open_calculator 190 493
    close_calculator keys
    expect trajectory
  fi
  click 737 546
  begin 'work plan after stage 4'
  expect plan
  until_true "stages 1 to 4 done" 5 links_are ddddo

  begin 'stage 5: the control questions'
  click 660 396
  expect questions
  click 737 546
  begin 'the results'
  if [ -n "${report_fails:-}" ]; then
    # The report cannot be saved: the message window comes up over the results (and hides the
    # table's frame), once.
    expect message
    [ "$(count $((ML - OX + 8)) $((MT - OY + 136)) $((ML - OX + 200)) $((MT - OY + 200)) 0 255 255 40)" -ge 100 ] ||
      fail "no message text"
    xdotool mousemove $((ML + 105)) $((MT + 259)) click 1
    begin 'the results after the report message'
  fi
  expect results
  local rows
  for _ in $(seq 50); do rows=$(results_rows); [ "$rows" = 14 ] && break; sleep 0.1; done
  [ "$rows" = 14 ] || fail "the results table shows $rows rows, not fourteen"
  # The fall time typed as 0.2 is recorded as 0,2; the program's own numbers use the comma as well.
  has_comma 580 213 || fail "the fall time typed with a full stop did not arrive with a comma"
  has_comma 350 213 || fail "the true fall time is not written with a comma"
  shot
  check_strip_quiet
}

# Goals and equipment, back and forth: the lab window sampled every 10 ms shows wholly one of the two
# every time, never another screen, a black frame or a step of a cross-fade. Starts and ends on the
# equipment screen.
sampled=''
sample_changes() {
  local frames a b other changes
  sampled=1
  begin 'goals and equipment sampled every 10 ms'
  "$probe" grab $OX $OY 800 600 "$run_dir/equipment.png" || fail "no picture of the equipment screen"
  click 737 35
  expect goals
  "$probe" grab $OX $OY 800 600 "$run_dir/goals.png" || fail "no picture of the goals screen"
  rm -f "$run_dir/stop-sampling" "$run_dir/stop-sampling.started"
  "$probe" frames "$run_dir/stop-sampling" $OX $OY 800 600 "$run_dir/goals.png" "$run_dir/equipment.png" \
    "$shots/mixed-frame.png" >"$run_dir/frames" &
  local sampler=$!
  until_true "the sampler started" 10 test -e "$run_dir/stop-sampling.started"
  for _ in 1 2 3 4 5; do
    click 737 546
    until_true "the equipment screen while sampling" 10 is_up equipment
    click 737 35
    until_true "the goals screen while sampling" 10 is_up goals
  done
  click 737 546
  until_true "the equipment screen while sampling" 10 is_up equipment
  sleep 0.2
  touch "$run_dir/stop-sampling"
  wait "$sampler"
  frames=$(cat "$run_dir/frames")
  read -r a b other changes <<<"$(sed 's/[a-z]*=//g' <<<"$frames")"
  ((other == 0)) || fail "a screen change showed neither screen wholly ($frames); the first such sample: mixed-frame.png"
  ((changes == 11 && a > 0 && b > 0)) || fail "the samples saw $changes of 11 changes ($frames)"
  echo "e2e: 11 screen changes sampled every 10 ms on $wm: $frames"
  expect equipment
}

walk_to_plan() {
  begin 'goals'
  click 737 546
  expect goals
  check_strip_quiet
  begin 'equipment'
  click 737 546
  expect equipment
  [ -z "$sampled" ] && sample_changes
  begin 'report layout'
  click 737 546
  expect report
  begin 'work plan'
  click 737 546
  expect plan
  until_true "every stage open, lime 'выполнить'" 5 links_are ooooo
}

export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
echo "e2e: display $DISPLAY, program $program"
start_program() {
  "$program" "$@" >"$shots/program.log" 2>&1 &
  app_pid=$!
}
# wait_exit DESCRIPTION: the program ends by itself, with exit code 0.
wait_exit() {
  local code
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after $1"
  wait "$app_pid"
  code=$?
  app_pid=''
  [ "$code" -eq 0 ] || fail "exit code $code after $1"
}

# Esc on the title screen, the active window, ends the program.
start_program
begin 'title, Esc'
expect title
xdotool key Escape
wait_exit 'Esc on the title'

# Reports switched on in the user's settings file: every complete run leaves its PDF and CSV.
reports="$run_dir/reports"
mkdir -p "$run_dir/config/lab2" "$reports"
printf '[Reports]\nFolder=%s\n' "$reports" >"$run_dir/config/lab2/lab2.conf"
export XDG_CONFIG_HOME="$run_dir/config" XDG_CONFIG_DIRS="$run_dir/no-system-config"
# report_pairs N: the folder holds N PDF and N CSV files and nothing else.
report_pairs() {
  [ "$(find "$reports" -mindepth 1 | wc -l)" -eq $((2 * $1)) ] &&
    [ "$(find "$reports" -name '*.pdf' | wc -l)" -eq "$1" ] && [ "$(find "$reports" -name '*.csv' | wc -l)" -eq "$1" ]
}

# The window manager sees the program under X11 even in a Wayland session (WAYLAND_DISPLAY set; no
# Wayland server is there), and the program says nothing about Wayland.
WAYLAND_DISPLAY=wayland-lab2-none XDG_SESSION_TYPE=wayland start_program
begin 'title'
expect title
check_window "$TITLE"
check_one_window
# Taskbars show the program as one entry named as the program: its window group leader (Qt's hidden
# client leader) carries the program's name and the lab window's WM_CLASS, which the desktop file matches.
leader=$(xprop -id "$lab_win" WM_CLIENT_LEADER 2>/dev/null | grep -o '0x[0-9a-f]*')
[ -n "$leader" ] || fail "the lab window names no group leader"
names_are "$leader" "$TITLE" || fail "the group leader is not named \"$TITLE\""
for w in "$lab_win" "$leader"; do
  [ "$(xprop -id "$w" -notype WM_CLASS 2>&1)" = 'WM_CLASS = "lab2", "lab2"' ] ||
    fail "window $w: $(xprop -id "$w" WM_CLASS 2>&1), not lab2 as the desktop file lab2.desktop"
done
grep -qi wayland "$shots/program.log" && fail "the program speaks of Wayland on X11: $(cat "$shots/program.log")"
until_true "the ball rolling along the heading" 10 strip_rolling
# The hand over "далее" (made the first time the pointer comes over it), the arrow beside it.
cursor_is_hand() { case "$("$probe" cursor)" in pointer | hand1 | hand2 | pointing_hand) return 0 ;; esac; return 1; }
cursor_is_not_hand() { ! cursor_is_hand; }
xdotool mousemove $((737 + OX)) $((547 + OY))
for _ in $(seq 50); do cursor_is_hand && break; sleep 0.1; done
# Without a cursor theme X shows its built-in cursors, which carry no name the probe could read.
cursor_is_hand || [ -n "$("$probe" cursor)" ] ||
  fail "the cursor over \"далее\" has no name: no cursor theme is installed (tools/install-deps.sh test installs dmz-cursor-theme)"
until_true "the hand over \"далее\"" 1 cursor_is_hand
xdotool mousemove $((400 + OX)) $((300 + OY))
until_true "the arrow beside \"далее\"" 5 cursor_is_not_hand

# A second start brings the running copy to the front and ends at once, opening no window.
begin 'second start'
xmessage -geometry ${W}x${H}+0+0 -name cover 'cover' >/dev/null 2>&1 &
cover_pid=$!
covered() { ! is_up title; }
until_true "a window over the title" 10 covered
clients=$(xprop -root _NET_CLIENT_LIST)
t0=$(date +%s%N)
"$program" >"$shots/second.log" 2>&1
code=$?
ms=$((($(date +%s%N) - t0) / 1000000))
[ "$code" -eq 0 ] || fail "the second start ended with $code: $(cat "$shots/second.log")"
((ms < 3000)) || fail "the second start took $ms ms"
expect title
[ "$(xprop -root _NET_CLIENT_LIST)" = "$clients" ] || fail "the second start changed the window list"
check_window "$TITLE"
kill "$cover_pid" 2>/dev/null; wait "$cover_pid" 2>/dev/null
echo "e2e: the second start ended in $ms ms, the first copy in front"

walk_to_plan

begin 'refused stage link'
click 660 332
# The message window lies wholly above the work plan, which shows round it; it is a dialog of the lab
# window.
expect plan message
check_window "$TITLE"
msg_win=$(active_id)
check_dialog "$msg_win" "the message window"
[ "$(count $((ML - OX + 8)) $((MT - OY + 136)) $((ML - OX + 200)) $((MT - OY + 200)) 0 255 255 40)" -ge 100 ] ||
  fail "no message text"
# Modal, and on top however the pupil clicks beside it: the work plan takes no clicks while the message
# is up, and the message stays the program's topmost window.
for spot in '660 236' '100 100' '700 560' '660 300' '60 420' '760 300'; do
  click $spot
  sleep 0.3
  on_top "$msg_win" || fail "after a click at $spot beside it the message is not on top: $(program_clients | tr '\n' ' ')"
done
is_up plan message || fail "a click beside the message window reached the work plan: [$up]"
begin 'message closed by Enter'
xdotool key Return
expect plan
check_one_window
until_true "every stage still open" 5 links_are ooooo
check_strip_quiet

run_stages full
begin 'the first run report'
until_true "a PDF and a CSV of the run in the reports folder" 20 report_pairs 1
ls "$reports" | grep -q '_9B_Ivanov-Ivan\.csv$' || fail "the report is not named by the pupil: $(ls "$reports")"
is_up results || fail "the results screen changed while the report was written: [$up]"

begin 'заново'
click 737 35
expect title
strip_held || fail "the title's ball rolls after 'заново'"
check_strip_quiet

walk_to_plan
run_stages quick
begin 'the second run report'
until_true "a second pair of files for the second run" 20 report_pairs 2

# No internal name reaches the window manager: the lab window, the message window and the pupil's name
# window are named as the program, the calculator's caption is empty, and there is no other window.
begin 'window names'
named=0
for win in $(xdotool search --pid "$app_pid" 2>/dev/null); do
  net=$(xprop -id "$win" -notype _NET_WM_NAME 2>/dev/null)
  case $net in
    "_NET_WM_NAME = \"$TITLE\"") named=$((named + 1)) ;;
    '_NET_WM_NAME = ') ;;
    *) fail "window $win is named: $net" ;;
  esac
done
((named == 3)) || fail "$named windows are named \"$TITLE\", not the lab window, the message and the name window"

begin 'the corner square'
click 24 24
wait_exit 'the corner square'

# A whole run by the keyboard alone: Tab and Shift+Tab through the buttons, links and entry fields,
# Enter and Space to press, the arrows and Page Up to place the chute, Esc to close.
keys() { xdotool key --delay 60 "$@"; }
# return_brings_plan: Enter, then up to 3 s for the plan; false while the bench stays up.
return_brings_plan() {
  local i
  keys Return
  for ((i = 0; i < 30; i++)); do is_up plan && return 0; sleep 0.1; done
  return 1
}
# tabs N: N presses of Tab.
tabs() { local i a=(); for ((i = 0; i < $1; i++)); do a+=(Tab); done; keys "${a[@]}"; }
# The focus frame round the title's "далее" (99x22 at 688,536, the frame 2 px outside it): yellow.
dalee_frame() { count 686 534 789 536 255 255 0 10; }
start_program
begin 'keyboard: title'
expect title
[ "$(dalee_frame)" -lt 20 ] || fail "a focus frame on the title before any key"
tabs 2
until_true "the focus frame round 'далее' after Tab" 5 test "$(dalee_frame)" -ge 180
keys Return
begin 'keyboard: goals'
expect goals
tabs 2; keys space
begin 'keyboard: equipment'
expect equipment
tabs 2; keys Return
begin 'keyboard: report layout'
expect report
tabs 2; keys Return
begin 'keyboard: work plan'
expect plan
until_true "every stage open" 5 links_are ooooo
# The link of stage 2 is refused; the message window closes with Esc.
tabs 3; keys Return
begin 'keyboard: refused stage'
expect plan message
keys Escape
expect plan
begin 'keyboard: stage 1'
keys shift+Tab Return
enter_pupil
expect bench1
# Tab goes in reading order: from the entry field past "далее" round to the chute; 19 Page Up and 6 Up
# raise it by 392 px, to 196 mm; then on past the calculator link back to the entry field.
tabs 2
for _ in $(seq 19); do keys Prior; done
for _ in $(seq 6); do keys Up; done
until_true "the ball on the chute raised by the keys" 5 ball_on_chute
tabs 2
type_text "0.2"
tabs 1; keys Return
begin 'keyboard: plan after stage 1'
expect plan
until_true "stage 1 done" 5 links_are doooo
tabs 3; keys Return
begin 'keyboard: ten launches'
expect bench2
for n in $(seq 10); do
  # Each launch gives the focus to the entry field; Tab goes on past "далее" round to "ПУСК", Space
  # presses it.
  tabs 2; keys space
  until_true "the landing mark of launch $n by the keyboard" 15 marks_are $n
  ((n < 10)) && until_true "the ball back on the chute after launch $n" 15 ball_on_chute
done
type_text "0.209"
tabs 1
begin 'keyboard: plan after stage 2'
# The tenth ball still bounces into the box after its mark is down, and "далее" is ignored until it
# rests: as a pupil would, press it again until the plan comes (an ignored press changes nothing).
for try in 1 2 3 4 5 6; do return_brings_plan && break; done
expect plan
until_true "stages 1 and 2 done" 5 links_are ddooo
tabs 4; keys Return
begin 'keyboard: speed'
expect speed
type_text "1.02"
begin 'keyboard: calculator'
tabs 1; keys Return
until_true "the calculator above the speed screen" 10 calc_up
keys Escape
until_true "the calculator closed by Esc" 10 calc_gone
expect speed
tabs 1; keys Return
begin 'keyboard: plan after stage 3'
expect plan
until_true "stages 1 to 3 done" 5 links_are dddoo
tabs 5; keys Return
begin 'keyboard: trajectory'
expect trajectory
for v in 0 0.05 0.1 0.15 0.2 0 0.012 0.049 0.11 0.196; do type_text "$v"; keys Tab; done
tabs 1; keys Return
begin 'keyboard: plan after stage 4'
expect plan
until_true "stages 1 to 4 done" 5 links_are ddddo
tabs 6; keys Return
begin 'keyboard: questions'
expect questions
tabs 1; keys Return
begin 'keyboard: results'
expect results
for _ in $(seq 50); do rows=$(results_rows); [ "$rows" = 14 ] && break; sleep 0.1; done
[ "$rows" = 14 ] || fail "the keyboard's run shows $rows rows, not fourteen"
tabs 1; keys Return
begin 'keyboard: заново, then Esc'
expect title
keys Escape
wait_exit 'Esc on the title after the keyboard run'

# A reports folder that is not there: the pupil hears of it once and the run goes on.
"$program" --results-dir "$run_dir/missing" >"$shots/program.log" 2>&1 &
app_pid=$!
begin 'title, reports folder missing'
expect title
walk_to_plan
report_fails=1 run_stages quick
sleep 1
is_up results || fail "the report message came back, or the results screen went: [$up]"
[ ! -e "$run_dir/missing" ] || fail "the missing reports folder was created"
click 24 24
wait_exit 'the corner square'
# Placement on a large desktop: the screens centred, the calculator beside the screen that opens it.
stop_display
start_display 1920 1080
start_program
begin '1920x1080: title'
expect title
check_one_window
# window_at X Y WIDTH HEIGHT: the active window's place and size on the display, in its pixels.
window_at() {
  local WINDOW='' X='' Y='' WIDTH='' HEIGHT='' SCREEN=
  eval "$(xdotool getactivewindow getwindowgeometry --shell 2>/dev/null)" || return 1
  at="$X,$Y ${WIDTH}x$HEIGHT"
  [ "$at" = "$1,$2 $3x$4" ]
}
until_true "the title centred on 1920x1080" 5 window_at 560 240 800 600
walk_to_plan
begin '1920x1080: the calculator beside the bench'
click 660 236
enter_pupil
expect bench1
first_calc=''
open_calculator 512 256
close_calculator keys
expect bench1
kill "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=''

# At 200 % scaling a 1920x1080 display is a desktop of 960x540: the title's top-left corner stays on it,
# so "выход" is in reach, and Esc on it ends the program. (The screen's own factor: QT_SCALE_FACTOR=2 is
# lowered to what fits, as test_startup_xvfb checks.)
begin '200 %: title'
QT_SCREEN_SCALE_FACTORS=2 start_program
until_true "the title at the top of a 960x540 desktop" 10 window_at 160 0 1600 1200
exit_blue() { [ "$("$probe" count $((160 + 2 * 688)) 48 $((160 + 2 * 787)) 92 0 0 170 40)" -ge 200 ]; }
until_true "the title's \"выход\" on the display" 5 exit_blue
shot
xdotool key Escape
wait_exit 'Esc on the title at 200 %'

# lab2 --scale fit: the largest factor at which a full screen fits, 1.8 on 1920x1080.
begin '--scale fit'
start_program --scale fit
# The desktop is 1066 logical pixels wide at 1.8: the title at 133 of them, 239 of the display's.
until_true "the title 1.8 times larger" 10 window_at 239 0 1440 1080
exit_blue() { [ "$("$probe" count $((240 + 1238)) 43 $((240 + 1417)) 83 0 0 170 40)" -ge 200 ]; }
until_true "the title's \"выход\" at 1.8" 5 exit_blue
xdotool key Escape
wait_exit 'Esc on the title at --scale fit'
begin '--scale with a bad value'
"$program" --scale big >"$shots/bad-scale.log" 2>&1
code=$?
[ "$code" -eq 2 ] && grep -q -- '--scale' "$shots/bad-scale.log" ||
  fail "--scale big gave exit code $code and said: $(cat "$shots/bad-scale.log")"

echo "PASS: end-to-end walk-through in $((SECONDS - t_start)) s, $step steps"
rm -rf "$shots"
exit 0
