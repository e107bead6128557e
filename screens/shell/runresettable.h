// SPDX-License-Identifier: GPL-3.0-or-later
// A screen that holds a share of one run. The work plan reaches it only through this, so the plan
// needs none of the screens it resets; the screen set tells the plan which screens they are.
#pragma once

class RunResettable
{
public:
    virtual ~RunResettable() = default;
    // The screen's share of the reset of the run.
    virtual void ResetForNewRun() = 0;
    // The screen's share of preparing stage 2, the launches; only the bench has one.
    virtual void PrepareLaunches() {}

protected:
    RunResettable() = default;
    RunResettable(const RunResettable &) = default;
    RunResettable &operator=(const RunResettable &) = default;
};
