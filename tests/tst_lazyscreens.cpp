// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up creates only the title; every other screen is created the first time it is needed and must
// look and behave as if it had been created at start-up with the others. The same walk runs in two child
// processes, one with the screens created on demand and one with all twelve created up front, and each
// screen they reach must come out pixel for pixel the same.
#include "app/screenset.h"
#include "app/startup.h"
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/textink.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

using namespace labtest;

namespace {

// The names of the screens that exist now, in the fixed order.
QString Created()
{
    const std::pair<const char *, bool> all[] = {
        {"Form1", Form1.created()},       {"Form2", Form2.created()},         {"Form3", Form3.created()},
        {"Form4", Form4.created()},       {"errForm", errForm.created()},     {"stolForm", stolForm.created()},
        {"calcForm", calcForm.created()}, {"skorForm", skorForm.created()},   {"grafForm", grafForm.created()},
        {"voprForm", voprForm.created()}, {"finalForm", finalForm.created()}, {"oforForm", oforForm.created()}};
    QStringList names;
    for (const auto &[name, exists] : all)
        if (exists)
            names.append(QString::fromLatin1(name));
    return names.join(u' ');
}

enum class Making { Lazy, Eager, Ahead };

// The pupil's walk, saving every screen it reaches as `dir`/NN-name.png and what it read as state.txt.
// Ahead: the screens are made, their pictures decoded and texts drawn, after the title has been shown.
int Walk(Making making, const QString &dir)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    PrepareApplication();
    SetInstantPauses(true);
    // The eager walk also blends every text anew, so the screens it saves show what the kept text of
    // the others must come out as.
    if (making == Making::Eager)
        TextInk::SetEnabled(false);
    if (making == Making::Eager)
        CreateScreens();
    else
        StartScreens();
    QStringList state{QStringLiteral("at start-up: ") + Created()};
    int shot = 0;
    auto save = [&](ScreenForm *screen, const char *name) {
        QCoreApplication::processEvents();
        screen->grab().save(QStringLiteral("%1/%2-%3.png")
                                .arg(dir)
                                .arg(++shot, 2, 10, QLatin1Char('0'))
                                .arg(QString::fromLatin1(name)));
    };
    Form1->ShowScreen();
    Control<FormTimer>(Form1, "Timer1")->stop(); // the strip is the title's own affair here
    if (making == Making::Ahead) {
        PrepareScreensAhead();
        state.append(QStringLiteral("as it starts: ") + Created());
        for (int turn = 0; turn < 100 && !finalForm.created(); ++turn)
            QCoreApplication::processEvents();
        state.append(QStringLiteral("made ahead: ") + Created());
    }
    save(Form1, "title");
    Click(Control<PictureControl>(Form1, "Image1"));
    save(Form2, "goals");
    Click(Control<PictureControl>(Form2, "Image2"));
    save(Form3, "equipment");
    Click(Control<PictureControl>(Form3, "Image2"));
    save(oforForm, "report");
    state.append(QStringLiteral("before the plan: ") + Created());
    Click(Control<PictureControl>(oforForm, "Image2")); // the reset, then the plan
    save(Form4, "plan");
    Click(StageLink(1));
    save(stolForm, "bench");
    DragChuteTo(84);
    Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
    save(stolForm, "bench-set");
    state.append(QStringLiteral("chute %1, height %2")
                     .arg(stolForm->chuteTop())
                     .arg(Control<TextLabel>(stolForm, "Label2")->text()));
    Click(Control<PictureControl>(stolForm, "Image1"));
    save(Form4, "plan-after-stage-1");
    state.append(QStringLiteral("stages %1, ledger %2").arg(labState.etapCount).arg(resultsLedger.lines().join(u'|')));
    // The questions of stage 5, which lead to the results; made ahead, the results are painted while
    // the questions are shown.
    voprForm->ShowScreen();
    save(voprForm, "questions");
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    voprForm->CloseScreen();
    // The results screen, reached at the same moment of the stepped clock in both runs.
    Form4->CloseScreen();
    Control<FormTimer>(Form1, "Timer1")
        ->stop(); // the title beneath is active again; its strip would never end without real time
    FormTimer::AdvanceClock(2000 - int(FormTimer::ClockMs() % 2000) + 37 * 80);
    finalForm->ShowScreen();
    save(finalForm, "results");
    state.append(QStringLiteral("bounce step %1").arg(finalForm->bounce().finaleStep));
    QFile out(dir + QStringLiteral("/state.txt"));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(state.join(u'\n').toUtf8());
    DestroyScreens();
    return 0;
}

} // namespace

class TestLazyScreens : public QObject
{
    Q_OBJECT
private slots:
    void lazyScreensMatchEagerOnes()
    {
        QTemporaryDir lazyDir, eagerDir, aheadDir;
        QVERIFY(lazyDir.isValid() && eagerDir.isValid() && aheadDir.isValid());
        for (const auto &[mode, dir] : {std::pair{"--walk-lazy", &lazyDir}, std::pair{"--walk-eager", &eagerDir},
                                        std::pair{"--walk-ahead", &aheadDir}}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), dir->path()});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
        }
        auto read = [](const QTemporaryDir &d) {
            QFile f(d.filePath(QStringLiteral("state.txt")));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
        };
        const QStringList lazy = read(lazyDir), eager = read(eagerDir), ahead = read(aheadDir);
        QCOMPARE(lazy.size(), 5);
        // Start-up builds only the title; the walk builds what it reaches.
        QCOMPARE(lazy.at(0), QStringLiteral("at start-up: Form1"));
        QCOMPARE(lazy.at(1), QStringLiteral("before the plan: Form1 Form2 Form3 oforForm"));
        QCOMPARE(eager.at(0), QStringLiteral("at start-up: Form1 Form2 Form3 Form4 errForm stolForm calcForm skorForm "
                                             "grafForm voprForm finalForm oforForm"));
        QCOMPARE(lazy.mid(2), eager.mid(2));
        // Made ahead: nothing before the event loop turns, then every screen a run meets but the message.
        QCOMPARE(ahead.size(), 7);
        QCOMPARE(ahead.at(1), QStringLiteral("as it starts: Form1"));
        QCOMPARE(ahead.at(2), QStringLiteral("made ahead: Form1 Form2 Form3 Form4 stolForm calcForm skorForm grafForm "
                                             "voprForm finalForm oforForm"));
        QCOMPARE(ahead.mid(4), eager.mid(2));
        QVERIFY(lazy.at(3).startsWith(QStringLiteral("stages 1, ledger ")));

        const QStringList shots = QDir(eagerDir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(shots.size(), 10);
        for (const QString &name : shots) {
            const QImage a(lazyDir.filePath(name)), b(eagerDir.filePath(name)), c(aheadDir.filePath(name));
            QVERIFY2(!a.isNull() && a.size() == QSize(800, 600), qPrintable(name));
            QVERIFY2(a == b, qPrintable(name + QStringLiteral(" differs")));
            QVERIFY2(c == b, qPrintable(name + QStringLiteral(" differs when made ahead")));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && std::strncmp(argv[1], "--walk-", 7) == 0) {
        QApplication app(argc, argv);
        const Making making = std::strcmp(argv[1], "--walk-eager") == 0   ? Making::Eager
                              : std::strcmp(argv[1], "--walk-ahead") == 0 ? Making::Ahead
                                                                          : Making::Lazy;
        return Walk(making, QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestLazyScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lazyscreens.moc"
