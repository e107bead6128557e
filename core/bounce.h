// SPDX-License-Identifier: GPL-3.0-or-later
// The bounce of the finale's ball: a cycle of 19 timer ticks in which the ball falls with growing speed,
// squashes on the grass for three ticks and rises back to the top of the picture.
#pragma once

class BounceCycle
{
public:
    static constexpr int kSteps = 19;     // steps 0 .. 18, then back to 0
    static constexpr int kCells = 3;      // full, squashed, squashed further
    static constexpr int kCellSize = 30;  // each cell is 30x30
    static constexpr int kGroundTop = 77; // ball cell offset while it touches the grass

    // Works out the cell and offset of the current step, then moves on to the next step.
    void tick();

    int finaleStep = 0;    // step the next tick draws
    int finaleFall = 0;    // fall counter: up while falling, down while rising
    int finaleFrame = 0;   // cell drawn by the last tick
    int finaleBallTop = 0; // offset of the ball cell from the top of the column, last tick

private:
    static int FallOffset(int fall);
};
