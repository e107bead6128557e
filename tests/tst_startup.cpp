// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's choices: the window system, the display scale from the options and the settings, the
// socket of the one running copy.
#include "app/displayscale.h"
#include "app/platformchoice.h"
#include "app/programoptions.h"
#include "app/singleinstance.h"

#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cstring>
#include <latch>
#include <numeric>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks the decisions made while the program starts, by feeding them command lines, environment
// values, settings files and display sizes and comparing the answers. Qt Test runs a slot named
// X_data first and then calls X once per row, where QFETCH reads the columns back by name and
// type. Slots share no members, so the order of tests carries no state; those that need files work
// in a temporary folder of their own. The single-instance tests go further than tables: they
// create real sockets, folders and threads and let several copies compete for the same display.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover what the user can say (arguments, QT_QPA_PLATFORM) against what the session
    // offers (an X display, a Wayland display). An explicit choice wins over both displays, and
    // then the expected platform is empty.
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
        // Qt tries a semicolon-separated platform list from left to right, so the order matters:
        // xcb goes first and wayland is the fallback.
        QTest::newRow("Wayland session with XWayland") << none << QByteArray() << QByteArray(":0")
                                                       << QByteArray("wayland-0") << QByteArray("xcb;wayland") << false;
        // Without an X display the expected platform is empty although nobody chose one, so
        // userChose must stay false here.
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
        // The value is a single space, not an empty array, so a plain test for emptiness would
        // take it for a choice.
        QTest::newRow("blank QT_QPA_PLATFORM is no choice")
            << none << QByteArray(" ") << QByteArray(":1") << QByteArray() << QByteArray("xcb") << false;
        // Element 0 of the arguments is the program's own name. A search for the option has to
        // begin at element 1, or a program file with this name would count as a choice.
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
        // Both fields are needed: an empty platform is expected for "Wayland only" as well as for
        // the rows where the user chose, and userChose alone tells them apart.
        QCOMPARE(c.platform, platform);
        QCOMPARE(c.userChose, userChose);
    }

    void waylandPlatformNames()
    {
        QVERIFY(IsWaylandPlatform(QStringLiteral("wayland")));
        // The variant with a suffix counts too, so comparing with the bare name "wayland" would
        // not be enough.
        QVERIFY(IsWaylandPlatform(QStringLiteral("wayland-egl")));
        QVERIFY(!IsWaylandPlatform(QStringLiteral("xcb")));
        QVERIFY(!IsWaylandPlatform(QStringLiteral("offscreen")));
        QVERIFY(WaylandNotice().contains(QStringLiteral("Wayland")));
    }

    // Each row gives the command line before the call and, in "left", what must remain of it
    // afterwards.
    void scaleOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("kind"); // -1 none, 0 factor, 1 fit
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("error");
        const QString p = QStringLiteral("lab2");
        const QStringList only{p};
        // When kind is not 0 the factor column is only a filler, because the test compares factors
        // for kind 0 alone.
        QTest::newRow("none") << only << only << -1 << 1.0 << false;
        QTest::newRow("factor") << QStringList{p, "--scale", "2"} << only << 0 << 2.0 << false;
        QTest::newRow("joined") << QStringList{p, "--scale=1.5"} << only << 0 << 1.5 << false;
        QTest::newRow("decimal comma") << QStringList{p, "--scale", "1,25"} << only << 0 << 1.25 << false;
        QTest::newRow("fit") << QStringList{p, "--scale", "fit"} << only << 1 << 1.0 << false;
        // The option is cut out together with its value, while its neighbours keep their order.
        // Six items follow the program name here and four remain.
        QTest::newRow("other options stay")
            << QStringList{p, "--results-dir", "/x", "--scale", "3", "-platform", "xcb"}
            << QStringList{p, "--results-dir", "/x", "-platform", "xcb"} << 0 << 3.0 << false;
        QTest::newRow("last one counts") << QStringList{p, "--scale", "2", "--scale", "fit"} << only << 1 << 1.0
                                         << false;
        // The option is removed even when its value is missing or bad, so "left" is the bare
        // program name in the error rows as well.
        QTest::newRow("missing value") << QStringList{p, "--scale"} << only << -1 << 1.0 << true;
        QTest::newRow("word") << QStringList{p, "--scale", "big"} << only << -1 << 1.0 << true;
        QTest::newRow("zero") << QStringList{p, "--scale", "0"} << only << -1 << 1.0 << true;
        QTest::newRow("negative") << QStringList{p, "--scale=-2"} << only << -1 << 1.0 << true;
        QTest::newRow("too large") << QStringList{p, "--scale", "50"} << only << -1 << 1.0 << true;
        // Text such as "nan" can convert to a double without an error, and NaN compares false with
        // any bound. A check written as "too small or too large" would let it through.
        QTest::newRow("not a number") << QStringList{p, "--scale", "nan"} << only << -1 << 1.0 << true;
        // Errors stick: "x" is refused first, and the valid 2 after it neither clears the error
        // nor yields a scale. Among valid values, by contrast, the last one counts.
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
        // TakeScaleOption edits the list it is given, which is why the fetched copy is not const
        // and is compared with "left" after the call.
        const ScaleOption o = TakeScaleOption(arguments);
        QCOMPARE(arguments, left);
        QCOMPARE(!o.error.isEmpty(), error);
        if (error)
            QVERIFY(o.error.contains(QStringLiteral("--scale")));
        QCOMPARE(o.scale.has_value(), kind >= 0);
        if (kind >= 0) {
            // The cast ties the table to the order of the enumerators: Factor must be 0 and Fit
            // must be 1. The surrounding test on kind also keeps an empty optional from being
            // dereferenced.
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
        // A null QString stands for a file that does not exist, which differs from a file with no
        // text in it.
        QTest::newRow("no files") << QString() << QString() << 0.0 << false;
        QTest::newRow("the computer's") << "[Display]\nScale=2\n" << QString() << 2.0 << false;
        QTest::newRow("the user's wins") << "[Display]\nScale=2\n"
                                         << "[Display]\nScale=fit\n"
                                         << -1.0 << false;
        QTest::newRow("decimal comma") << QString() << "[Display]\nScale=1,5\n" << 1.5 << false;
        QTest::newRow("other keys only") << "[Reports]\nFolder=/srv\n" << QString() << 0.0 << false;
        QTest::newRow("bad value ignored") << QString() << "[Display]\nScale=huge\n" << 0.0 << true;
        // A bad value in the user's file does not hide the computer's: Scale=0 is refused with a
        // warning, and the 3 from the system file still applies.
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
        // Returns the path whether or not it creates the file, so the rows with null text hand
        // over the name of a missing file. The QFile is closed when the lambda returns, so the
        // text is on disk before the settings are read.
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

    // The expected factor is the smaller of width/800 and height/600, cut down to hundredths and
    // not rounded up. For 1920x1040 these are 2.4 and 1.733, giving 1.73; for 100x100 the result
    // would be 0.12, so the lower limit 0.5 applies.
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
        // At the lower limit 0.5 a width of 800 still takes 400, which is more than a tiny desktop
        // has, hence the max. For 1920x1080 the check reads 1440 <= 1920; for 100x100 it reads 400
        // <= 400.
        QVERIFY(800 * FitFactor(desktop) <= std::max(desktop.width(), 400));
    }

    // Two spellings of one display must give one key, or two copies on the same screen would not
    // find each other. Different displays must give different keys, or a copy on one would block
    // the other.
    void displayKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow(":0 and unix:0") << ":0"
                                       << "unix:0" << true;
        QTest::newRow(":0 and :0.0") << ":0"
                                     << ":0.0" << true;
        QTest::newRow(":0 and unix:0.0") << ":0"
                                         << "unix:0.0" << true;
        // The screen number after the dot is dropped for remote displays too, since it names a
        // screen of the same server.
        QTest::newRow("a remote screen") << "host:10.0"
                                         << "host:10" << true;
        QTest::newRow(":0 and :1") << ":0"
                                   << ":1" << false;
        QTest::newRow("local and remote") << ":10"
                                          << "host:10.0" << false;
        QTest::newRow("two hosts") << "host:10"
                                   << "other:10" << false;
        // Simply replacing the colon by an underscore would turn both names into a_b_1 and merge
        // two displays, so the replacement has to be reversible.
        QTest::newRow("escaped, not merged") << "a_b:1"
                                             << "a:b:1" << false;
        QTest::newRow("two Wayland displays") << "wayland-0"
                                              << "wayland-1" << false;
    }
    void displayKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString ka = SingleInstance::DisplayKey(a), kb = SingleInstance::DisplayKey(b);
        QCOMPARE(ka == kb, same);
        // The key becomes part of a file name, as secondCopyAsksTheFirst shows with folder + "/" +
        // key + ".socket". A slash in it would point into another folder, and an empty key would
        // give displays a common name.
        for (const QString &k : {ka, kb})
            QVERIFY2(!k.contains(QLatin1Char('/')) && !k.contains(QLatin1Char(':')) && !k.isEmpty(), qPrintable(k));
    }

    // Where the socket and the lock live, and the folders refused: only the user may enter it.
    void socketFolder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("where"); // runtime, temp or refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("in the runtime folder, made 0700") << "runtime"
                                                          << "runtime" << QString();
        QTest::newRow("made again: found as left") << "runtime, twice"
                                                   << "runtime" << QString();
        QTest::newRow("no runtime folder") << "no runtime"
                                           << "temp" << QString();
        // A runtime folder with the wrong mode leads to the temporary folder without a complaint.
        // The rows below differ: there the lab2 folder itself is wrong, and the answer is a
        // refusal with a reason.
        QTest::newRow("a runtime folder open to others is passed over") << "runtime 0755"
                                                                        << "temp" << QString();
        QTest::newRow("open to others") << "lab2 0755"
                                        << "refused" << u"открыта другим"_s;
        QTest::newRow("a symbolic link") << "lab2 symlink"
                                         << "refused" << u"символическая ссылка"_s;
        QTest::newRow("a file") << "lab2 file"
                                << "refused" << u"не папка"_s;
        QTest::newRow("another account's") << "lab2 other"
                                           << "refused" << u"другому пользователю"_s;
    }
    void socketFolder()
    {
        QFETCH(QString, setup);
        QFETCH(QString, where);
        QFETCH(QString, reason);
        QTemporaryDir root;
        const QString runtime = root.filePath("runtime"), temp = root.filePath("tmp");
        QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(temp));
        // The mode is set explicitly because the one mkpath gives depends on the umask of whoever
        // runs the test.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), setup == "runtime 0755" ? 0755 : 0700) == 0);
        // As root the other account is real (the folder is given to nobody); else the folder is ours and
        // the program is told it runs for another user.
        const bool other = setup == "lab2 other";
        // For an ordinary user with id 1000 the call is told 1001, so the folder lab2-1001, owned
        // by 1000, looks like somebody else's. As root the id stays 0 and the folder's owner is
        // changed instead.
        const uid_t uid = other && ::geteuid() != 0 ? ::getuid() + 1 : ::getuid();
        // The path the test occupies in advance, or an empty string where it prepares nothing.
        // Below the temporary folder the name carries the user id, because accounts share that
        // place; below the runtime folder it is plain lab2.
        const QString own = other                      ? temp + QStringLiteral("/lab2-%1").arg(uid)
                            : setup.startsWith("lab2") ? runtime + "/lab2"
                                                       : QString();
        const auto privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        if (setup == "lab2 0755") {
            // Asks for mode 0705: full rights for the owner, plus reading and entering for others.
            QVERIFY(QDir().mkdir(own, privateMode | QFile::ReadOther | QFile::ExeOther));
        } else if (other) {
            QVERIFY(QDir().mkdir(own, privateMode));
            if (::geteuid() == 0)
                QVERIFY(::chown(QFile::encodeName(own).constData(), 65534, 65534) == 0);
        } else if (setup == "lab2 symlink") {
            // The link's target is a private folder of our own, so a check that followed the link
            // would find nothing to object to. Only looking at the link itself gives the expected
            // refusal.
            QVERIFY(QDir().mkdir(root.filePath("elsewhere"), privateMode));
            QVERIFY(QFile::link(root.filePath("elsewhere"), own));
        } else if (setup == "lab2 file") {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString problem;
        // The "lab2 other" row gets no runtime folder, since its prepared folder lies under the
        // temporary one and would otherwise not be looked at.
        const QString folder =
            SingleInstance::Folder(setup == "no runtime" || other ? QString() : runtime, temp, uid, &problem);
        // The second call meets the folder made by the first and must accept it, as every later
        // start of the program does.
        if (setup == "runtime, twice")
            QCOMPARE(SingleInstance::Folder(runtime, temp, uid, &problem), folder);
        if (where == "refused") {
            QVERIFY(folder.isEmpty());
            QVERIFY2(problem.contains(reason), qPrintable(problem));
            // The message has to name the folder, so that the user knows which one to put right.
            QVERIFY(problem.contains(own));
            // The start goes on: asked without a folder, it serves nothing and refuses nothing.
            SingleInstance none(folder, ":3");
            QVERIFY(!none.AnotherCopyRuns());
            return;
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(folder, where == "runtime" ? runtime + "/lab2" : temp + QStringLiteral("/lab2-%1").arg(uid));
        struct stat st;
        // lstat does not follow links, so S_ISDIR below fails if the folder returned is a symbolic
        // link to a directory.
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // st_mode also holds the file type, so the mask 0777 leaves just the permission bits for
        // the comparison.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    // A socket left by a copy that died (or a plain file in its place) is taken over; a live copy is
    // asked to come to the front; a copy that has ended leaves no socket behind.
    void secondCopyAsksTheFirst_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing left") << "nothing";
        QTest::newRow("a plain file") << "file";
        QTest::newRow("a dead copy's socket") << "socket";
    }
    void secondCopyAsksTheFirst()
    {
        QFETCH(QString, left);
        QTemporaryDir runtime;
        QString problem;
        // The same folder serves as runtime and as temporary folder; QTemporaryDir creates it for
        // its owner alone, which the runtime folder must be.
        const QString folder = SingleInstance::Folder(runtime.path(), runtime.path(), ::getuid(), &problem);
        QVERIFY2(!folder.isEmpty(), qPrintable(problem));
        // Spells out the socket's file name independently of the class, so that a leftover can be
        // put exactly where the first copy will want to listen. A change of the naming scheme must
        // be made here as well.
        const QByteArray path = QFile::encodeName(folder + "/" + SingleInstance::DisplayKey(":9") + ".socket");
        if (left == "file") {
            QFile stale(QString::fromLocal8Bit(path));
            QVERIFY(stale.open(QIODevice::WriteOnly));
        } else if (left == "socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            // The braces zeroed the structure, so the copied path is followed by its terminator.
            // The path has to be shorter than sun_path, a small fixed array.
            std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
            QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0);
            ::close(fd); // the file stays, nobody listens
        }
        // The three copies in this test name display 9 as ":9.0", "unix:9" and ":9", so they meet
        // only because DisplayKey maps these to one key.
        SingleInstance first(folder, ":9.0");
        QVERIFY(!first.AnotherCopyRuns());
        QVERIFY2(first.problem().isEmpty(), qPrintable(first.problem()));
        // The spy counts signals from its construction on, so it must exist before the second copy
        // makes its request.
        QSignalSpy front(&first, &SingleInstance::frontRequested);
        SingleInstance second(folder, "unix:9");
        QVERIFY(second.AnotherCopyRuns());
        // The request need not have arrived when AnotherCopyRuns returns. QTRY_COMPARE keeps
        // processing events while it waits, which gives the first copy the chance to handle it.
        QTRY_COMPARE(front.count(), 1);
        first.stopServing();
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(path)));
        // The first object still exists but has stopped serving, so the third must be able to take
        // its place. This shows that stopServing gives up everything that kept others out, not
        // just the socket file.
        SingleInstance third(folder, ":9");
        QVERIFY(!third.AnotherCopyRuns());
    }

    // Ten starts at the same moment, from a cold start: exactly one serves, the nine others find it.
    void tenStartsLeaveOne()
    {
        constexpr int kStarts = 10;
        // A race shows itself only by chance, so the contest is repeated, each round in a new
        // empty folder.
        for (int round = 0; round < 20; ++round) {
            QTemporaryDir runtime;
            const QString base = runtime.path();
            // A latch can be used once, hence one per round. It opens when all ten threads have
            // arrived, so a thread must not leave its function before reaching it.
            std::latch checked(kStarts);
            // Each thread writes its own element and the main thread reads them after joining, so
            // no lock is needed. They are ints so that adding them up counts the copies that
            // serve.
            std::array<int, kStarts> served{};
            std::vector<std::unique_ptr<QThread>> threads;
            // The index is captured by value because the loop changes it; the rest is captured by
            // reference and outlives the threads, which are joined before the round ends.
            for (int i = 0; i < kStarts; ++i)
                threads.emplace_back(QThread::create([&, i] {
                    QString problem;
                    SingleInstance start(SingleInstance::Folder(base, base, ::getuid(), &problem),
                                         i % 2 ? QStringLiteral(":4") : QStringLiteral("unix:4.0"));
                    // A start that met a problem may also report no other copy, so it counts as
                    // serving only if neither the folder nor the instance complained. The object
                    // must live past the latch: if it ended sooner, a late start could serve too
                    // and the sum would be 2.
                    served[i] = !start.AnotherCopyRuns() && problem.isEmpty() && start.problem().isEmpty();
                    checked.arrive_and_wait(); // the one serving stays until every start has looked
                }));
            // The threads are created first and started in a loop of their own, which brings the
            // starts closer together.
            for (auto &t : threads)
                t->start();
            for (auto &t : threads)
                QVERIFY(t->wait());
            QCOMPARE(std::accumulate(served.begin(), served.end(), 0), 1);
        }
    }

    void environmentScale_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("factor"); // 0: none
        QTest::addColumn<bool>("warning");
        QTest::newRow("unset") << QByteArray() << 0.0 << false;
        QTest::newRow("1") << QByteArray("1") << 1.0 << false;
        QTest::newRow("2.5") << QByteArray("2.5") << 2.5 << false;
        QTest::newRow("decimal comma") << QByteArray("1,5") << 1.5 << false;
        QTest::newRow("0.5") << QByteArray("0.5") << 0.5 << false;
        // Blanks around the number are accepted, and 5 itself is still within the range; 5.01
        // below is not.
        QTest::newRow("5") << QByteArray(" 5 ") << 5.0 << false;
        // Besides plain words, these include values that convert to a number but are of no use as
        // a factor: infinities, NaN, and finite numbers just outside 0.5 to 5 or far beyond it.
        // "2x" checks that trailing text is not ignored.
        for (const char *bad : {"0", "nan", "1e-308", "inf", "-inf", "-1", "0.49", "5.01", "100", "1e308", "abc", "2x"})
            QTest::newRow(bad) << QByteArray(bad) << 0.0 << true;
    }
    void environmentScale()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, factor);
        QFETCH(bool, warning);
        QString said;
        const std::optional<double> f = EnvironmentScale(value, &said);
        // Zero can stand for "no factor" because the smallest accepted value is 0.5.
        QCOMPARE(f.value_or(0.0), factor);
        QCOMPARE(!said.isEmpty(), warning);
        if (warning)
            QVERIFY2(said.contains("QT_SCALE_FACTOR") && said.contains(QString::fromLatin1(value)), qPrintable(said));
    }

    // The factor handed to Qt: asked, or the largest that fits where the asked one would not.
    void fittedScale_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("asked");  // 0: none, -1: fit
        QTest::addColumn<QSize>("desktop"); // logical, at the base factor
        QTest::addColumn<bool>("looks");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("notice");
        QTest::newRow("nothing asked") << 1.0 << 0.0 << QSize() << false << 1.0 << false;
        QTest::newRow("smaller") << 1.0 << 0.5 << QSize() << false << 0.5 << false;
        QTest::newRow("2 on 3840x2160") << 1.0 << 2.0 << QSize(3840, 2160) << true << 2.0 << false;
        QTest::newRow("2 on 1920x1080") << 1.0 << 2.0 << QSize(1920, 1080) << true << 1.8 << true;
        // The desktop is measured in units already enlarged by the base factor: 960x540 at 2 is
        // 1920x1080, which allows 1.8. The result is the whole factor, not one to be multiplied by
        // the base again.
        QTest::newRow("QT_SCALE_FACTOR=2 on 1920x1080") << 2.0 << 0.0 << QSize(960, 540) << true << 1.8 << true;
        // Base and option multiply to 25, far too much. The desktop is 204x153 at factor 5, or
        // 1020x765, and both 1020/800 and 765/600 give 1.275, cut to 1.27.
        QTest::newRow("QT_SCALE_FACTOR=5 --scale 5 on 1024x768")
            << 5.0 << 5.0 << QSize(204, 153) << true << 1.27 << true;
        // "Fit" asks for whatever fits, so getting 1.8 is no departure from the request and needs
        // no notice, unlike the rows that asked for 2.
        QTest::newRow("fit") << 1.0 << -1.0 << QSize(1920, 1080) << true << 1.8 << false;
        QTest::newRow("fit at QT_SCALE_FACTOR=2") << 2.0 << -1.0 << QSize(960, 540) << true << 1.8 << false;
        QTest::newRow("fit, QT_SCALE_FACTOR=5 on 1024x768") << 5.0 << -1.0 << QSize(204, 153) << true << 1.27 << false;
        QTest::newRow("never below 0.5") << 1.0 << 2.0 << QSize(100, 100) << true << 0.5 << true;
        // The product 25 is limited to 5 even without a desktop size to measure against, and no
        // notice is expected.
        QTest::newRow("never above 5") << 5.0 << 5.0 << QSize() << true << 5.0 << false;
    }
    void fittedScale()
    {
        QFETCH(double, base);
        QFETCH(double, asked);
        QFETCH(QSize, desktop);
        QFETCH(bool, looks);
        QFETCH(double, factor);
        QFETCH(bool, notice);
        std::optional<DisplayScale> a;
        if (asked < 0)
            a = DisplayScale{DisplayScale::Kind::Fit, 1.0};
        else if (asked > 0)
            a = DisplayScale{DisplayScale::Kind::Factor, asked};
        // The desktop's size is wanted for "fit" and for a total above 1. A total of 1 or less, as
        // in the first two rows, is used without looking.
        QCOMPARE(ScaleNeedsDesktop(base, a), looks);
        QString said;
        const double f = FittedScale(base, a, desktop, &said);
        QCOMPARE(f, factor);
        QCOMPARE(!said.isEmpty(), notice);
        // Brings everything to the desktop's own units: 800 * f is divided by the base, and so is
        // the 400 that the lower limit 0.5 may take. With f 1.8 and base 2 this gives 720 <= 960.
        // The tiny allowance absorbs rounding in the division.
        if (!desktop.isEmpty())
            QVERIFY(800 * f / base <= std::max(desktop.width(), int(400 / base)) + 1e-9);
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("first"); // ProgramOptions::Question
        QTest::addColumn<bool>("parses");
        const QString p = "lab2";
        QTest::newRow("nothing") << QStringList{p} << 0 << true;
        QTest::newRow("--help") << QStringList{p, "--help"} << 1 << true;
        QTest::newRow("-h after a folder") << QStringList{p, "--results-dir", "/x", "-h"} << 1 << true;
        QTest::newRow("--version") << QStringList{p, "--version"} << 2 << true;
        // The question is recognised although the command line as a whole does not parse, so a
        // wrong option beside --version does not keep the version from being shown.
        QTest::newRow("--version beside an unknown one") << QStringList{p, "--bogus", "--version"} << 2 << false;
        QTest::newRow("unknown") << QStringList{p, "--bogus"} << 0 << false;
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, first);
        QFETCH(bool, parses);
        QCOMPARE(int(ProgramOptions::AskedFirst(arguments)), first);
        ProgramOptions o;
        QString error;
        QCOMPARE(o.parseCommandLine(arguments, &error), parses);
        // Rebuilds the number of the question from the two flags: help gives 1, version 2, neither
        // 0. It holds while the enumerators of Question keep these values, and is checked only
        // when parsing succeeded.
        if (parses)
            QCOMPARE(int(o.versionRequested()) * 2 + int(o.helpRequested()), first);
    }

    void usageNamesEveryOption()
    {
        const QString usage = ProgramOptions::UsageText();
        for (const char *option :
             {"--scale", "fit", "--results-dir", "--class-table", "-platform", "--help", "--version"})
            QVERIFY2(usage.contains(QLatin1String(option)), option);
        // The dot does not match a line break, so the name, the text after it and the three-part
        // version number must share one line, ended by a line break.
        QVERIFY(QRegularExpression(QStringLiteral("^lab2 .* \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(ProgramOptions::VersionText())
                    .hasMatch());
    }

    // A settings file that is no regular file is named and passed over: a FIFO never holds up the start.
    void settingsFileTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("named");
        QTest::newRow("regular") << "regular" << true << QString();
        QTest::newRow("link to a regular file") << "link" << true << QString();
        // A missing file is normal: it is not read, but no problem is reported either.
        QTest::newRow("missing") << "missing" << false << QString();
        QTest::newRow("FIFO") << "fifo" << false << u"именованный канал"_s;
        QTest::newRow("device") << "device" << false << u"устройство"_s;
        QTest::newRow("folder") << "folder" << false << u"папка"_s;
    }
    void settingsFileTypes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString user = dir.filePath("user"), file = user + "/lab2/lab2.conf";
        QVERIFY(QDir().mkpath(user + "/lab2"));
        const QString regular = dir.filePath("real.conf");
        QFile f(regular);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Display]\nScale=2\n");
        f.close();
        // The "missing" row matches none of the branches, so nothing is created at the path.
        if (kind == "regular")
            QVERIFY(QFile::copy(regular, file));
        else if (kind == "link")
            QVERIFY(QFile::link(regular, file));
        else if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", file));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(file));
        // Both variables lead into the temporary folder, the second to a name that is not created,
        // so the settings of the account and the computer running the test have no say.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(user));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("none")));
        QCOMPARE(ProgramOptions::IsSettingsFile(file), read);
        const QStringList problems = ProgramOptions::SettingsFileProblems();
        QCOMPARE(problems.size(), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty())
            QVERIFY2(problems.first().contains(file) && problems.first().contains(named), qPrintable(problems.first()));
        QString warning;
        QCOMPARE(ScaleFromSettings(&warning).has_value(), read);
        // The odd file is reported through SettingsFileProblems alone; the scale's own warning
        // stays empty, so the user is not told twice.
        QVERIFY(warning.isEmpty());
        QCOMPARE(ProgramOptions::SettingsValue("Display/Scale").has_value(), read);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    void requestedPlatforms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QStringList>("platforms");
        const QString p = "lab2";
        QTest::newRow("none") << QStringList{p} << QByteArray() << QStringList();
        // The list is split at semicolons in its order, and the names are put into lower case.
        QTest::newRow("QT_QPA_PLATFORM") << QStringList{p} << QByteArray("xcb;Wayland")
                                         << QStringList{"xcb", "wayland"};
        QTest::newRow("-platform wins") << QStringList{p, "-platform", "foo"} << QByteArray("xcb")
                                        << QStringList{"foo"};
        // The last option wins in either spelling, and the plugin's parameters after the colon are
        // cut off: "vnc:size=800x600" becomes "vnc".
        QTest::newRow("--platform, the last one")
            << QStringList{p, "--platform", "xcb", "-platform", "vnc:size=800x600"} << QByteArray()
            << QStringList{"vnc"};
        QTest::newRow("-platform without a name") << QStringList{p, "-platform"} << QByteArray() << QStringList();
    }
    void requestedPlatforms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, qpa);
        QFETCH(QStringList, platforms);
        QCOMPARE(RequestedPlatforms(arguments, qpa), platforms);
    }

    // Why Qt would abort, said before it does; the X server and the compositor are played here.
    void platformProblem_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QString>("said"); // empty: no problem
        QTest::newRow("X answers") << QStringList{"xcb"} << true << false << QString();
        QTest::newRow("X does not") << QStringList{"xcb"} << false << false << u"«:99»"_s;
        QTest::newRow("falls back to Wayland") << QStringList{"xcb", "wayland"} << false << true << QString();
        QTest::newRow("neither") << QStringList{"xcb", "wayland"} << false << false << u"Wayland «wayland-7»"_s;
        // Both displays answer in this row, which shows that a reachable display does not make up
        // for an unknown platform name.
        QTest::newRow("no such platform") << QStringList{"foo"} << true << true << u"«foo» нет; есть: "_s;
        // One usable entry anywhere in the list is enough, so the unknown name before it causes no
        // complaint.
        QTest::newRow("an unknown one, then X") << QStringList{"foo", "xcb"} << true << false << QString();
        QTest::newRow("offscreen") << QStringList{"offscreen"} << false << false << QString();
    }
    void platformProblem()
    {
        QFETCH(QStringList, requested);
        QFETCH(bool, x11);
        QFETCH(bool, wayland);
        QFETCH(QString, said);
        const QStringList available{"offscreen", "wayland", "xcb"};
        QStringList reached;
        // The comma operator first notes the display that was asked about and then returns the
        // row's answer, so no real server is contacted.
        const PlatformReach reach{[&](const QString &d) { return reached << d, x11; },
                                  [&](const QString &d) { return reached << d, wayland; }};
        const QString problem = PlatformProblem(requested, available, ":99", "wayland-7", reach);
        // Needed beside the next check, because every string contains the empty one: a problem
        // reported where none is expected would pass there unnoticed.
        QCOMPARE(problem.isEmpty(), said.isEmpty());
        QVERIFY2(problem.contains(said), qPrintable(problem));
        // A probe may be asked only about the displays passed in above, not about those of the
        // session running the test.
        for (const QString &d : reached)
            QVERIFY(d == ":99" || d == "wayland-7");
    }

    // What Qt has here, read from the plugins without loading them; displays that are not there.
    void platformsAtHand()
    {
        const QStringList available = AvailablePlatforms(PlatformPluginFolders());
        // The test therefore needs a Qt installation that has both the offscreen and the xcb
        // plugin.
        QVERIFY2(available.contains("offscreen") && available.contains("xcb"), qPrintable(available.join(' ')));
        QTemporaryDir none;
        // The names lie in a new empty folder, so nothing can be listening there, whatever
        // displays the machine has.
        QVERIFY(!XServerAnswers(none.filePath("X0") + ":0"));
        QVERIFY(!WaylandAnswers(none.filePath("wayland-0")));
    }
};

// Creates an application object without a GUI, so the tests run on a machine with no display,
// while the event loop that QTRY_COMPARE relies on is still available.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
