// SPDX-License-Identifier: GPL-3.0-or-later
// The screen set, the full-screen frame, navigation between screens, the message window and the canvas.
#include "core/labstate.h"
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
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/caretrest.h"
#include "toolkit/decodedpicture.h"
#include "toolkit/fonts.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/pictures.h"
#include "toolkit/screenform.h"
#include "toolkit/shapedtext.h"
#include "toolkit/textink.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QResource>
#include <QScreen>
#include <QtTest>

using namespace labtest;

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }

    // Window lists show every screen and the message window as the program; the calculator's caption is
    // empty; every window carries the program's icon.
    void windowNamesAndIcon()
    {
        const QList<QWidget *> named = {Form1,    Form2,    Form3,    Form4,     errForm, stolForm,
                                        skorForm, grafForm, voprForm, finalForm, oforForm};
        for (QWidget *w : named)
            QCOMPARE(w->windowTitle(), QStringLiteral(u"Лабораторная работа №2"));
        QCOMPARE(calcForm->windowTitle(), QString());
        // Taskbars label the program's window group by the display name.
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral(u"Лабораторная работа №2"));
        // The icon follows the title's first paint.
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        const QIcon icon = QApplication::windowIcon();
        for (const int size : {16, 32, 48, 128})
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(128, 128)));
    }
    void init() { BackToStart(); }

    void onlyTheTitleIsVisibleAfterStartUp()
    {
        QCOMPARE(VisibleScreens(), QStringList{QStringLiteral("Form1")});
        QCOMPARE(Form1->windowTitle(), QStringLiteral(u"Лабораторная работа №2"));
        QCOMPARE(Form1->size(), QSize(screenWidth, screenHeight));
        // The title is a page of the lab window, which is what the window system sees.
        QWidget *lab = Form1->window();
        QVERIFY(lab != Form1 && lab->isVisible());
        QCOMPARE(lab->windowTitle(), QStringLiteral(u"Лабораторная работа №2"));
        QCOMPARE(lab->size(), QSize(screenWidth, screenHeight));
        QCOMPARE(Form1->geometry(), QRect(0, 0, screenWidth, screenHeight));
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(lab->geometry().center(), display.center());
    }

    void everyFullScreenIs800x600WhenShown()
    {
        const QList<ScreenForm *> screens{Form2, Form3, Form4, stolForm, voprForm, finalForm, oforForm};
        for (ScreenForm *s : screens) {
            QVERIFY(s->size() != QSize(screenWidth, screenHeight) || s->isVisible() == false);
            s->ShowScreen();
            QCOMPARE(s->size(), QSize(screenWidth, screenHeight));
            // Every full screen is a page of the one frameless lab window, and only the one on top shows.
            QVERIFY(!s->isWindow());
            QCOMPARE(s->window(), Form1->window());
            QCOMPARE(s->window()->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
            QVERIFY(s->isVisible());
            QVERIFY(Form1->isOpen() && !Form1->isVisible());
            s->CloseScreen();
            QVERIFY(!s->isVisible() && !s->isOpen());
            QVERIFY(Form1->isVisible());
        }
    }

    // Nothing is kept above other programs; the message window and the calculator are windows of their
    // own, dialogs of the lab window, which keeps them above it.
    void noWindowStaysOnTopAndTheModalOnesAreDialogsOfTheLabWindow()
    {
        QWidget *lab = Form1->window();
        QVERIFY(!(lab->windowFlags() & Qt::WindowStaysOnTopHint));
        for (QWidget *w : {static_cast<QWidget *>(errForm), static_cast<QWidget *>(calcForm)}) {
            QVERIFY(w->isWindow());
            QCOMPARE(w->parentWidget(), lab);
            QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        }
        QCOMPARE(errForm->windowType(), Qt::Dialog);
        QCOMPARE(calcForm->windowType(), Qt::Tool);
    }

    void walkForwardAndBack()
    {
        Click(Control<PictureControl>(Form1, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Click(Control<PictureControl>(Form2, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form3"}));
        Click(Control<PictureControl>(Form3, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
        Click(Control<PictureControl>(oforForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form3"}));
        Click(Control<PictureControl>(Form3, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Click(Control<PictureControl>(Form2, "Image1"));
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        QCOMPARE(TerminateRequests(), 0);
    }

    void reportLayoutResetsAndOpensThePlan()
    {
        labState.etapCount = 3;
        oforForm->ShowScreen();
        Click(Control<PictureControl>(oforForm, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(labState.etapCount, 0);
        Click(Control<PictureControl>(Form4, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
    }

    void questionsLeadToResultsAndBackToTitle()
    {
        voprForm->ShowScreen();
        Click(Control<PictureControl>(voprForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "finalForm"}));
        Click(Control<PictureControl>(finalForm, "Image4"));
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        QVERIFY(!Control<FormTimer>(Form1, "Timer1")->isActive());
        QCOMPARE(TerminateRequests(), 0);
    }

    void waysToEndTheProgram()
    {
        Click(Control<PictureControl>(Form1, "Image2"));
        QCOMPARE(TerminateRequests(), 1);
        BackToStart();
        QTest::keyClick(Form1, Qt::Key_Escape);
        QCOMPARE(TerminateRequests(), 1);
        BackToStart();
        QTest::keyClick(Form1, Qt::Key_A);
        QCOMPARE(TerminateRequests(), 0);
        finalForm->ShowScreen();
        Click(Control<PictureControl>(finalForm, "Image3"));
        QCOMPARE(TerminateRequests(), 1);
    }

    // A page covered by a later one stays open but is out of every way: Tab never reaches it, screen
    // readers find it invisible, it is not painted; uncovered, its focus is where it was.
    void aCoveredPageIsOutOfReachAndComesBackAsItWas()
    {
        QWidget *lab = Form1->window();
        lab->activateWindow();
        QApplication::setActiveWindow(lab);
        QTest::keyClick(Form1, Qt::Key_Tab);
        QWidget *titleFocus = QApplication::focusWidget();
        QVERIFY(titleFocus && Form1->isAncestorOf(titleFocus));
        int titlePaints = 0;
        struct PaintCounter : QObject
        {
            int *count;
            explicit PaintCounter(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                *count += e->type() == QEvent::Paint;
                return false;
            }
        } counter(&titlePaints);
        Form1->installEventFilter(&counter);

        Form2->ShowScreen();
        QVERIFY(Form1->isOpen() && !Form1->isVisible());
        QVERIFY(QAccessible::queryAccessibleInterface(Form1)->state().invisible);
        QVERIFY(!QAccessible::queryAccessibleInterface(Form2)->state().invisible);
        for (int i = 0; i < 12; ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f == Form2 || Form2->isAncestorOf(f), qPrintable(f ? f->objectName() : QStringLiteral("none")));
            QTest::keyClick(f, Qt::Key_Tab);
        }
        Form1->Repaint();
        QCoreApplication::processEvents();
        QCOMPARE(titlePaints, 0);

        Click(Control<PictureControl>(Form2, "Image1")); // "назад"
        QVERIFY(Form1->isVisible());
        QCOMPARE(QApplication::focusWidget(), titleFocus);
        Form1->removeEventFilter(&counter);
    }

    void systemCloseRequestHidesTheScreen()
    {
        Form2->ShowScreen();
        QVERIFY(!Form2->close()); // the request is turned into a hide
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        // The window system's request reaches the lab window: the screen on top closes.
        Form2->ShowScreen();
        QVERIFY(!Form1->window()->close());
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        QVERIFY(Form1->window()->isVisible());
        QCOMPARE(TerminateRequests(), 0);
        Form1->window()->close();
        QCOMPARE(TerminateRequests(), 1);
    }

    // What the window system is given to show, each time a screen is shown: a screen painted over its
    // whole area by its picture and one filled with its form colour, in the one window's one buffer.
    void aScreenShownAgainIsPaintedInFullInTheOneWindow()
    {
        QWidget *lab = Form1->window();
        for (ScreenForm *s : {static_cast<ScreenForm *>(Form2), static_cast<ScreenForm *>(voprForm)}) {
            for (int round = 0; round < 2; ++round) {
                s->ShowScreen();
                QVERIFY(QTest::qWaitForWindowExposed(lab));
                QCoreApplication::processEvents();
                const QImage shown =
                    lab->screen()->grabWindow(lab->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                QCOMPARE(shown.size(), QSize(screenWidth, screenHeight));
                QVERIFY(shown == s->grab().toImage().convertToFormat(QImage::Format_RGB32));
                s->CloseScreen();
                QCoreApplication::processEvents();
                const QImage back =
                    lab->screen()->grabWindow(lab->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                QVERIFY(back == Form1->grab().toImage().convertToFormat(QImage::Format_RGB32));
                QCOMPARE(lab->backingStore()->size(), QSize(screenWidth, screenHeight));
            }
        }
    }

    void showErrIsModalAndLeavesTheCallerAlone()
    {
        Form4->ShowScreen();
        const QStringList before = VisibleScreens();
        bool wasModal = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (errForm->isVisible()) {
                wasModal = errForm->isModal() && QApplication::activeModalWidget() == errForm;
                QCOMPARE(errForm->size(), QSize(210, 281));
                Click(Control<PictureControl>(errForm, "Image2"));
            }
        });
        probe.start(5);
        ShowErr(QStringLiteral(u"Не все этапы выполнены"));
        probe.stop();
        QVERIFY(wasModal);
        QVERIFY(!errForm->isVisible());
        QCOMPARE(Control<TextLabel>(errForm, "Label1")->text(), QStringLiteral(u"Не все этапы выполнены"));
        QCOMPARE(VisibleScreens(), before);
        QCOMPARE(labState.etapCount, 0);
    }

    void messageWindowPainting()
    {
        QTimer probe;
        QImage shot;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (errForm->isVisible()) {
                shot = errForm->grab().toImage();
                Click(Control<PictureControl>(errForm, "Image2"));
            }
        });
        probe.start(5);
        ShowErr(QStringLiteral(u"Не введено расчетное время падения"));
        QCOMPARE(shot.size(), QSize(210, 281));
        QCOMPARE(shot.pixelColor(0, 0), clr::yellow);
        QCOMPARE(shot.pixelColor(209, 280), clr::yellow);
        QCOMPARE(shot.pixelColor(1, 140), clr::navy);
        // The message wraps inside its label and stays above the button.
        QVERIFY(Control<TextLabel>(errForm, "Label1")->heightForWidth(193) <= 248 - 136);
    }

    void pictureFrameAndNavyFrame()
    {
        const QImage title = Form1->grab().toImage();
        QCOMPARE(title.pixelColor(0, 0), clr::yellow);
        QCOMPARE(title.pixelColor(799, 599), clr::yellow);
        QCOMPARE(title.pixelColor(400, 0), clr::yellow);
        QVERIFY(title.pixelColor(400, 1) != clr::yellow);
        // Background picture: a dark blue band at the top, not the plain navy form colour.
        const QColor band = title.pixelColor(400, 40);
        QVERIFY(band.blue() > band.red() + 50 && band.red() < 40);
        voprForm->ShowScreen();
        const QImage vopr = voprForm->grab().toImage();
        QCOMPARE(vopr.pixelColor(0, 300), clr::yellow);
        QCOMPARE(vopr.pixelColor(5, 5), clr::navy);
    }

    void canvasConventions()
    {
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            Canvas c(&img);
            c.setPen(clr::yellow);
            c.rectangle(10, 10, 20, 20); // outline on columns/rows 10 and 19
            c.line(30, 5, 40, 5);        // pixels 30..39, not 40
            c.line(50, 50, 55, 55);      // diagonal, end point left out
            c.setFont(QStringLiteral("Times New Roman"), 36, clr::white);
            c.textOut(0, 40, QStringLiteral("H"));
        }
        QCOMPARE(img.pixelColor(10, 10), clr::yellow);
        QCOMPARE(img.pixelColor(19, 19), clr::yellow);
        QCOMPARE(img.pixelColor(20, 19), QColor(Qt::black));
        QCOMPARE(img.pixelColor(19, 20), QColor(Qt::black));
        QCOMPARE(img.pixelColor(15, 15), QColor(Qt::black));
        QCOMPARE(img.pixelColor(30, 5), clr::yellow);
        QCOMPARE(img.pixelColor(39, 5), clr::yellow);
        QCOMPARE(img.pixelColor(40, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(54, 54), clr::yellow);
        QCOMPARE(img.pixelColor(55, 55), QColor(Qt::black));
        // Text by the top-left corner of its cell: a 36-point "H" starts a little below y = 40 and its
        // 48-pixel cell ends by y = 88.
        int top = -1, bottom = -1;
        for (int y = 25; y < 100; ++y) // below the rectangle
            for (int x = 0; x < 30; ++x)
                if (qGray(img.pixel(x, y)) > 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        QVERIFY2(top > 40 && top < 54, qPrintable(QString::number(top)));
        QVERIFY2(bottom < 88, qPrintable(QString::number(bottom)));
        QCOMPARE(PointsToPixels(36), 48);
        QCOMPARE(PointsToPixels(14), 19);
        QCOMPARE(PointsToPixels(8), 11);
    }

    // A line laid out once draws the very pixels drawText draws, and measures as QFontMetrics does.
    void shapedTextMatchesDrawText_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");
        const QString texts[] = {QStringLiteral(u"Лабораторная работа №2"), QStringLiteral(u"t = 0,452 с  (±0,01)"),
                                 QStringLiteral(u"AVAV Wy fi ffi  "), QStringLiteral(u" ∆ √ ½ x² → ∞"),
                                 QStringLiteral(u"две\nстроки")};
        struct Font
        {
            const char *face;
            int points;
            bool bold;
        };
        const Font fonts[] = {{"Times New Roman", 36, false},
                              {"Times New Roman", 14, true},
                              {"Arial", 12, false},
                              {"MS Sans Serif", 8, false},
                              {"Courier New", 10, false}};
        for (const qreal ratio : {1.0, 2.0})
            for (const Font &f : fonts)
                for (const QString &t : texts)
                    QTest::addRow("%s %d%s x%g: %s", f.face, f.points, f.bold ? " bold" : "", ratio,
                                  t.toUtf8().constData())
                        << QString::fromLatin1(f.face) << f.points << f.bold << t << ratio;
    }
    void shapedTextMatchesDrawText()
    {
        QFETCH(QString, face);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        const QFont font = MakeFont(face, points, bold);
        auto paint = [&](bool shaped) {
            QImage img(QSize(420, 60) * ratio, QImage::Format_RGB32);
            img.setDevicePixelRatio(ratio);
            img.fill(QColor(0, 0, 128));
            QPainter p(&img);
            p.setPen(clr::yellow);
            if (shaped) {
                ShapedText::Of(font, text).draw(p, 7, 41);
            } else {
                p.setFont(font);
                p.drawText(7, 41, text);
            }
            return img;
        };
        QCOMPARE(paint(true), paint(false));
        // Drawn again over the same pixels, what the line leaves is kept, and the time after put back.
        QCOMPARE(paint(true), paint(false));
        QCOMPARE(paint(true), paint(false));
        const QFontMetrics fm(font);
        const ShapedText line = ShapedText::Of(font, text);
        QCOMPARE(line.width(), fm.horizontalAdvance(text));
        QCOMPARE(line.height(), fm.height());
        QCOMPARE(line.ascent(), fm.ascent());
    }

    // What a line left is put back only where the painter would draw the very same pixels: any change
    // beneath it, of pen, of place within a pixel or of clip is drawn anew, and comes out as drawn anew.
    void keptTextComesOutAsDrawnAnew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("putBack");
        for (const char *change : {"none", "moved by whole pixels"})
            QTest::newRow(change) << QString::fromLatin1(change) << true;
        for (const char *change : {"moved by half a pixel", "one pixel beneath", "another background", "another pen",
                                   "cut by a clip rectangle", "cut by a clip region", "twice the pixel ratio"})
            QTest::newRow(change) << QString::fromLatin1(change) << false;
    }
    void keptTextComesOutAsDrawnAnew()
    {
        QFETCH(QString, change);
        QFETCH(bool, putBack);
        const QFont font = MakeFont(QStringLiteral("Times New Roman"), 14, true);
        const QString text = QStringLiteral(u"Время падения t = 0,452 с (Wy)");
        auto paint = [&](bool second) {
            const qreal ratio = second && change == u"twice the pixel ratio" ? 2 : 1;
            QImage img(QSize(420, 60) * ratio, QImage::Format_RGB32);
            img.setDevicePixelRatio(ratio);
            img.fill(second && change == u"another background" ? QColor(0, 96, 0) : QColor(0, 0, 128));
            if (second && change == u"one pixel beneath")
                img.setPixelColor(QPoint(60, 36) * ratio, Qt::white);
            QPainter p(&img);
            p.setPen(second && change == u"another pen" ? clr::white : clr::yellow);
            QPointF at(7, 41);
            if (second && change == u"moved by whole pixels")
                at += QPointF(31, 3);
            if (second && change == u"moved by half a pixel")
                p.translate(0.5, 0);
            if (second && change == u"cut by a clip rectangle")
                p.setClipRect(QRect(40, 0, 90, 60));
            if (second && change == u"cut by a clip region")
                p.setClipRegion(QRegion(40, 0, 90, 60) + QRegion(200, 30, 60, 30));
            ShapedText::Of(font, text).draw(p, int(at.x()), int(at.y()));
            return img;
        };
        auto run = [&](bool kept) {
            TextInk::SetEnabled(kept);
            {
                const TextInk::Ahead ahead;
                paint(false);
            }
            const std::uint64_t before = TextInk::TimesPutBack();
            const QImage second = paint(true);
            TextInk::SetEnabled(true);
            return std::pair(second, TextInk::TimesPutBack() > before);
        };
        const auto [kept, wasPutBack] = run(true);
        QCOMPARE(wasPutBack, putBack);
        QCOMPARE(kept, run(false).first);
    }

    // Outside drawing ahead, a line is kept at its second drawing over the same pixels and put back at its
    // third, so that a text drawn once costs no copy.
    void textIsKeptAtItsSecondDrawing()
    {
        const ShapedText line = ShapedText::Of(MakeFont(QStringLiteral("Arial"), 12), QStringLiteral(u"0,2 с 0,21 с"));
        QList<bool> putBack;
        for (int drawing = 0; drawing < 3; ++drawing) {
            QImage img(200, 40, QImage::Format_RGB32);
            img.fill(QColor(0, 0, 128));
            QPainter p(&img);
            p.setPen(clr::yellow);
            const std::uint64_t before = TextInk::TimesPutBack();
            line.draw(p, 5, 25);
            putBack.append(TextInk::TimesPutBack() > before);
        }
        QCOMPARE(putBack, QList<bool>({false, false, true}));
    }

    // The pictures kept decoded for the title's first paint are the very images their PNGs decode to,
    // and a stored form that is cut short or damaged is refused rather than shown.
    void decodedPicturesMatchTheirPngs_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"fon.png", "btn_dalee.png", "btn_vyhod.png", "title_shar.png"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void decodedPicturesMatchTheirPngs()
    {
        QFETCH(QString, name);
        const QImage png(QStringLiteral(":/assets/") + name);
        QVERIFY(!png.isNull());
        const QResource resource(QStringLiteral(":/decoded/") + name);
        QVERIFY2(resource.isValid(), "not kept decoded");
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        const QByteArray stored = resource.uncompressedData();
        const QImage decoded = decoded_picture::Decode(stored);
        QCOMPARE(decoded, png);
        QCOMPARE(decoded.format(), png.format());
        QCOMPARE(decoded.dotsPerMeterX(), png.dotsPerMeterX());
        QCOMPARE(decoded.dotsPerMeterY(), png.dotsPerMeterY());
        QCOMPARE(LoadPicture(name), png);
        // Its pixels are read where the program keeps them, not copied.
        const uchar *pixels = LoadPicture(name).constBits();
        QVERIFY(pixels > reinterpret_cast<const uchar *>(stored.constData()) &&
                pixels < reinterpret_cast<const uchar *>(stored.constData() + stored.size()));
        QCOMPARE(PictureSize(name), png.size());
        QCOMPARE(decoded_picture::Encode(png), stored);
        // Damaged: one byte short, one too many, a wrong mark, rows that do not fit the size.
        QByteArray wrongMark = stored, wrongRows = stored;
        wrongMark[0] = 'X';
        wrongRows[12] = char(wrongRows[12] + 1); // the height
        for (const QByteArray &bad : {stored.chopped(1), stored + 'x', wrongMark, wrongRows, QByteArray()}) {
            QVERIFY(decoded_picture::Decode(bad).isNull());
            QVERIFY(!decoded_picture::SizeOf(bad).isValid());
        }
    }

    void transparentPictureControls()
    {
        // The ball of the title screen: its red background (the bottom-left pixel) is not drawn.
        const QPixmap &ball = Control<PictureControl>(Form1, "shImage")->drawable();
        QVERIFY(!ball.isNull());
        const QImage b = ball.toImage();
        QCOMPARE(qAlpha(b.pixel(0, 34)), 0);
        QCOMPARE(qAlpha(b.pixel(17, 17)), 255);
        // A picture button shows the screen's background through its corners.
        const QImage title = Form1->grab().toImage();
        const QImage bare = ScreenBackground().toImage().scaled(800, 600);
        QCOMPARE(title.pixelColor(688, 24 + 21), bare.pixelColor(688, 45));
        // The hand over a button, from the first time the pointer comes over it.
        auto *dalee = Control<PictureControl>(Form1, "Image1");
        QCOMPARE(dalee->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(CursorOver(dalee), Qt::PointingHandCursor);
    }

    // Ten seconds after the last key or click the caret stops blinking and stays shown; the next key
    // or click sets it blinking again, at the desktop's rate.
    void caretRestsAfterTenSecondsWithoutInput()
    {
        WalkToThePlan();
        OpenStage(1);
        auto *edit = Control<QLineEdit>(stolForm, "Edit1");
        QTRY_VERIFY(edit->hasFocus());
        const int blinking = QApplication::cursorFlashTime();
        QVERIFY(blinking > 0);
        SendKey(edit, Qt::Key_Shift, QString());
        FormTimer::AdvanceClock(CaretRest::kRestAfterMs - 1);
        QVERIFY(!CaretRest::Resting());
        FormTimer::AdvanceClock(1);
        QVERIFY(CaretRest::Resting());
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        // At rest the caret is drawn: a dark column at the start of the empty box.
        const QImage box = edit->grab().toImage();
        int dark = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < 8; ++x)
                dark += qGray(box.pixel(x, y)) < 60 && y > 2 && y < box.height() - 3;
        QVERIFY2(dark >= 5, qPrintable(QString::number(dark)));
        Click(edit);
        QVERIFY(!CaretRest::Resting());
        QCOMPARE(QApplication::cursorFlashTime(), blinking);
        FormTimer::AdvanceClock(CaretRest::kRestAfterMs);
        QVERIFY(CaretRest::Resting());
        SendKey(edit, Qt::Key_5, QStringLiteral("5"));
        QCOMPARE(QApplication::cursorFlashTime(), blinking);
    }

    void pauseDispatchesWithoutSpinning()
    {
        SetInstantPauses(false);
        int fired = 0;
        QTimer::singleShot(5, [&] { ++fired; });
        QElapsedTimer wall;
        wall.start();
        PauseWithMessages(30);
        SetInstantPauses(true);
        QVERIFY(wall.elapsed() >= 29);
        QCOMPARE(fired, 1);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
