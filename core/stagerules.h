// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that end a stage and start a run over, free of widgets: the refusals in their order, the
// true values with their permitted errors, and the ledger groups they leave. A screen hands over the
// pupil's texts, shows the refusal or leaves, and paints; it computes nothing and writes no ledger line.
#pragma once

#include "core/labstate.h"
#include "core/ledger.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What a stage completion came to. A refusal or an ignored click changed nothing at all.
struct StageResult
{
    std::optional<QString> refusal; // the message for the message window
    bool ignored = false;           // no message either: a ball is still in flight
    QStringList appended;           // the ledger lines the stage wrote, in order
    bool done() const { return !refusal && !ignored; }
};

inline constexpr int kStages = 5;
// etapState: per stage 1..5 (index 0..4), true once its link has been accepted since the last reset.
using StageStates = std::array<bool, kStages>;

// A stage link (1..5) on the work plan: refused while the previous stage is open or the stage is done;
// otherwise the stage is counted in etapCount and marked done, and nothing is returned.
std::optional<QString> EnterStage(LabState &state, StageStates &etapState, int stage);
// The work plan's "далее": refused until all five stages have been entered.
std::optional<QString> LeavePlanRefusal(const LabState &state);

// The bench's "далее" in stage 1: the height and fall-time groups; sets fallTime.
StageResult CompleteBenchStage1(LabState &state, ResultsLedger &ledger, const QString &answer);
// The bench's "далее" in stage 2: the mean-range group; sets meanRange.
StageResult CompleteBenchStage2(LabState &state, ResultsLedger &ledger, const QString &answer);
// The bench's "далее" for whichever stage etapCount names; any other stage is done with nothing written.
StageResult CompleteBenchStage(LabState &state, ResultsLedger &ledger, const QString &answer);
// The speed screen's "далее": the initial-speed group; sets startSpeed.
StageResult CompleteSpeedStage(LabState &state, ResultsLedger &ledger, const QString &answer);

inline constexpr int kCoordinateFields = 10; // x at the five moments, then y at the five moments
// The trajectory screen's "далее": the ten coordinate groups, from the entry fields Edit1 .. Edit10.
StageResult CompleteTrajectoryStage(const LabState &state, ResultsLedger &ledger,
                                    const std::array<QString, kCoordinateFields> &answers);

// The state part of the reset of the run (start_lb): counters, true values and launch readiness back at
// their start, the ledger emptied; landingOffsets are left as they are.
void ResetRunState(LabState &state, ResultsLedger &ledger);
// The state part of preparing stage 2 (start_bros): ready to launch, every landing slot free.
void PrepareLaunchState(LabState &state);
