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
