// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that end a stage and reset the run, on a state and a ledger of the test's own.
#include "core/stagerules.h"

#include <QLocale>
#include <QtTest>

using Offsets = std::array<int, LabState::kLaunches>;
using Answers = std::array<QString, kCoordinateFields>;
// The aliases keep the comma of std::array out of the macro argument. Registered this way, an
// Offsets value can travel through a QTest data column and come back out with QFETCH in
// benchStage2.
Q_DECLARE_METATYPE(Offsets)
Q_DECLARE_METATYPE(Answers)

namespace {

// Doubles are compared with ==, not with a tolerance: the callers expect a field to be left
// untouched or put back to the same value, so even a tiny recalculation counts as a change. A
// field added to LabState has to be added here too, or the tests will not notice a rule that
// alters it.
bool SameState(const LabState &a, const LabState &b)
{
    return a.etapCount == b.etapCount && a.puskCount == b.puskCount && a.puskMode == b.puskMode &&
           a.fallHeight == b.fallHeight && a.fallTime == b.fallTime && a.meanRange == b.meanRange &&
           a.startSpeed == b.startSpeed && a.landingOffsets == b.landingOffsets;
}

// Consecutive offsets from first upwards: Range(0) is 0 to 9 with sum 45, Range(10) is 10 to 19
// with sum 145.
Offsets Range(int first)
{
    Offsets o{};
    for (int i = 0; i < LabState::kLaunches; ++i)
        o[size_t(i)] = first + i;
    return o;
}

// A ledger that already holds a group, so a rule is seen to append after it and leave it alone.
ResultsLedger EarlierLedger()
{
    ResultsLedger ledger;
    ledger.appendGroup(QStringLiteral("earlier"), QStringLiteral("1,000"), QStringLiteral("0,100"),
                       QStringLiteral("1"));
    return ledger;
}

// A refused or ignored completion leaves everything as it was; a done one keeps the earlier lines and
// adds exactly the lines it reports.
void CheckOutcome(const StageResult &result, const LabState &before, const LabState &after, const ResultsLedger &ledger,
                  const QString &refusal, const QStringList &lines)
{
    // The caller's ledger has already been through the rule, so the expected starting lines are
    // built afresh here.
    const ResultsLedger earlier = EarlierLedger();
    // Not done covers both a refusal and an ignored click. An ignored one carries no refusal text,
    // so value_or gives an empty string, which is what those rows expect.
    if (!result.done()) {
        QVERIFY(SameState(before, after));
        QCOMPARE(ledger.lines(), earlier.lines());
        QVERIFY(result.appended.isEmpty());
        QCOMPARE(result.refusal.value_or(QString()), refusal);
        return;
    }
    // A row that expects a refusal must fail if the stage went through. In the done case the state
    // is not compared here, so the calling test has to check the field its stage writes. A failed
    // check returns from this helper only, and the caller runs on.
    QVERIFY(refusal.isEmpty());
    QCOMPARE(result.appended, lines);
    QCOMPARE(ledger.lines(), earlier.lines() + lines);
}

} // namespace

