// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's choices: the window system, the display scale from the options and the settings, the
// socket of the one running copy.
#include "app/displayscale.h"
#include "app/platformchoice.h"
#include "app/singleinstance.h"

#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void platform_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("userChose");
        const QStringList none{QStringLiteral("lab2")};
        QTest::newRow("X11 session") << none << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("xcb")
                                     << false;
        QTest::newRow("Wayland session with XWayland") << none << QByteArray() << QByteArray(":0")
                                                       << QByteArray("wayland-0") << QByteArray("xcb;wayland") << false;
        QTest::newRow("Wayland only") << none << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray()
                                      << false;
        QTest::newRow("QT_QPA_PLATFORM chosen")
            << none << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray() << true;
        QTest::newRow("offscreen chosen")
            << none << QByteArray("offscreen") << QByteArray(":0") << QByteArray() << QByteArray() << true;
        QTest::newRow("-platform chosen")
            << QStringList{QStringLiteral("lab2"), QStringLiteral("-platform"), QStringLiteral("wayland")}
            << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray() << true;
        QTest::newRow("--platform chosen")
            << QStringList{QStringLiteral("lab2"), QStringLiteral("--platform"), QStringLiteral("wayland")}
            << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray() << true;
        QTest::newRow("blank QT_QPA_PLATFORM is no choice")
            << none << QByteArray(" ") << QByteArray(":1") << QByteArray() << QByteArray("xcb") << false;
        QTest::newRow("program called -platform is no choice")
            << QStringList{QStringLiteral("-platform")} << QByteArray() << QByteArray(":1") << QByteArray()
            << QByteArray("xcb") << false;
    }
    void platform()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, platform);
        QFETCH(bool, userChose);
        const PlatformChoice c = ChoosePlatform(arguments, qpa, display, wayland);
        QCOMPARE(c.platform, platform);
        QCOMPARE(c.userChose, userChose);
    }

    void waylandPlatformNames()
    {
        QVERIFY(IsWaylandPlatform(QStringLiteral("wayland")));
        QVERIFY(IsWaylandPlatform(QStringLiteral("wayland-egl")));
        QVERIFY(!IsWaylandPlatform(QStringLiteral("xcb")));
        QVERIFY(!IsWaylandPlatform(QStringLiteral("offscreen")));
        QVERIFY(WaylandNotice().contains(QStringLiteral("Wayland")));
    }

    void scaleOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("kind"); // -1 none, 0 factor, 1 fit
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("error");
        const QString p = QStringLiteral("lab2");
        const QStringList only{p};
        QTest::newRow("none") << only << only << -1 << 1.0 << false;
        QTest::newRow("factor") << QStringList{p, "--scale", "2"} << only << 0 << 2.0 << false;
        QTest::newRow("joined") << QStringList{p, "--scale=1.5"} << only << 0 << 1.5 << false;
        QTest::newRow("decimal comma") << QStringList{p, "--scale", "1,25"} << only << 0 << 1.25 << false;
        QTest::newRow("fit") << QStringList{p, "--scale", "fit"} << only << 1 << 1.0 << false;
        QTest::newRow("other options stay")
            << QStringList{p, "--results-dir", "/x", "--scale", "3", "-platform", "xcb"}
            << QStringList{p, "--results-dir", "/x", "-platform", "xcb"} << 0 << 3.0 << false;
        QTest::newRow("last one counts") << QStringList{p, "--scale", "2", "--scale", "fit"} << only << 1 << 1.0
                                         << false;
        QTest::newRow("missing value") << QStringList{p, "--scale"} << only << -1 << 1.0 << true;
        QTest::newRow("word") << QStringList{p, "--scale", "big"} << only << -1 << 1.0 << true;
        QTest::newRow("zero") << QStringList{p, "--scale", "0"} << only << -1 << 1.0 << true;
        QTest::newRow("negative") << QStringList{p, "--scale=-2"} << only << -1 << 1.0 << true;
        QTest::newRow("too large") << QStringList{p, "--scale", "50"} << only << -1 << 1.0 << true;
        QTest::newRow("not a number") << QStringList{p, "--scale", "nan"} << only << -1 << 1.0 << true;
        QTest::newRow("a bad one is not mended by a later good one")
            << QStringList{p, "--scale", "x", "--scale", "2"} << only << -1 << 1.0 << true;
    }
    void scaleOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, left);
        QFETCH(int, kind);
        QFETCH(double, factor);
        QFETCH(bool, error);
        const ScaleOption o = TakeScaleOption(arguments);
        QCOMPARE(arguments, left);
        QCOMPARE(!o.error.isEmpty(), error);
        if (error)
            QVERIFY(o.error.contains(QStringLiteral("--scale")));
        QCOMPARE(o.scale.has_value(), kind >= 0);
        if (kind >= 0) {
            QCOMPARE(int(o.scale->kind), kind);
            if (kind == 0)
                QCOMPARE(o.scale->factor, factor);
        }
    }

    void scaleSettings_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("user");
        QTest::addColumn<double>("factor"); // 0: none, -1: fit
        QTest::addColumn<bool>("warning");
        QTest::newRow("no files") << QString() << QString() << 0.0 << false;
        QTest::newRow("the computer's") << "[Display]\nScale=2\n" << QString() << 2.0 << false;
        QTest::newRow("the user's wins") << "[Display]\nScale=2\n"
                                         << "[Display]\nScale=fit\n"
                                         << -1.0 << false;
        QTest::newRow("decimal comma") << QString() << "[Display]\nScale=1,5\n" << 1.5 << false;
        QTest::newRow("other keys only") << "[Reports]\nFolder=/srv\n" << QString() << 0.0 << false;
        QTest::newRow("bad value ignored") << QString() << "[Display]\nScale=huge\n" << 0.0 << true;
        QTest::newRow("bad user value leaves the computer's") << "[Display]\nScale=3\n"
                                                              << "[Display]\nScale=0\n"
                                                              << 3.0 << true;
    }
    void scaleSettings()
    {
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(double, factor);
        QFETCH(bool, warning);
        QTemporaryDir dir;
        const auto write = [&](const QString &name, const QString &text) -> QString {
            const QString path = dir.filePath(name);
            QFile f(path);
            if (!text.isNull() && f.open(QIODevice::WriteOnly))
                f.write(text.toUtf8());
            return path;
        };
        const QString systemFile = write(QStringLiteral("system.conf"), system);
        const QString userFile = write(QStringLiteral("user.conf"), user);
        QString said;
        const std::optional<DisplayScale> s = ScaleFromSettings(systemFile, userFile, &said);
        QCOMPARE(!said.isEmpty(), warning);
        if (factor == 0.0)
            QVERIFY(!s);
        else if (factor < 0)
            QCOMPARE(s, (DisplayScale{DisplayScale::Kind::Fit, 1.0}));
        else
            QCOMPARE(s, (DisplayScale{DisplayScale::Kind::Factor, factor}));
    }

    void fitFactor_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<double>("factor");
        QTest::newRow("800x600") << QSize(800, 600) << 1.0;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.8;
        QTest::newRow("1920x1040 with a panel") << QSize(1920, 1040) << 1.73;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 3.6;
        QTest::newRow("960x540 at 200 %") << QSize(960, 540) << 0.9;
        QTest::newRow("tiny") << QSize(100, 100) << 0.5;
    }
    void fitFactor()
    {
        QFETCH(QSize, desktop);
        QFETCH(double, factor);
        QCOMPARE(FitFactor(desktop), factor);
        QVERIFY(800 * FitFactor(desktop) <= std::max(desktop.width(), 400));
    }

    void socketPerUserAndDisplay()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const QString a = SingleInstance::SocketName(QStringLiteral(":1"));
        QCOMPARE(a, SingleInstance::SocketName(QStringLiteral(":1.0")));
        QVERIFY(a != SingleInstance::SocketName(QStringLiteral(":2")));
        QVERIFY(a.startsWith(runtime.path() + QLatin1Char('/')));
        QVERIFY(!QFileInfo(a).fileName().contains(QLatin1Char(':')));
    }

    // A socket left by a copy that died is taken over; a live copy is asked to come to the front.
    void secondCopyAsksTheFirst()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const QString name = SingleInstance::SocketName(QStringLiteral(":9"));
        {
            QFile stale(name); // a plain file where the socket was
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance first(name);
        QVERIFY(!first.AnotherCopyRuns());
        QSignalSpy front(&first, &SingleInstance::frontRequested);
        bool secondSawFirst = false;
        // The second copy's blocking connect needs the first one's loop running; a thread plays it.
        QThread *second = QThread::create([&] { secondSawFirst = SingleInstance(name).AnotherCopyRuns(); });
        second->start();
        QTRY_VERIFY(second->isFinished());
        delete second;
        QVERIFY(secondSawFirst);
        QTRY_COMPARE(front.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
