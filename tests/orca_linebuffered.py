#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Orca as installed, for a test on a D-Bus session of its own: its debug file is written line by
# line, so that the test can follow what Orca says while it runs (Orca's own file is block buffered and
# complete only once Orca has ended), and it starts beside other Orcas of the same user, which Orca would
# refuse (it looks for them by user, not by session), under a process name of its own that they do not
# see either.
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
orca = runpy.run_path("/usr/bin/orca", run_name="orca_under_test")
own = orca["main"].__globals__
own["otherOrcas"] = lambda: []
set_name = own["setProcessName"]
own["setProcessName"] = lambda name: set_name("orca-lab2-test")
sys.exit(orca["main"]())
