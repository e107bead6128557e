#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A blind pupil's whole run, heard through Orca, the screen reader of Debian's desktops: the program and
# Orca (speaking Russian through speech-dispatcher and espeak-ng into a silent audio driver) under Xvfb
# and openbox, on a D-Bus session, home and runtime folder of their own. The run is walked by keyboard
# alone (xdotool); after each step of the table below Orca's debug file must show the step's phrase
# among the "SPEECH OUTPUT" lines written since the step began. Orca's logs of a failing run stay in
# BUILD_DIR/orca-logs.
#   test_orca_xvfb.sh PATH/TO/lab2 BUILD_DIR
set -u
here=$(dirname "$(readlink -f "$0")")

# ---------------------------------------------------------------- inside the D-Bus session
if [ "${LAB2_ORCA_WALK:-}" = 1 ]; then
  program=$1 logs=$2
  speech="$logs/orca-debug.txt"
  fail() {
    echo "FAIL: $1"
    echo "--- what Orca said since the step began:"
    tail -n +"$mark" "$speech" 2>/dev/null | grep -a 'SPEECH OUTPUT' | tail -n 25
    exit 1
  }
  # heard PHRASE SECONDS: Orca says a line holding PHRASE, since the step's mark, within the time.
  heard() {
    local end=$((SECONDS + $2))
    while ((SECONDS < end)); do
      tail -n +"$mark" "$speech" 2>/dev/null | grep -a 'SPEECH OUTPUT' | grep -aqF -- "$1" && return 0
      kill -0 "$app" 2>/dev/null || fail "the program (or Orca) has ended"
      sleep 0.2
    done
    return 1
  }
  # settled: Orca has caught up with the keys, its debug file still for 0.3 s (at most 10 s). A key that
  # outruns Orca is not lost, but the focus it moves is not spoken: Orca meets it as a focus it has already.
  settled() {
    local end=$((SECONDS + 10)) before after
    while ((SECONDS < end)); do
      before=$(stat -c %s "$speech")
      sleep 0.3
      after=$(stat -c %s "$speech")
      [ "$before" = "$after" ] && return 0
    done
  }
  /usr/bin/python3 "$here/orca_linebuffered.py" "$speech" >"$logs/orca.log" 2>&1 &
  orca=$!
  mark=1 app=$orca
  heard 'SPEECH OUTPUT' 60 || fail "Orca did not start speaking within 60 s"
  "$program" >"$logs/program.log" 2>&1 &
  app=$!
  n=0
  # The walk: the keys of a step (xdotool key names; "type:TEXT" types TEXT; "-": none), then the phrase
  # Orca must say before the next step's keys. A dialog's closing is a step of its own, so that Orca has
  # the lab window again before the next key. Each screen is heard by its text on arrival; Tab's round
  # names each control.
  while IFS='|' read -r keys phrase what; do
    keys=$(echo "$keys" | xargs) phrase=$(echo "$phrase" | xargs -0 | sed 's/^ *//; s/ *$//')
    [ -z "$keys$phrase" ] && continue
    n=$((n + 1))
    # A step without keys hears on from where the step before it began.
    [ "$keys" = - ] || mark=$(($(wc -l <"$speech") + 1))
    for k in $keys; do
      case $k in
        -) ;;
        type:*) xdotool type --delay 150 "${k#type:}" ;;
        *) xdotool key "$k"; settled ;;
      esac
    done
    heard "$phrase" 90 || fail "step $n ($what): Orca did not say \"$phrase\" within 90 s"
  done <<'WALK'
 -                          | учитель Ундрин Е.П.                      | the title's text on arrival
 -                          | Лабораторная работа №2 рамка              | the lab window active, keys reach it
 Tab Tab Return             | Цель работы:                              | the goals' text on arrival
 Tab Tab space              | Оборудование:                             | the equipment's text on arrival
 Tab Tab Return             | Оформление работы :                       | the report layout's text on arrival
 Tab Tab Return             | План работы:                              | the work plan's text on arrival
 Tab Tab Tab Return         | Не выполнен предыдущий этап !             | a message read as it comes up
 Escape                     | Лабораторная работа №2 рамка              | the lab window again after the message
 shift+Tab                  | этап 1: собрать установку                 | the link of stage 1, described
 Return                     | 196 мм над столом.                        | the bench's text on arrival
 -                          | время падения шарика, с                   | the entry field by its name
 Tab Tab                    | лоток с шариком: высота над столом        | the chute by its name
 Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Up Up Up Up Up Up | '196 мм' | the chute's height in millimetres
 KP_Enter                   | 196 мм                                    | where-am-I: the height with its unit
 KP_Subtract                | Войти в режим общего осмотра              | flat review
 KP_Begin                   | '196 '                                    | flat review: the height's number
 KP_Right                   | 'мм'                                      | flat review: and its unit after it
 KP_Subtract                | Выйти из режима общего осмотра            | flat review left
 Tab Tab type:0.2 Home      | время падения шарика, с                   | back in the entry field
 ctrl+Right ctrl+Right ctrl+Right ctrl+Left End | пустое | Ctrl+arrows to the end of the text and back, no freeze
 Tab Return                 | План работы:                              | the plan after stage 1
 Tab Tab Tab Return         | Сделайте 10 пусков шарика                 | stage 2's text on arrival
 Tab Tab space              | пуск 1: отметка на                        | a ruler reading after a launch
 Tab Tab space              | пуск 2: отметка на                        | launch 2
 Tab Tab space              | пуск 3: отметка на                        | launch 3
 Tab Tab space              | пуск 4: отметка на                        | launch 4
 Tab Tab space              | пуск 5: отметка на                        | launch 5
 Tab Tab space              | пуск 6: отметка на                        | launch 6
 Tab Tab space              | пуск 7: отметка на                        | launch 7
 Tab Tab space              | пуск 8: отметка на                        | launch 8
 Tab Tab space              | пуск 9: отметка на                        | launch 9
 Tab Tab space              | Сделано 10 пусков, больше «ПУСК» ничего не делает | the tenth launch done
 Tab Tab space              | «ПУСК» больше ничего не делает            | a further "ПУСК" does nothing
 Tab Tab type:0.209 Tab Return | План работы:                           | the plan after stage 2
 Tab Tab Tab Tab Return     | формула 2: v нулевое среднее равно L среднее, делённое на t | a formula on arrival
 type:1.02 Tab Return       | Калькулятор                               | the calculator
 Tab Tab Tab Tab Tab Tab Tab space | уведомление 4.                              | the display after the key 4
 shift+Tab shift+Tab shift+Tab space | уведомление 49.                            | the display after the key 9
 Tab Tab Tab Tab Tab Tab space | уведомление 7.                                  | the root's result
 Escape                     | Лабораторная работа №2 рамка              | the lab window again after the calculator
 Tab Return                 | План работы:                              | the plan after stage 3
 Tab Tab Tab Tab Tab Return | X при t = 0 с                             | stage 4's first field by its name
 type:0 Tab                 | X при t = 0,05 с                          | the first Tab pass: each field by its name
 type:0.05 Tab              | X при t = 0,1 с                           | field 3
 type:0.1 Tab               | X при t = 0,15 с                          | field 4
 type:0.15 Tab              | X при t = 0,2 с                           | field 5
 type:0.2 Tab               | Y при t = 0 с                             | field 6
 type:0 Tab                 | Y при t = 0,05 с                          | field 7
 type:0.012 Tab             | Y при t = 0,1 с                           | field 8
 type:0.049 Tab             | Y при t = 0,15 с                          | field 9
 type:0.11 Tab              | Y при t = 0,2 с                           | field 10
 type:0.196 Tab             | вызов калькулятора                        | past the last field
 shift+Tab                  | 0,196                                     | a filled field read whole
 KP_Enter                   | 0,196                                     | where-am-I: the field read whole
 Tab Tab Return             | План работы:                              | the plan after stage 4
 Tab Tab Tab Tab Tab Tab Return | Контрольные вопросы                   | the questions' text on arrival
 Tab Return                 | Лабораторная работа завершена.            | the results' text on arrival
