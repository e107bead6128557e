// SPDX-License-Identifier: GPL-3.0-or-later
// Looks at the real screen for the end-to-end test: saves a screenshot, or answers whether a box of the
// screen holds a pixel of a given colour. Run on the X display under test.
//   tool_xprobe save FILE.png
//   tool_xprobe has LEFT TOP RIGHT BOTTOM R G B [TOLERANCE]   (exit 0: found, 1: not found)
//   tool_xprobe count LEFT TOP RIGHT BOTTOM R G B [TOLERANCE] (prints the number of matching pixels)
//   tool_xprobe count L T R B R G B TOL  L T R B R G B TOL ... (one screenshot, one number per box)
//   tool_xprobe box L T R B R G B TOL  (prints LEFT TOP RIGHT BOTTOM of the matching pixels, exclusive
//                                       right and bottom; exit 1 when there are none)
//   tool_xprobe cursor                 (prints the name of the cursor the pointer shows, as XFixes
//                                       reports it; empty for an unnamed one)
//   tool_xprobe grab L T W H FILE.png  (saves that part of the screen)
//   tool_xprobe frames STOP L T W H A.png B.png BAD.png
//                                      (samples that part every 10 ms until the file STOP exists, a
//                                       minute at most, having made STOP.started at the first; prints
//                                       "a=N b=N other=N changes=N": the samples that are wholly picture
//                                       A or wholly B, the others, and the changes between A and B; the
//                                       first other sample is saved as BAD.png)
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

static int Usage()
{
    std::fprintf(stderr, "usage: tool_xprobe save FILE | has|count L T R B R G B [TOL] [L T R B R G B TOL ...]"
                         " | box L T R B R G B TOL | cursor | grab L T W H FILE"
                         " | frames STOP L T W H A B BAD\n");
    return 2;
}

// Pixels of the box (right and bottom exclusive) within the tolerance of the colour, channel by channel;
// `found` gathers their bounding rectangle.
static int Matches(const QImage &shot, const int *v, QRect *found = nullptr)
{
    const QRect box = QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1)).intersected(shot.rect());
    int matches = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - v[4]) <= v[7] && std::abs(qGreen(p) - v[5]) <= v[7] &&
                std::abs(qBlue(p) - v[6]) <= v[7]) {
                ++matches;
                if (found)
                    *found |= QRect(x, y, 1, 1);
            }
        }
    return matches;
}

// The name of the cursor shown now, or nothing when the server has no XFixes.
static int PrintCursorName()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return 1;
    // The extension answers only a client that has said which version it speaks.
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    xcb_xfixes_get_cursor_image_and_name_reply_t *reply =
        xcb_xfixes_get_cursor_image_and_name_reply(c, xcb_xfixes_get_cursor_image_and_name(c), nullptr);
    if (!reply)
        return 1;
    const std::string name(xcb_xfixes_get_cursor_image_and_name_name(reply),
                           size_t(xcb_xfixes_get_cursor_image_and_name_name_length(reply)));
    free(reply);
    std::printf("%s\n", name.c_str());
    return 0;
}

// Whether the sample is the picture: every pixel within a small tolerance (a frame of another screen,
// a black frame or a step of a cross-fade is far off in thousands of pixels; antialiasing is rendered
// the same each time).
static bool Same(const QImage &sample, const QImage &picture)
{
    if (sample.size() != picture.size())
        return false;
    constexpr int kTolerance = 16;
    long off = 0;
    for (int y = 0; y < sample.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(sample.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > kTolerance || std::abs(qGreen(a[x]) - qGreen(b[x])) > kTolerance ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > kTolerance)
                ++off;
    }
    return off <= 20;
}

static int SampleFrames(char **argv)
{
    const QString stop = QString::fromLocal8Bit(argv[2]);
    const QRect area(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    const QImage a = QImage(QString::fromLocal8Bit(argv[7])).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[8])).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull())
        return Usage();
    QScreen *screen = QGuiApplication::primaryScreen();
    int inA = 0, inB = 0, other = 0, changes = 0;
    char last = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto next = start; next < start + std::chrono::minutes(1) && !QFileInfo::exists(stop);
         next += std::chrono::milliseconds(10)) {
        std::this_thread::sleep_until(next);
        const QImage sample = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        char now = 0;
        if (Same(sample, a))
            now = 'a', ++inA;
        else if (Same(sample, b))
            now = 'b', ++inB;
        else if (other++ == 0)
            sample.save(QString::fromLocal8Bit(argv[9]));
        if (now && last && now != last)
            ++changes;
        if (inA + inB + other == 1)
            QFile(stop + QLatin1String(".started")).open(QIODevice::WriteOnly); // the caller may begin
        if (now)
            last = now;
    }
    std::printf("a=%d b=%d other=%d changes=%d\n", inA, inB, other, changes);
    return 0;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("cursor"))
        return PrintCursorName();
    if (argc == 10 && QString::fromLocal8Bit(argv[1]) == QLatin1String("frames"))
        return SampleFrames(argv);
    if (argc == 7 && QString::fromLocal8Bit(argv[1]) == QLatin1String("grab"))
        return QGuiApplication::primaryScreen()
                       ->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]))
                       .save(QString::fromLocal8Bit(argv[6]))
                   ? 0
                   : 1;
    if (argc < 3)
        return Usage();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString cmd = QString::fromLocal8Bit(argv[1]);
    if (cmd == QLatin1String("save"))
        return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (cmd == QLatin1String("box")) {
        if (argc != 10)
            return Usage();
        int v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = std::atoi(argv[2 + i]);
        QRect found;
        if (Matches(shot, v, &found) == 0)
            return 1;
        std::printf("%d %d %d %d\n", found.left(), found.top(), found.right() + 1, found.bottom() + 1);
        return 0;
    }
    if ((cmd != QLatin1String("has") && cmd != QLatin1String("count")) || argc < 9)
        return Usage();
    const int numbers = argc - 2;
    if (numbers > 8 && (cmd != QLatin1String("count") || numbers % 8 != 0))
        return Usage();
    if (numbers <= 8) {
        int v[8];
        for (int i = 0; i < 7; ++i)
            v[i] = std::atoi(argv[2 + i]);
        v[7] = argc > 9 ? std::atoi(argv[9]) : 24;
        const int matches = Matches(shot, v);
        if (cmd == QLatin1String("count")) {
            std::printf("%d\n", matches);
            return 0;
        }
        return matches > 0 ? 0 : 1;
    }
    for (int g = 0; g < numbers / 8; ++g) {
        int v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = std::atoi(argv[2 + 8 * g + i]);
        std::printf(g ? " %d" : "%d", Matches(shot, v));
    }
    std::printf("\n");
    return 0;
}
