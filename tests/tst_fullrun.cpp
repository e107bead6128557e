// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run as a pupil makes it, by clicks and keys only: title to results through all five stages,
// then "заново" and forward again to a fresh run, and the corner square at the end.
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace labtest;

namespace {

// A clock that stands still: the ten launches land at offsets 7, 5, 1, 11, 12, 6, 8, 0, 18, 19.
constexpr std::uint32_t kSeed = 12345;

// Stages 1 to 5 from the work plan, answering with the given texts; ends on the results screen.
void DoAllStages(const QString &speedAnswer)
{
    Click(StageLink(1));
    DragChuteTo(84); // 196 mm
    Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0.2"));
    Click(Control<PictureControl>(stolForm, "Image1"));

    Click(StageLink(2));
    for (int i = 0; i < LabState::kLaunches; ++i) {
        QVERIFY(Launch());
    }
    Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,21"));
    Click(Control<PictureControl>(stolForm, "Image1"));

    Click(StageLink(3));
    Type(Control<QLineEdit>(skorForm, "Edit1"), speedAnswer);
    Click(Control<PictureControl>(skorForm, "Image1"));

    Click(StageLink(4));
    const QStringList answers = {"0", "0,05", "0,1", "0,15", "0,2", "0", "0,012", "0,049", "0,11", "0,196"};
    for (int n = 1; n <= TgrafForm::kFields; ++n) {
        Click(grafForm->EditN(n));
        Type(grafForm->EditN(n), answers.at(n - 1));
    }
    Click(Control<PictureControl>(grafForm, "Image1"));

    Click(StageLink(5));
    Click(Control<PictureControl>(voprForm, "Image1"));
    Click(Control<PictureControl>(Form4, "Image2"));
}

} // namespace

class TestFullRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InitProgram();
        stolForm->launchRandom().setSeedSource([] { return kSeed; });
    }

    void aWholeRunFillsTheLedgerInOrderAndStartsAfreshAfterZanovo()
    {
        BackToStart();
        WalkToThePlan();
        QCOMPARE(VisibleScreens().last(), QStringLiteral("Form4"));
        // No refusal on the way: a message would mean a step did not arrive.
        QCOMPARE(MessageWatch::During([] { DoAllStages(QStringLiteral("1,04")); }), QStringList());
        QCOMPARE(VisibleScreens(), QStringList({"Form1", "finalForm"}));

        const QStringList &lines = resultsLedger.lines();
        QCOMPARE(lines.size(), 56);
        const QStringList head = {
            QStringLiteral(u"высота падения шарика,м"),    "0,196", "0,001", "",
            QStringLiteral(u"время падения шарика,с"),     "0,200", "0,020", "0,2",
            QStringLiteral(u"средняя дальность полета,м"), "0,207", "0,030", "0,21",
            QStringLiteral(u"начальная скорость,м/с"),     "1,035", "0,104", "1,04",
        };
        QCOMPARE(lines.mid(0, 16), head);
        // The coordinates: x and y at each instant in turn, the pupil's texts as typed along the rows.
        const QStringList tail = {
            QStringLiteral(u"координата Х0,м"), "0,000", "0,000", "0",
            QStringLiteral(u"координата Y0,м"), "0,000", "0,000", "0",
            QStringLiteral(u"координата Х1,м"), "0,052", "0,005", "0,05",
            QStringLiteral(u"координата Y1,м"), "0,012", "0,001", "0,012",
            QStringLiteral(u"координата Х2,м"), "0,104", "0,010", "0,1",
            QStringLiteral(u"координата Y2,м"), "0,049", "0,005", "0,049",
            QStringLiteral(u"координата Х3,м"), "0,155", "0,016", "0,15",
            QStringLiteral(u"координата Y3,м"), "0,110", "0,011", "0,11",
            QStringLiteral(u"координата Х4,м"), "0,207", "0,021", "0,2",
            QStringLiteral(u"координата Y4,м"), "0,196", "0,020", "0,196",
        };
        QCOMPARE(lines.mid(16), tail);

        // "заново": the title again, the ledger kept until the run is reset on the way in.
        Click(Control<PictureControl>(finalForm, "Image4"));
        QCOMPARE(VisibleScreens(), QStringList({"Form1"}));
        QCOMPARE(resultsLedger.count(), 56);
        WalkToThePlan();
        QCOMPARE(resultsLedger.count(), 0);
        QCOMPARE(labState.etapCount, 0);
        QCOMPARE(labState.puskCount, 0);
        for (int n = 1; n <= TForm4::kStages; ++n)
            QVERIFY(!Form4->etapDone(n));
        QVERIFY(Control<QLineEdit>(stolForm, "Edit1")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(skorForm, "Edit1")->text().isEmpty());
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            QVERIFY(grafForm->EditN(n)->text().isEmpty());

        // The second run is as complete as the first.
        QCOMPARE(MessageWatch::During([] { DoAllStages(QStringLiteral("0,9")); }), QStringList());
        QCOMPARE(resultsLedger.count(), 56);
        QCOMPARE(resultsLedger.line(15), QStringLiteral("0,9"));

        Click(Control<PictureControl>(finalForm, "Image3"));
        QCOMPARE(TerminateRequests(), 1);
    }
};

QTEST_MAIN(TestFullRun)
#include "tst_fullrun.moc"
