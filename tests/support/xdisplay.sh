# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests (sourced): a display of their own and the program's environment on it.

# need_accessibility_tools TOOL...: the tools, the accessibility bus and pyatspi, or the test is skipped.
need_accessibility_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 0; }
  done
  [ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "SKIP: at-spi2-core is not installed (tools/install-deps.sh installs it)"; exit 0; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed (tools/install-deps.sh installs it)"; exit 0; }
}

# start_xvfb DIR LOG: Xvfb on a display number it picks itself (-displayfd), DISPLAY exported once it
# accepts connections; sets xvfb_pid. Fails the test when Xvfb does not start.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" >"$2" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || { echo "FAIL: Xvfb did not start"; cat "$2"; exit 1; }
  export DISPLAY=:$(head -n1 "$1/display")
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# quiet_leaks DIR: the leak checker of a sanitizer build leaves the desktop libraries' own leaks alone.
quiet_leaks() {
  printf 'leak:%s\n' libdbus-1.so libfontconfig.so libxcb libX11.so libxkbcommon.so libglib-2.0.so >"$1/lsan.supp"
  export LSAN_OPTIONS="suppressions=$1/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
