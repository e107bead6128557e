// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every screen of the program in its typical states to PNG files, for the README and for a
// teacher who wants to see the work before installing it. Runs without a display.
//
//     tool_gallery [output-folder]      (default: docs/gallery)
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
#include "screens/shell/nameUnit.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/screenform.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QString g_folder;
int g_failures = 0;

void Save(const QImage &image, const QString &name)
{
    const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

QImage Shot(QWidget *screen)
{
    QCoreApplication::processEvents();
    return screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A small window as it stands above the screen that called it: its client picture at its place
// relative to the 800×600 screen, with a thin frame where the window system would draw one.
QImage Above(const QImage &below, QWidget *window, QPoint at)
{
    QImage out = below;
    QPainter p(&out);
    const QImage top = window->grab().toImage();
    p.drawImage(at, top);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(QRect(at, top.size()).adjusted(-1, -1, 0, 0));
    return out;
}

// Runs `action`, and while the message window it opens is up, pictures it above `below` and closes it.
void ShotOfMessage(ScreenForm *below, const std::function<void()> &action, const QString &name)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!errForm->isVisible())
            return;
        watch.stop();
        const QPoint at((screenWidth - errForm->width()) / 2, (screenHeight - errForm->height()) / 2);
        Save(Above(Shot(below), errForm, at), name);
        errForm->Image2Click();
    });
    watch.start(1);
    action();
}

void Fill(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/gallery");
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_folder));
        return 1;
    }
    PrepareApplication();
    SetInstantPauses(true);
    SetTerminateHook([] {});
    CreateScreens();
    // Without real waiting the title's rolling ball would never stop once it started beneath the
    // other screens; one pass is all a picture needs.
    QObject::connect(Form1, &TForm1::stripFramePut, [](int step) {
        if (step == TForm1::kStripSteps - 1)
            Form1->ballRolling = false;
    });

    Form1->ShowScreen();
    Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
    Save(Shot(Form1), QStringLiteral("01-title"));
    Form1->Image1Click();
    Save(Shot(Form2), QStringLiteral("02-goals"));
    Form2->Image2Click();
    Save(Shot(Form3), QStringLiteral("03-equipment"));
    Form3->Image2Click();
    Save(Shot(oforForm), QStringLiteral("04-report-layout"));
    oforForm->Image2Click();
    Save(Shot(Form4), QStringLiteral("05-work-plan"));
    ShotOfMessage(
        Form4, [] { Form4->etapClick(3); }, QStringLiteral("06-message"));
    {
        // The pupil's name window, as reports ask for it before stage 1: the class not typed yet.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!nameForm->isVisible())
                return;
            watch.stop();
            Fill(nameForm->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral(u"Иванов Иван"));
            nameForm->Image2Click();
            const QPoint at((screenWidth - nameForm->width()) / 2, (screenHeight - nameForm->height()) / 2);
            Save(Above(Shot(Form4), nameForm, at), QStringLiteral("16-pupil-name"));
            nameForm->CloseScreen();
        });
        watch.start(1);
        PupilName pupil;
        nameForm->Ask(&pupil);
    }

    // Stage 1 on the bench: the chute set at 196 mm, the fall time typed.
    Form4->etapClick(1);
    stolForm->lotokImageMouseDown(Qt::LeftButton, QPoint(70, 30));
    stolForm->lotokImageMouseMove(
        QPoint(70, 30 + 84 - stolForm->findChild<PictureControl *>(QStringLiteral("lotokImage"))->y()));
    stolForm->lotokImageMouseUp(Qt::LeftButton, QPoint(70, 30));
    Fill(stolForm->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("0,2"));
    Save(Shot(stolForm), QStringLiteral("07-bench-stage1"));
    stolForm->Image1Click();

    // Stage 2: ten launches, each waited for, then the mean range typed.
    Form4->etapClick(2);
    stolForm->launchRandom().setSeedSource([] { return 12345u; });
    for (int i = 0; i < LabState::kLaunches; ++i) {
        stolForm->puskButtonClick();
        FormTimer::AdvanceClock(stolForm->findChild<FormTimer *>(QStringLiteral("Timer1"))
                                    ->interval()); // the launch delay on the stepped clock
    }
    Fill(stolForm->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("0,21"));
    Save(Shot(stolForm), QStringLiteral("08-bench-ten-launches"));
    stolForm->Image1Click();

    // The speed screen, and the calculator above it.
    Form4->etapClick(3);
    Fill(skorForm->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("1,04"));
    QTimer::singleShot(0, [] {
        Save(Above(Shot(skorForm), calcForm, QPoint(120, 32)), QStringLiteral("10-calculator"));
        calcForm->CloseScreen();
    });
    ShowCalculator();
    Save(Shot(skorForm), QStringLiteral("09-speed"));
    skorForm->Image1Click();

    Form4->etapClick(4);
    const QStringList answers = {QStringLiteral("0"),     QStringLiteral("0,048"), QStringLiteral("0,097"),
                                 QStringLiteral("0,145"), QStringLiteral("0,193"), QStringLiteral("0"),
                                 QStringLiteral("0,012"), QStringLiteral("0,049"), QStringLiteral("0,11"),
                                 QStringLiteral("0,196")};
    for (int n = 1; n <= TgrafForm::kFields; ++n)
        Fill(grafForm->EditN(n), answers.at(n - 1));
    Save(Shot(grafForm), QStringLiteral("11-trajectory"));
    grafForm->Image1Click();

    Form4->etapClick(5);
    Save(Shot(voprForm), QStringLiteral("12-questions"));
    voprForm->Image1Click();
    Form4->Image2Click(); // all five stages started: the results
    Save(Shot(finalForm), QStringLiteral("13-results"));

    DestroyScreens();
    return g_failures == 0 ? 0 : 1;
}
