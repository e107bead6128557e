// SPDX-License-Identifier: GPL-3.0-or-later
// At a device pixel ratio of 2 every screen is the same picture as at 1: each screen is rendered both
// ways in one process and the sharp one, averaged back down, must match the plain one nearly
// everywhere (glyph edges may differ, nothing may move, no line may thin out).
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
#include "toolkit/screenform.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <functional>

using namespace labtest;

namespace {

QImage Render(QWidget *screen, qreal ratio)
{
    QImage image(QSize(screen->width(), screen->height()) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    screen->render(&image);
    return image;
}

QImage AveragedDown(const QImage &sharp)
{
    QImage down(sharp.size() / 2, QImage::Format_RGB32);
    for (int y = 0; y < down.height(); ++y)
        for (int x = 0; x < down.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = sharp.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            down.setPixel(x, y, qRgb(r / 4, g / 4, b / 4));
        }
    return down;
}

// Distance from a's pixel (x, y) to the nearest colour among b's pixel there and its eight neighbours.
int Nearest(const QImage &a, const QImage &b, int x, int y)
{
    const QRgb p = a.pixel(x, y);
    int nearest = 256;
    for (int ny = std::max(0, y - 1); ny <= std::min(b.height() - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(b.width() - 1, x + 1); ++nx) {
            const QRgb q = b.pixel(nx, ny);
            nearest = std::min(nearest, std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                                  std::abs(qBlue(p) - qBlue(q))}));
        }
    return nearest;
}

// Share of the pixels where the plain picture and the sharp one averaged down do not meet within a
// pixel, either way: glyph edges may shift by a pixel, but a line drawn too thin or left out, or
// anything moved, has no match near it.
double FarPixels(const QImage &plain, const QImage &sharp, QImage *marks)
{
    const QImage down = AveragedDown(sharp);
    *marks = plain.copy();
    long far = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (Nearest(down, plain, x, y) > 64 || Nearest(plain, down, x, y) > 64) {
                ++far;
                marks->setPixel(x, y, qRgb(255, 0, 0));
            }
    return double(far) / (plain.width() * plain.height());
}

// Every screen matches within a pixel almost everywhere; one line of the trajectory plot drawn a device
// pixel thin would already be 0.5 %.
constexpr double kTolerance = 0.001;

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InitProgram();
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void everyScreenIsTheSamePicture_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Form1", "Form2", "Form3", "oforForm", "Form4", "stolForm1", "stolForm2", "skorForm",
                                 "grafForm", "voprForm", "finalForm"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyScreenIsTheSamePicture()
    {
        QFETCH(QString, name);
        BackToStart();
        ScreenForm *screen = nullptr;
        const auto open = [&](int stage) {
            Form4->ShowScreen();
            for (int n = 1; n < stage; ++n) { // the stages before are entered and left at once
                Form4->etapClick(n);
                for (ScreenForm *s : QList<ScreenForm *>{stolForm, skorForm, grafForm})
                    s->CloseScreen();
                Form4->ShowScreen();
            }
            Form4->etapClick(stage);
        };
        if (name == "Form1")
            screen = Form1;
        else if (name == "Form2")
            screen = Form2;
        else if (name == "Form3")
            screen = Form3;
        else if (name == "oforForm")
            screen = oforForm;
        else if (name == "Form4")
            screen = Form4;
        else if (name == "stolForm1") {
            open(1);
            screen = stolForm;
        } else if (name == "stolForm2") {
            open(2);
            screen = stolForm;
        } else if (name == "skorForm") {
            open(3);
            screen = skorForm;
        } else if (name == "grafForm") {
            open(4);
            grafForm->EditN(3)->setText(QStringLiteral("0,097"));
            screen = grafForm;
        } else if (name == "voprForm") {
            open(5);
            screen = voprForm;
        } else if (name == "finalForm")
            screen = finalForm;
        QVERIFY(screen);
        screen->ShowScreen();
        QCoreApplication::processEvents();

        const QImage plain = Render(screen, 1);
        const QImage sharp = Render(screen, 2);
        QCOMPARE(sharp.size(), QSize(1600, 1200));
        QImage marks;
        const double far =
            FarPixels(plain.convertToFormat(QImage::Format_RGB32), sharp.convertToFormat(QImage::Format_RGB32), &marks);
        qInfo("%s: %.3f %% of the pixels differ", qPrintable(name), 100 * far);
        if (far >= kTolerance || qEnvironmentVariableIsSet("LAB2_HIGHDPI_SAVE")) {
            const QString base = QDir::temp().filePath(QStringLiteral("highdpi-%1").arg(name));
            sharp.save(base + QStringLiteral("-sharp.png"));
            marks.save(base + QStringLiteral("-differences.png"));
            qWarning("differences marked in %s-differences.png", qPrintable(base));
        }
        QVERIFY2(far < kTolerance, qPrintable(QStringLiteral("%1 % of the pixels differ").arg(100 * far, 0, 'f', 2)));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
