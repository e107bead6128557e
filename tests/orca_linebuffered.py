#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Orca as installed, with its debug file written line by line, so that a test can follow what Orca
# says while it runs (Orca's own file is block buffered and only complete once Orca has ended).
#   orca_linebuffered.py DEBUG_FILE [ORCA_OPTIONS...]
import builtins
import runpy
import sys

debug_file = sys.argv[1]
_open = builtins.open


def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered
sys.argv = ["orca", "--debug-file=" + debug_file] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