WALK
  # "заново" back to the title, where "выход" ends the program: clicked, so that no key is still on its
  # way through the accessibility bus as the program ends (Qt would leave that key's copy unfreed, which a
  # sanitizer build reports).
  mark=$(($(wc -l <"$speech") + 1))
  xdotool key Tab; settled; xdotool key Return
  heard 'Изучение движения тела' 90 || fail "the title after \"заново\""
  # The lab window is centred on the 1024x768 display; "выход" (99x22) stands at 688,24 in it.
  xdotool mousemove $(((1024 - 800) / 2 + 688 + 49)) $(((768 - 600) / 2 + 24 + 11)) click 1
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program still runs after \"выход\""
  wait "$app"
  code=$?
  [ "$code" -eq 0 ] || { tail -n 20 "$logs/program.log"; fail "exit code $code after \"выход\""; }
  kill "$orca" 2>/dev/null
  wait "$orca" 2>/dev/null
  echo "PASS: Orca: $n steps of a whole run by keyboard, each heard in Orca's own speech"
  exit 0
fi

# ---------------------------------------------------------------- the desktop around it
program=$(readlink -f "$1")
build=$(readlink -f "${2:-.}")
. "$here/support/xdisplay.sh"
need_accessibility_tools Xvfb openbox xdotool dbus-run-session orca speech-dispatcher espeak-ng
[ -x "$program" ] || { echo "FAIL: $program is missing"; exit 1; }
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' ||
  { echo "FAIL: the ru_RU.UTF-8 locale is not generated (tools/install-deps.sh generates it)"; exit 1; }

logs="$build/orca-logs"
rm -rf "$logs"; mkdir -p "$logs"
run_dir=$(mktemp -d)
xvfb_pid='' wm_pid=''
cleanup() {
  local p
  for p in $wm_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  for p in $wm_pid $xvfb_pid; do wait "$p" 2>/dev/null; done
  rm -rf "$run_dir"
}
trap cleanup EXIT
start_xvfb "$run_dir" "$logs/xvfb.log"
# A home of its own: Orca's and speech-dispatcher's settings, and nothing of the user's.
export HOME="$run_dir/home" XDG_RUNTIME_DIR="$run_dir/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Russian through espeak-ng, into libao's silent driver: the machine may have no sound card.
printf '%s\n' 'AudioOutputMethod "libao"' 'DefaultModule espeak-ng' 'DefaultLanguage "ru"' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
printf 'default_driver=null\n' >"$HOME/.libao"
export QT_SCALE_FACTOR=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
quiet_leaks "$run_dir"
openbox --sm-disable >"$logs/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

# The session bus starts the accessibility bus and speech-dispatcher on demand.
LAB2_ORCA_WALK=1 timeout 600 dbus-run-session -- bash "$0" "$program" "$logs" 2>"$logs/dbus.log"
code=$?
case $code in
  0) rm -rf "$logs"; exit 0 ;;
  124) echo "FAIL: the Orca walk did not finish within 600 s (logs in $logs)"; exit 1 ;;
  *) echo "(logs in $logs)"; exit 1 ;;
esac