class TestStageRules : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before the other slots and their data. A QLocale made by default afterwards
    // writes 0.196 as 0,196 whatever the machine's own settings, which is the form of the expected
    // lines.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Every stage link from every state of the plan: k stages done, link n clicked.
    void stageLinks_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("refusal");
        // For a given k the links fall into three ranges that do not overlap: with two stages
        // done, links 1 and 2 are already done, link 3 may be entered, and link 4 onwards has an
        // open predecessor. At k = 0 the first link is the one that opens; at k = kStages every
        // link is done.
        for (int k = 0; k <= kStages; ++k)
            for (int n = 1; n <= kStages; ++n) {
                // The first check wins: an open predecessor before a done stage.
                const QString refusal = n >= k + 2 ? QStringLiteral(u"Не выполнен предыдущий этап !")
                                        : n <= k ? QStringLiteral(u"Этот этап уже выполнен !")
                                                 : QString();
                QTest::addRow("%d done, link %d", k, n) << k << n << refusal;
            }
    }
    void stageLinks()
    {
        QFETCH(int, k);
        QFETCH(int, n);
        QFETCH(QString, refusal);
        LabState state;
        state.etapCount = k;
        // A launch count other than zero, so that SameState would show it if entering a stage
        // cleared it.
        state.puskCount = 4;
        StageStates etapState{};
        // The flags and etapCount describe the same progress, so the first k flags are set to
        // match the count.
        for (int i = 0; i < k; ++i)
            etapState[size_t(i)] = true;
        const LabState before = state;
        const StageStates statesBefore = etapState;
        // An empty result means the stage was entered, and then both state and etapState have been
        // changed in place; a text is the refusal.
        const std::optional<QString> result = EnterStage(state, etapState, n);
        QCOMPARE(result.value_or(QString()), refusal);
        if (result) {
            QVERIFY(SameState(state, before));
            QCOMPARE(etapState, statesBefore);
            return;
        }
        QCOMPARE(state.etapCount, k + 1);
        QVERIFY(etapState[size_t(n - 1)]);
        // Undo the two expected changes, the count and the flag of link n, and compare with the
        // copies. Whatever else EnterStage had touched would show up as a difference.
        state.etapCount = k;
        etapState[size_t(n - 1)] = false;
        QVERIFY(SameState(state, before));
        QCOMPARE(etapState, statesBefore);
    }

    void leavingThePlan_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("refused");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("four") << 4 << true;
        QTest::newRow("five") << 5 << false;
    }
    void leavingThePlan()
    {
        QFETCH(int, k);
        QFETCH(bool, refused);
        LabState state;
        state.etapCount = k;
        const std::optional<QString> result = LeavePlanRefusal(state);
        // On a mismatch QCOMPARE leaves the slot, so result holds a text whenever it is
        // dereferenced below.
        QCOMPARE(result.has_value(), refused);
        if (refused)
            QCOMPARE(*result, QStringLiteral(u"Не все этапы выполнены"));
    }

    void benchStage1_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("fallTime");
        QTest::addColumn<QStringList>("lines");
        const QString noTime = QStringLiteral(u"Не введено расчетное время падения");
        const QString noChute = QStringLiteral(u"Не установлен лоток с шариком");
        // With both the entry and the chute missing, the expected text shows which check comes
        // first.
        QTest::newRow("nothing done: the entry is asked for first") << 0.0 << "" << noTime << 0.0 << QStringList();
        QTest::newRow("chute raised, no entry") << 0.196 << "" << noTime << 0.0 << QStringList();
        QTest::newRow("entry typed, chute unmoved") << 0.0 << "0,2" << noChute << 0.0 << QStringList();
        // The fall time is sqrt(2h / 9.8): sqrt(0.392 / 9.8) = sqrt(0.04) = 0.2 s. Its recorded
        // error is a tenth of it, 0,020, while the height has the same error, 0,001, in both
        // accepted rows.
        QTest::newRow("recommended 196 mm")
            << 0.196 << "0,2" << QString() << 0.2
            << QStringList{QStringLiteral(u"высота падения шарика,м"), "0,196", "0,001", "",
                           QStringLiteral(u"время падения шарика,с"),  "0,200", "0,020", "0,2"};
        // sqrt(0.466 / 9.8) is about 0.21806, recorded as 0,218 with error 0,022. The lone comma
        // shows that the entry has to be non-empty but need not be a number.
        QTest::newRow("highest 233 mm, any text recorded as typed")
            << 0.233 << "," << QString() << std::sqrt(2 * 0.233 / 9.8)
            << QStringList{QStringLiteral(u"высота падения шарика,м"), "0,233", "0,001", "",
                           QStringLiteral(u"время падения шарика,с"),  "0,218", "0,022", ","};
    }
    void benchStage1()
    {
        QFETCH(double, height);
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        QFETCH(double, fallTime);
        QFETCH(QStringList, lines);
        LabState state;
        state.etapCount = 1;
        state.fallHeight = height;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        // The bench's one entry point picks the rule by the stage under way.
        const StageResult result = CompleteBenchStage(state, ledger, answer);
        CheckOutcome(result, before, state, ledger, refusal, lines);
        QVERIFY(!result.ignored);
        // Refused rows expect 0.0 here, the value before the call; accepted rows expect the
        // unrounded time, not the three decimals of the ledger.
        QCOMPARE(state.fallTime, fallTime);
    }

    void benchStage2_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("launches");
        QTest::addColumn<Offsets>("offsets");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ignored");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("meanRange");
        QTest::addColumn<QStringList>("lines");
        const QString fewer = QStringLiteral(u"Сделано менее 10 бросков");
        const QString noRange = QStringLiteral(u"Не введена средняя дальность полета");
        const QString name = QStringLiteral(u"средняя дальность полета,м");
        Offsets nine = Range(0);
        // After nine launches the tenth slot is still free.
        nine[9] = LabState::kFreeSlot;
        Offsets sum46 = Range(0);
        sum46[9] = 10; // 0 + 1 + ... + 8 + 10 = 46: S = 3984, S / 20 = 199.2
        // The first column goes into puskMode, and false means a ball is in flight. Too few
        // launches and an empty answer would each be refused, yet the click is ignored without a
        // text.
        QTest::newRow("in flight: ignored before any check")
            << false << 3 << nine << "" << true << QString() << 0.0 << QStringList();
        QTest::newRow("in flight after ten")
            << false << 10 << Range(0) << "0,2" << true << QString() << 0.0 << QStringList();
        // The launch count is checked before the answer: this row and the next get the same
        // refusal, with and without an entry.
        QTest::newRow("nine launches, answer typed")
            << true << 9 << nine << "0,2" << false << fewer << 0.0 << QStringList();
        QTest::newRow("nine launches, no answer") << true << 9 << nine << "" << false << fewer << 0.0 << QStringList();
        QTest::newRow("ten launches, no answer")
            << true << 10 << Range(0) << "" << false << noRange << 0.0 << QStringList();
        // The sum is 45, one less than in sum46, and the mean is exactly 199 mm.
        QTest::newRow("offsets 0 to 9") << true << 10 << Range(0) << "0,2" << false << QString() << 0.199
                                        << QStringList{name, "0,199", "0,028", "0,2"};
        // Raising each offset by 10 moves the mean by 20 mm, from 199 to 219, so one offset step
        // is worth 2 mm.
        QTest::newRow("offsets 10 to 19") << true << 10 << Range(10) << "219" << false << QString() << 0.219
                                          << QStringList{name, "0,219", "0,031", "219"};
        // 199.2 mm must come out as 199. The expected 0.199 is compared with state.meanRange as
        // well, so the whole millimetre is what the state keeps, not just what the ledger shows.
        QTest::newRow("sum 46 rounds down") << true << 10 << sum46 << "0,2" << false << QString() << 0.199
                                            << QStringList{name, "0,199", "0,028", "0,2"};
    }
    void benchStage2()
    {
        QFETCH(bool, ready);
        QFETCH(int, launches);
        QFETCH(Offsets, offsets);
        QFETCH(QString, answer);
        QFETCH(bool, ignored);
        QFETCH(QString, refusal);
        QFETCH(double, meanRange);
        QFETCH(QStringList, lines);
        LabState state;
        state.etapCount = 2;
        state.puskMode = ready;
        state.puskCount = launches;
        state.landingOffsets = offsets;
        state.fallHeight = 0.1; // the mean range does not depend on the height
        // The time of a fall from 0.1 m, sqrt(0.2 / 9.8), so the state agrees with itself.
        state.fallTime = 0.142857;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        const StageResult result = CompleteBenchStage(state, ledger, answer);
        QCOMPARE(result.ignored, ignored);
        CheckOutcome(result, before, state, ledger, refusal, lines);
        QCOMPARE(state.meanRange, meanRange);
        // Completing stage 2 must leave the fall time of stage 1 alone, because the speed stage
        // divides the mean range by it.
        QCOMPARE(state.fallTime, before.fallTime);
    }

    void benchOtherStages_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("none") << 0;
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
    }
    void benchOtherStages()
    {
        QFETCH(int, stage);
        LabState state;
        state.etapCount = stage;
        state.fallHeight = 0.196;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        // The empty answer would be refused in stages 1 and 2; here the call counts as done and
        // adds no lines.
        const StageResult result = CompleteBenchStage(state, ledger, QString());
        QVERIFY(result.done());
        CheckOutcome(result, before, state, ledger, QString(), {});
        // CheckOutcome does not compare states for a done result, so that is checked here.
        QVERIFY(SameState(before, state));
    }

    void speedStage_data()
    {
        QTest::addColumn<double>("meanRange");
        QTest::addColumn<double>("fallTime");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QStringList>("lines");
        const QString name = QStringLiteral(u"начальная скорость,м/с");
        QTest::newRow("empty") << 0.2 << 0.2 << "" << QStringLiteral(u"Не введена средняя скорость") << 0.0
                               << QStringList();
        QTest::newRow("0,2 m in 0,2 s") << 0.2 << 0.2 << "1" << QString() << 1.0
                                        << QStringList{name, "1,000", "0,100", "1"};
        // The speed is range over time, 0.199 / 0.2 = 0.995, and its error a tenth of that,
        // 0.0995, written 0,100. The pupil's 1,5 is recorded beside it without being judged.
        QTest::newRow("the pupil's 1,5 beside the true value")
            << 0.199 << 0.2 << "1,5" << QString() << 0.199 / 0.2 << QStringList{name, "0,995", "0,100", "1,5"};
        QTest::newRow("a lone separator is an answer")
            << 0.2 << 0.2 << "," << QString() << 1.0 << QStringList{name, "1,000", "0,100", ","};
        // The time is chosen so that the division gives back 14.6346. Four significant digits make
        // it 14.63, written with three decimals as 14,630; the error 1.46346 becomes 1,463.
        QTest::newRow("chute placed very low: four significant digits")
            << 0.213 << 0.213 / 14.6346 << "14" << QString() << 14.6346 << QStringList{name, "14,630", "1,463", "14"};
    }
    void speedStage()
    {
        QFETCH(double, meanRange);
        QFETCH(double, fallTime);
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        QFETCH(double, speed);
        QFETCH(QStringList, lines);
        LabState state;
        state.etapCount = 3;
        state.meanRange = meanRange;
        state.fallTime = fallTime;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        const StageResult result = CompleteSpeedStage(state, ledger, answer);
        CheckOutcome(result, before, state, ledger, refusal, lines);
        // The state keeps the unrounded speed: 14.6346 in the last row, although the ledger says
        // 14,630.
        QCOMPARE(state.startSpeed, speed);
    }

    void trajectoryRefusesAnEmptyField_data()
    {
        QTest::addColumn<int>("empty"); // 1..10, 0 for all
        QTest::newRow("all") << 0;
        QTest::newRow("Edit1") << 1;
        QTest::newRow("Edit5") << 5;
        QTest::newRow("Edit10") << 10;
    }
    void trajectoryRefusesAnEmptyField()
    {
        QFETCH(int, empty);
        Answers answers;
        // Fields are numbered from 1 and stored from 0. One blank among ten is enough for a
        // refusal, so the rows try the first, a middle and the last field, and then all of them
        // blank.
        for (int n = 1; n <= kCoordinateFields; ++n)
            answers[size_t(n - 1)] = empty == 0 || empty == n ? QString() : QString::number(n);
        LabState state;
        state.startSpeed = 1;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        const StageResult result = CompleteTrajectoryStage(state, ledger, answers);
        CheckOutcome(result, before, state, ledger, QStringLiteral(u"Не введены координаты"), {});
    }

    void trajectoryLines_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QStringList>("x"); // value and error of x at the five moments
        // x = speed * t at t = 0, 0.05, 0.1, 0.15 and 0.2 s, each value followed by its error, a
        // tenth of it.
        QTest::newRow("1 m/s") << 1.0 << QStringList{"0,000", "0,000", "0,050", "0,005", "0,100",
                                                     "0,010", "0,150", "0,015", "0,200", "0,020"};
        // The errors come from unrounded values: at 0.15 s x is 0.14478, written 0,145, and its
        // error 0.014478 is written 0,014.
        QTest::newRow("0,9652 m/s") << 0.96520 << QStringList{"0,000", "0,000", "0,048", "0,005", "0,097",
                                                              "0,010", "0,145", "0,014", "0,193", "0,019"};
    }
    void trajectoryLines()
    {
        QFETCH(double, speed);
        QFETCH(QStringList, x);
        // y = 9.8 * t * t / 2 does not depend on the speed, so both rows share it: at 0.15 s it is
        // 0.11025, written 0,110.
        const QStringList y = {"0,000", "0,000", "0,012", "0,001", "0,049",
                               "0,005", "0,110", "0,011", "0,196", "0,020"};
        Answers answers;
        // Ten different texts, a1 to a10, so an answer put beside the wrong coordinate is noticed.
        for (int n = 1; n <= kCoordinateFields; ++n)
            answers[size_t(n - 1)] = QStringLiteral("a%1").arg(n);
        // Name, value, error and the pupil's field: x of moment k from Edit k+1, y from Edit k+6.
        QStringList lines;
        for (int k = 0; k < 5; ++k) {
            // For k = 1 this gives 0,050, 0,005 and a2 in the first row, and the Y line after it
            // gives 0,012, 0,001 and a7.
            lines << QStringLiteral(u"координата Х%1,м").arg(k) << x.at(2 * k) << x.at(2 * k + 1) << answers[size_t(k)];
            lines << QStringLiteral(u"координата Y%1,м").arg(k) << y.at(2 * k) << y.at(2 * k + 1)
                  << answers[size_t(k + 5)];
        }
        LabState state;
        state.startSpeed = speed;
        const LabState before = state;
        ResultsLedger ledger = EarlierLedger();
        const StageResult result = CompleteTrajectoryStage(state, ledger, answers);
        // Five moments, two coordinates and four texts for each make 40.
        QCOMPARE(result.appended.size(), 40);
        CheckOutcome(result, before, state, ledger, QString(), lines);
        QVERIFY(SameState(before, state));
    }

    void resetAndPrepare()
    {
        LabState state;
        // Every field starts away from its default, so one that the reset forgot would differ from
        // fresh.
        state.etapCount = 4;
        state.puskCount = 10;
        state.puskMode = true;
        state.fallHeight = 0.196;
        state.fallTime = 0.2;
        state.meanRange = 0.2;
        state.startSpeed = 1;
        state.landingOffsets = Range(3);
        ResultsLedger ledger = EarlierLedger();
        // The reset empties the ledger too, including the group that the stage rules had to keep.
        ResetRunState(state, ledger);
        LabState fresh;
        fresh.landingOffsets = Range(3); // left as they were
        QVERIFY(SameState(state, fresh));
        QCOMPARE(ledger.count(), 0);

        // Run on the state just reset: the reset left the old offsets 3 to 12 in place, and this
        // call is what frees the slots and makes the bench ready for a launch.
        PrepareLaunchState(state);
        QVERIFY(state.puskMode);
        for (const int slot : state.landingOffsets)
            QCOMPARE(slot, LabState::kFreeSlot);
        QCOMPARE(state.puskCount, 0);
        QCOMPARE(state.etapCount, 0);
    }
};

// The rules need no window, so the test runs on a core application without a display. The moc
// include below is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestStageRules)
#include "tst_stagerules.moc"
