#!/usr/bin/env bash
# End to end on a real window system: the program under Xvfb with the openbox window manager, walked
# through a whole run by real mouse and keyboard events (xdotool) under the Russian regional settings.
# Every step is checked on a screenshot; the screenshots of a failing run are kept.
#   test_e2e_xvfb.sh PATH/TO/lab2 BUILD_DIR
set -u
program=$(readlink -f "$1")
build=$(readlink -f "${2:-.}")
probe="$build/tools/tool_xprobe"
shots="$build/e2e-shots"
rm -rf "$shots"; mkdir -p "$shots"

for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
[ -x "$probe" ] || { echo "FAIL: $probe missing"; exit 1; }

W=1024 H=768
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 ${W}x${H}x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
"$program" >"$shots/program.log" 2>&1 &
app_pid=$!

step=0
cleanup() {
  kill "$app_pid" "$wm_pid" "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  "$probe" save "$shots/failed-at-step-$step.png" 2>/dev/null
  echo "FAIL at step $step: $*"
  echo "screenshots kept in $shots"
  exit 1
}

# Client coordinates of the centred 800x600 screens.
OX=$(((W - 800) / 2)) OY=$(((H - 600) / 2))

# has L T R B R G B [TOL]: the box (client coordinates) holds a pixel of that colour.
has() { "$probe" has $(($1 + OX)) $(($2 + OY)) $(($3 + OX)) $(($4 + OY)) "$5" "$6" "$7" "${8:-24}" 2>/dev/null; }
# wait_for DESCRIPTION CHECK...: polls the check for up to 15 s.
wait_for() {
  local what=$1; shift
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
shot() { step=$((step + 1)); "$probe" save "$shots/$(printf %02d $step)-$1.png" 2>/dev/null; }
click() { xdotool mousemove $(($1 + OX)) $(($2 + OY)) click 1; sleep 0.25; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }

# What tells the screens apart (client coordinates).
is_title()    { has 450 445 700 470 255 255 0 && ! has 100 445 300 470 0 255 255 40; }
is_goals()    { has 100 445 300 470 0 255 255 40; }
is_equipment(){ has 600 360 700 400 200 205 215 40; }
is_report()   { has 220 172 420 190 255 255 0 60; }
is_plan()     { has 640 223 710 226 255 255 0 10; }
is_bench()    { has 480 243 560 246 255 255 0 10 && has 300 400 400 420 0 0 128 4; }
is_speed()    { has 440 274 520 277 255 255 0 10 && has 300 400 400 420 0 0 128 4; }
is_graph()    { has 200 49 400 52 255 255 255 10; }
is_questions(){ has 220 30 420 60 255 255 0 60 && has 300 450 600 520 0 0 128 4; }
is_results()  { has 300 169 500 172 255 255 0 10 && has 300 488 500 491 255 255 0 10; }
# The message window: 210x281, centred on the display, yellow border, aqua text.
is_message()  { "$probe" has $((W / 2 - 105)) $((H / 2 - 141)) $((W / 2 + 105)) $((H / 2 - 139)) 255 255 0 10 &&
                "$probe" has $((W / 2 - 100)) $((H / 2)) $((W / 2 + 100)) $((H / 2 + 60)) 0 255 255 40; }
no_message()  { ! is_message; }
# The calculator at desktop 232,116 (its caption bar above the client): the light-blue display field.
is_calc()     { "$probe" has 260 140 400 200 220 230 248 6; }
no_calc()     { ! is_calc; }
message_ok()  { xdotool mousemove $((W / 2 - 105 + 105)) $((H / 2 - 140 + 259)) click 1; sleep 0.3; }

walk_to_plan() {
  wait_for "title screen up" is_title; shot title
  click 737 546; wait_for "goals screen" is_goals; shot goals
  click 737 546; wait_for "equipment screen" is_equipment; shot equipment
  click 737 546; wait_for "report layout" is_report; shot report
  click 737 546; wait_for "work plan" is_plan; shot plan
}

do_all_stages() {
  # Stage 1: drag the chute from its rest (top 476) up by 392 pixels to 196 mm.
  click 660 236; wait_for "bench, stage 1" is_bench; shot bench-stage1
  xdotool mousemove $((160 + OX)) $((500 + OY)) mousedown 1
  for y in 450 350 250 150 108; do xdotool mousemove $((160 + OX)) $((y + OY)); sleep 0.05; done
  xdotool mouseup 1; sleep 0.2
  click 640 325; type_text "0.2"
  click 512 256; wait_for "calculator above the bench" is_calc; shot calculator
  xdotool key alt+F4; wait_for "calculator closed" no_calc
  shot bench-stage1-done
  click 737 546; wait_for "work plan after stage 1" is_plan
  # Stage 2: ten launches, then the mean range.
  click 660 300; wait_for "bench, stage 2" is_bench
  for _ in $(seq 10); do click 640 76; sleep 1.3; done
  sleep 1; shot bench-ten-launches
  click 640 325; type_text "0.209"
  click 737 546; wait_for "work plan after stage 2" is_plan
  # Stage 3.
  click 660 332; wait_for "speed screen" is_speed; shot speed
  click 480 250; type_text "1.02"
  click 737 546; wait_for "work plan after stage 3" is_plan
  # Stage 4: ten coordinates, along the x row then the y row.
  click 660 364; wait_for "trajectory screen" is_graph; shot trajectory
  click 175 405
  for v in 0 0.05 0.1 0.15 0.2 0 0.012 0.049 0.11 0.196; do type_text "$v"; xdotool key Tab; done
  shot trajectory-filled
  click 737 546; wait_for "work plan after stage 4" is_plan
  # Stage 5: the questions, then the results.
  click 660 396; wait_for "control questions" is_questions; shot questions
  click 737 546; wait_for "results screen" is_results
}

results_rows() {
  # Fourteen rows of text in the first column, the fifteenth empty.
  local i
  for i in $(seq 0 13); do
    has 95 $((197 + 18 * i)) 330 $((209 + 18 * i)) 255 255 0 60 || return 1
  done
  ! has 95 $((197 + 18 * 14)) 330 $((209 + 18 * 14)) 255 255 0 60
}

walk_to_plan
# A refused stage link: stage 3 before stage 2; the message comes above the always-on-top plan.
click 660 332; wait_for "message window" is_message; shot refused-message
message_ok; wait_for "message closed" no_message
is_plan || fail "plan after the message"

do_all_stages
wait_for "fourteen result rows" results_rows; shot results
# "заново" back to the title.
click 737 35; wait_for "title after заново" is_title; shot title-again
# Forward again: the report layout resets the run; every link shows lime "выполнить".
walk_to_plan
has 630 229 700 243 0 255 0 10 || fail "links not reset to lime"
has 630 229 700 243 255 0 255 10 && fail "a link still fuchsia after the reset"
do_all_stages
wait_for "fourteen result rows, second run" results_rows
# The invisible corner square ends the program.
click 24 24
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "program still running after the corner square"
wait "$app_pid"; code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "PASS: end-to-end walk-through, $step screenshots"
rm -rf "$shots"
exit 0
