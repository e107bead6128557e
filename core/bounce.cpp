// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bounce.h"

// Adding 5 before the division rounds to nearest: fall 3 gives 113 / 10 = 11, fall 8 gives 773 /
// 10 = 77, which equals kGroundTop.
int BounceCycle::FallOffset(int fall)
{
    // 1.2 * fall^2 to the nearest integer, in integers; no fall 0 .. 8 lands on a half.
    return (12 * fall * fall + 5) / 10;
}

void BounceCycle::tick()
{
    if (finaleStep < 0 || finaleStep >= kSteps) {
        finaleStep = 0;
        finaleFall = 0;
    }
    if (finaleStep <= 7) {
        finaleFrame = 0;
        ++finaleFall;
        finaleBallTop = FallOffset(finaleFall);
    } else if (finaleStep == 8 || finaleStep == 10) {
        finaleFrame = 1;
        finaleBallTop = kGroundTop;
    } else if (finaleStep == 9) {
        finaleFrame = 2;
        finaleBallTop = kGroundTop;
    } else {
        // The ground steps leave finaleFall at 8, so steps 11 to 18 count 7 down to 0 and retrace
        // the fall.
        finaleFrame = 0;
        --finaleFall;
        finaleBallTop = FallOffset(finaleFall);
    }
    ++finaleStep;
    if (finaleStep >= kSteps) {
        finaleStep = 0;
        finaleFall = 0;
    }
}
