// SPDX-License-Identifier: GPL-3.0-or-later
// The state of one run of the lab work, shared by the screens.
#pragma once

#include <array>

struct LabState
{
    static constexpr int kLaunches = 10;
    static constexpr int kFreeSlot = 50; // a launch not made yet

    int etapCount = 0;                           // stages started since the last reset, 0..5
    int puskCount = 0;                           // launches made in stage 2, 0..10
    bool puskMode = false;                       // stage 2 prepared and no ball in flight
    double fallHeight = 0;                       // m
    double fallTime = 0;                         // s
    double meanRange = 0;                        // m
    double startSpeed = 0;                       // m/s
    std::array<int, kLaunches> landingOffsets{}; // landing slot per launch, 0..19, or kFreeSlot
};

extern LabState labState;
