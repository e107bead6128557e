// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/stagerules.h"

#include "core/launchmath.h"
#include "core/trajectory.h"

namespace {

StageResult Refused(const QString &message)
{
    StageResult r;
    r.refusal = message;
    return r;
}

StageResult Ignored()
{
    StageResult r;
    r.ignored = true;
    return r;
}

// Done: the lines from `from` on are what this completion added, as the ledger holds them.
StageResult Appended(const ResultsLedger &ledger, int from)
{
    // `from` is the ledger's count taken before the first append, so earlier stages' lines are
    // left out.
    StageResult r;
    r.appended = ledger.lines().mid(from);
    return r;
}

} // namespace

// Stages are numbered from 1 and the array from 0; a number outside 1 to 5 makes at() throw.
std::optional<QString> EnterStage(LabState &state, StageStates &etapState, int stage)
{
    const auto done = [&etapState](int n) { return etapState.at(size_t(n - 1)); };
    // Stage 1 has no predecessor, and the test on `stage` keeps done(0) from being asked. This
    // check comes first, so stage 4 with stage 3 open is told about the previous stage.
    if (stage >= 2 && !done(stage - 1))
        return QStringLiteral(u"Не выполнен предыдущий этап !");
    if (done(stage))
        return QStringLiteral(u"Этот этап уже выполнен !");
    // Stages are accepted only in order, so after a reset of both count and flags etapCount equals
    // the number of the stage just entered; CompleteBenchStage depends on that.
    ++state.etapCount;
    etapState.at(size_t(stage - 1)) = true;
    return std::nullopt;
}

std::optional<QString> LeavePlanRefusal(const LabState &state)
{
    if (state.etapCount >= kStages)
        return std::nullopt;
    return QStringLiteral(u"Не все этапы выполнены");
}

StageResult CompleteBenchStage1(LabState &state, ResultsLedger &ledger, const QString &answer)
{
    if (answer.isEmpty())
        return Refused(QStringLiteral(u"Не введено расчетное время падения"));
    // Zero is the value ResetRunState leaves, so it stands for a chute not yet placed.
    if (state.fallHeight == 0)
        return Refused(QStringLiteral(u"Не установлен лоток с шариком"));
    const int from = ledger.count();
    // The height's error is a fixed text, whatever the regional separator.
    ledger.appendGroup(QStringLiteral(u"высота падения шарика,м"), FormatLedgerValue(state.fallHeight),
                       QStringLiteral("0,001"), QString());
    // Stored in the state as well as the ledger, because CompleteSpeedStage divides by it later. A
    // true time of 0.2 s permits an error of 0.02 s.
    state.fallTime = launch::FallTimeSeconds(state.fallHeight);
    ledger.appendGroup(QStringLiteral(u"время падения шарика,с"), FormatLedgerValue(state.fallTime),
                       FormatLedgerValue(state.fallTime / 10), answer);
    return Appended(ledger, from);
}

StageResult CompleteBenchStage2(LabState &state, ResultsLedger &ledger, const QString &answer)
{
    // puskMode is false while a ball flies. It is tested before the count because the tenth launch
    // is counted when it starts, not when it lands.
    if (!state.puskMode)
        return Ignored();
    if (state.puskCount < LabState::kLaunches)
        return Refused(QStringLiteral(u"Сделано менее 10 бросков"));
    if (answer.isEmpty())
        return Refused(QStringLiteral(u"Не введена средняя дальность полета"));
    const int from = ledger.count();
    // Computed only after all ten launches are counted. The permitted error is a seventh: a mean
    // of 0.7 m allows 0.1 m.
    state.meanRange = launch::MeanRangeMetres(state.landingOffsets);
    ledger.appendGroup(QStringLiteral(u"средняя дальность полета,м"), FormatLedgerValue(state.meanRange),
                       FormatLedgerValue(state.meanRange / 7), answer);
    return Appended(ledger, from);
}

StageResult CompleteBenchStage(LabState &state, ResultsLedger &ledger, const QString &answer)
{
    switch (state.etapCount) {
    case 1: return CompleteBenchStage1(state, ledger, answer);
    case 2: return CompleteBenchStage2(state, ledger, answer);
    // An empty result has neither a refusal nor the ignored flag, so its done() is true.
    default: return {};
    }
}

StageResult CompleteSpeedStage(LabState &state, ResultsLedger &ledger, const QString &answer)
{
    if (answer.isEmpty())
        return Refused(QStringLiteral(u"Не введена средняя скорость"));
    const int from = ledger.count();
    // Needs fallTime and meanRange from the two bench stages. For 0.5 m and 0.2 s the speed is 2.5
    // m/s with a permitted error of 0.25.
    state.startSpeed = StartSpeed(state.meanRange, state.fallTime);
    ledger.appendGroup(QStringLiteral(u"начальная скорость,м/с"), FormatLedgerValue(state.startSpeed),
                       FormatLedgerValue(state.startSpeed / 10), answer);
    return Appended(ledger, from);
}

StageResult CompleteTrajectoryStage(const LabState &state, ResultsLedger &ledger,
                                    const std::array<QString, kCoordinateFields> &answers)
{
    // All ten answers are checked before the first append, so a refusal leaves no partial groups
    // in the ledger.
    for (const QString &answer : answers)
        if (answer.isEmpty())
            return Refused(QStringLiteral(u"Не введены координаты"));
    const int from = ledger.count();
    // The ledger alternates x and y while the answers hold all x first, so q.field links them: y1
    // has field 7 and takes answers[6].
    for (const CoordinateQuantity &q : CoordinateQuantities(state.startSpeed))
        ledger.appendGroup(q.name, FormatLedgerValue(q.value), FormatLedgerValue(q.error),
                           answers.at(size_t(q.field - 1)));
    return Appended(ledger, from);
}

// The per-stage flags are not among the parameters, so the caller must clear its StageStates as
// well, or EnterStage goes on refusing finished stages.
void ResetRunState(LabState &state, ResultsLedger &ledger)
{
    state.etapCount = 0;
    state.puskCount = 0;
    state.fallHeight = 0;
    state.fallTime = 0;
    state.meanRange = 0;
    state.startSpeed = 0;
    state.puskMode = false;
    ledger.clear();
}

// puskCount is not reset here; ResetRunState does that.
void PrepareLaunchState(LabState &state)
{
    state.puskMode = true;
    state.landingOffsets.fill(LabState::kFreeSlot);
}
