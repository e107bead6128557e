// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the laboratory apparatus: the yellow ball, the launching chute, the sheet of paper, the two rulers,
// the catch box (whole and cut into rim and front), the landing mark, the pusher rod, the small grey ball of
// the trajectory screen and the three bouncing-ball cells of the finale.
//
// Keyed pictures (ball, chute, sheet, box, mark, finale balls) are opaque RGB; the program treats the colour of
// the bottom-left pixel as transparent. Their subjects are rasterised per pixel without anti-aliasing, so no edge
// pixel can blend into the key colour, and every subject colour is kept away from the key.

#include "artcommon.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kNavy = qRgb(0, 0, 128);

int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

QRgb rgb(double r, double g, double b)
{
    return qRgb(clampByte(r), clampByte(g), clampByte(b));
}

QRgb grey(double v)
{
    return rgb(v, v, v);
}

QRgb mix(QRgb a, QRgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return rgb(qRed(a) + (qRed(b) - qRed(a)) * t, qGreen(a) + (qGreen(b) - qGreen(a)) * t,
               qBlue(a) + (qBlue(b) - qBlue(a)) * t);
}

QRgb scale(QRgb c, double f)
{
    return rgb(qRed(c) * f, qGreen(c) * f, qBlue(c) * f);
}

QRgb add(QRgb c, double d)
{
    return rgb(qRed(c) + d, qGreen(c) + d, qBlue(c) + d);
}

struct Stop
{
    double t;
    QRgb c;
};

// Piecewise-linear colour ramp; the stops are given with rising t.
QRgb ramp(std::initializer_list<Stop> stops, double t)
{
    const Stop *s = stops.begin();
    if (t <= s->t)
        return s->c;
    for (const Stop *n = s + 1; n != stops.end(); s = n, ++n) {
        if (t <= n->t)
            return mix(s->c, n->c, (t - s->t) / (n->t - s->t));
    }
    return s->c;
}

// Smooth value noise in [0, 1): the deterministic lattice noise, interpolated.
double smoothNoise(double x, double y, int seed)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    double fx = x - x0;
    double fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double a = art::noise(x0, y0, seed);
    const double b = art::noise(x0 + 1, y0, seed);
    const double c = art::noise(x0, y0 + 1, seed);
    const double d = art::noise(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// A few octaves of value noise, roughly in [0, 1).
double fractal(double x, double y, int seed, int octaves = 4)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * smoothNoise(x, y, seed + 17 * i);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Subject pixels of a black-keyed picture must never be exactly black.
QRgb notBlack(QRgb c)
{
    if (qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8)
        return qRgb(std::max(qRed(c), 8), std::max(qGreen(c), 8), std::max(qBlue(c), 8));
    return c;
}

// ---------------------------------------------------------------------------------------------------------------
// The yellow ball: 33 px across on a red field with a one-pixel margin.

QImage titleBall()
{
    QImage img = art::canvas(35, 35, QColor(kRed));
    const double cx = 17.5, cy = 17.5, r = 16.5;
    const double lx = -0.62, ly = -0.62, lz = 0.48; // light from the upper left, slightly in front
    for (int y = 1; y <= 33; ++y) {
        for (int x = 1; x <= 33; ++x) {
            const double u = (x + 0.5 - cx) / r;
            const double v = (y + 0.5 - cy) / r;
            const double rr = u * u + v * v;
            if (rr > 1.0)
                continue;
            const double nz = std::sqrt(1.0 - rr);
            const double lit = (u * lx + v * ly + nz * lz) + (art::noise(x, y, 3) - 0.5) * 0.05;
            QRgb c = ramp({{-0.55, qRgb(22, 16, 2)},
                           {-0.25, qRgb(58, 45, 8)},
                           {0.05, qRgb(135, 110, 25)},
                           {0.38, qRgb(220, 190, 40)},
                           {0.62, qRgb(255, 255, 0)}},
                          lit);
            // Thin ragged shadow rim along the lower-right edge.
            const double diag = (u + v) / std::sqrt(2.0);
            const double rimWidth = 0.07 + 0.09 * art::noise(x, y, 11);
            if (diag > 0.15 && std::sqrt(rr) > 1.0 - rimWidth)
                c = mix(c, qRgb(18, 12, 2), 0.85);
            img.setPixel(x, y, c);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// The launching chute, seen from the side, on black.

QImage chute()
{
    QImage img = art::canvas(140, 59, QColor(kBlack));

    // Base slab, rows 34-55, with the lower part of its left end cut back (the bevel).
    for (int y = 34; y <= 55; ++y) {
        const int left = int(std::lround((y - 34) * 7.0 / 21.0));
        for (int x = left; x < 140; ++x) {
            const double brush = (smoothNoise(x * 0.35, y * 3.0, 21) - 0.5) * 10.0;
            double v;
            if (y <= 38)
                v = 228 - (y - 34) * 9 + brush; // light top face
            else
                v = 176 - (y - 39) * 6.2 + brush * 0.7; // front, darker downwards
            if (y == 34)
                v = 238 + brush * 0.5; // catching edge of the top face
            if (y == 39)
                v = 128; // crease between top face and front
            if (y == 55)
                v = 52;
            if (x == 139)
                v *= 0.62;
            if (y >= 39 && x <= left + 2) // the bevelled end face
                v = (x == left) ? 70 : 118 + (y - 39) * 1.5;
            if (y <= 38 && x == 0)
                v *= 0.8;
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }

    // Tube, columns 10-95, rows 10-24: a cylinder lit from above.
    static const int tubeProfile[15] = {188, 236, 250, 246, 230, 206, 182, 159, 146, 132, 118, 104, 88, 72, 50};
    for (int y = 10; y <= 24; ++y) {
        for (int x = 10; x <= 95; ++x) {
            double v = tubeProfile[y - 10] + (smoothNoise(x * 0.25, y * 2.0, 31) - 0.5) * 6.0;
            if (x == 10)
                v *= 0.7;
            if (x >= 93)
                v *= (x == 95) ? 0.55 : 0.85; // rim of the mouth
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }

    // Clamp block, columns 53-66, rows 0-30, crossing the tube.
    for (int y = 0; y <= 30; ++y) {
        for (int x = 53; x <= 66; ++x) {
            double v = 196 - y * 1.6;
            if (x == 53)
                v = 232 - y * 1.2;
            else if (x == 54)
                v = 214 - y * 1.4;
            else if (x >= 64)
                v = (x == 64 ? 128 : x == 65 ? 104 : 72) - y * 0.6;
            if (y == 0)
                v = std::min(v + 30, 240.0);
            if (y == 30)
                v *= 0.5;
            if (y == 9 || y == 25)
                v *= 0.55; // grooves where the clamp grips the tube
            if (y == 10 || y == 26)
                v = std::min(v + 22, 240.0);
            v += (art::noise(x, y, 41) - 0.5) * 5;
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }
    // Screw head on top of the clamp, with its slot.
    for (int y = 2; y <= 6; ++y) {
        for (int x = 57; x <= 62; ++x) {
            const double du = (x + 0.5 - 60.0) / 3.0, dv = (y + 0.5 - 4.5) / 2.5;
            if (du * du + dv * dv > 1.05)
                continue;
            double v = 150 - (du + dv) * 40;
            if (y == 4)
                v = 60;
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }

    // Foot of the clamp, columns 49-71, rows 31-33.
    for (int y = 31; y <= 33; ++y) {
        for (int x = 49; x <= 71; ++x) {
            double v = (y == 31) ? 206 : (y == 32) ? 158 : 104;
            if (x == 49 || x == 71)
                v *= 0.68;
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }

    // Pusher element at the tube's left end, columns 12-22, rows 1-33: white, grey and black bands,
    // a thin navy line at its foot.
    for (int y = 1; y <= 33; ++y) {
        for (int x = 12; x <= 22; ++x) {
            if (y == 33) {
                img.setPixel(x, y, kNavy);
                continue;
            }
            const double c = (x + 0.5 - 16.5) / 6.0; // round rod, lit from the left
            const double shade = 1.0 - 0.38 * std::max(0.0, c) - 0.18 * std::max(0.0, -c - 0.4);
            const int band = ((y - 1) / 2) % 3;
            const double v = band == 0 ? 246 * shade : band == 1 ? 150 * shade : 14 + 16 * shade;
            img.setPixel(x, y, notBlack(grey(v)));
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// The sheet of paper lying flat, seen at a slant, on black.

QImage sheet()
{
    QImage img = art::canvas(139, 87, QColor(kBlack));
    // Corners at pixel centres: top-left, top-right, lower-right, lower-left.
    const QPointF p[4] = {{10.5, 0.5}, {127.5, 0.5}, {138.5, 72.5}, {1.5, 85.5}};
    for (int y = 0; y < 87; ++y) {
        for (int x = 0; x < 139; ++x) {
            const QPointF q(x + 0.5, y + 0.5);
            double minDist = 1e9;
            bool inside = true;
            for (int i = 0; i < 4; ++i) {
                const QPointF a = p[i], b = p[(i + 1) % 4];
                const double ex = b.x() - a.x(), ey = b.y() - a.y();
                const double len = std::hypot(ex, ey);
                // Distance inwards from the edge (clockwise corners on a y-down canvas).
                const double d = ((q.x() - a.x()) * ey - (q.y() - a.y()) * ex) / -len;
                const double along = ((q.x() - a.x()) * ex + (q.y() - a.y()) * ey) / len;
                const double ragged = std::max(0.0, smoothNoise(along * 0.45, i * 7.0, 51) - 0.68) * 2.8;
                if (d < -0.5 + ragged)
                    inside = false;
                minDist = std::min(minDist, d);
            }
            if (!inside)
                continue;
            const double mottle = fractal(x * 0.18, y * 0.22, 61) - 0.5;
            const double fleck = art::noise(x, y, 62) > 0.985 ? -10 : 0;
            QRgb c = rgb(242 + mottle * 14 + fleck, 238 + mottle * 14 + fleck, 228 + mottle * 15 + fleck);
            c = add(c, (y - 43) * 0.06); // a touch brighter towards the viewer
            if (minDist < 0.9)
                c = add(c, -12); // the edge of the sheet
            img.setPixel(x, y, c);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// The wooden rulers, 2 px per millimetre.

QFont rulerFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

constexpr QRgb kTickColour = qRgb(62, 34, 14);
constexpr QRgb kNumberColour = qRgb(88, 44, 16);

int tickLength(int mm)
{
    return mm % 10 == 0 ? 11 : mm % 5 == 0 ? 7 : 4;
}

// Vertical ruler. The bench stands it on the table with its bottom row just above the table surface, and the
// chute's top face is level with the mark of its height, so the mark of h millimetres lies on picture row
// 499 - 2h: 0 mm on the bottom row, 240 mm on row 19.
constexpr int kVerticalZeroRow = 499;

QImage verticalRuler()
{
    QImage img = art::canvas(30, 500, QColor(240, 190, 105));
    const QRgb middle = qRgb(240, 190, 105);
    const QRgb rightEdge = qRgb(176, 116, 56);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 30; ++x) {
            QRgb c = x <= 15 ? middle : mix(middle, rightEdge, std::pow((x - 15) / 14.0, 1.3));
            const double grain = fractal(x * 0.55, y * 0.018, 71, 3) - 0.5;
            const double streak = std::sin(x * 1.7 + grain * 9.0) * 0.5;
            c = add(c, grain * 22 + streak * 5 + (art::noise(x, y, 72) - 0.5) * 5);
            if (x == 0)
                c = scale(c, 0.86);
            if (x == 29)
                c = scale(c, 0.8);
            if (y == 0 || y == 499)
                c = scale(c, 0.9);
            img.setPixel(x, y, c);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(kTickColour));
    for (int mm = 0; mm < 250; ++mm) {
        const int row = kVerticalZeroRow - 2 * mm;
        p.drawLine(29 - tickLength(mm) + 1, row, 29, row);
    }
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(rulerFont());
    p.setPen(QColor(kNumberColour));
    const QFontMetrics fm(p.font());
    for (int cm = 0; cm <= 24; ++cm) {
        const QString text = QString::number(cm);
        const int w = fm.horizontalAdvance(text);
        // Centred on its mark, but kept inside the ruler at the bottom end.
        const double centre = std::min(double(kVerticalZeroRow - 20 * cm), 498.0 - w / 2.0);
        p.save();
        p.translate(12.0, centre);
        p.rotate(-90);
        p.drawText(QRectF(-w / 2.0 - 2, -fm.ascent() / 2.0 - 4, w + 4, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   text);
        p.restore();
    }
    return img;
}

// Horizontal ruler. Its mark of d millimetres lies on picture column 3 + 2d: 0 mm three pixels in from the
// left end, 250 mm on column 503 (the bench lays it with its left end at the chute's right end).
constexpr int kHorizontalZeroColumn = 3;

QImage horizontalRuler()
{
    QImage img = art::canvas(512, 30, QColor(235, 184, 103));
    const QRgb top = qRgb(235, 184, 103);
    const QRgb bottom = qRgb(188, 133, 77);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 512; ++x) {
            QRgb c = mix(top, bottom, std::pow(y / 29.0, 1.2));
            const double grain = fractal(x * 0.018, y * 0.55, 81, 3) - 0.5;
            const double streak = std::sin(y * 1.7 + grain * 9.0) * 0.5;
            c = add(c, grain * 20 + streak * 4 + (art::noise(x, y, 82) - 0.5) * 5);
            if (y == 0)
                c = add(c, 10);
            if (y == 29)
                c = scale(c, 0.8);
            if (x == 0 || x == 511)
                c = scale(c, 0.88);
            img.setPixel(x, y, c);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(kTickColour));
    for (int mm = 0; kHorizontalZeroColumn + 2 * mm < 512; ++mm) {
        const int col = kHorizontalZeroColumn + 2 * mm;
        p.drawLine(col, 0, col, tickLength(mm) - 1);
    }
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(rulerFont());
    p.setPen(QColor(kNumberColour));
    const QFontMetrics fm(p.font());
    for (int cm = 0; cm <= 25; ++cm) {
        const QString text = QString::number(cm);
        const int w = fm.horizontalAdvance(text);
        const double centre = std::max(double(kHorizontalZeroColumn + 20 * cm), 1.0 + w / 2.0);
        p.drawText(QRectF(centre - w / 2.0 - 2, 11, w + 4, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// The catch box, an open pencil box seen from above and from the front left, on red. Its top eleven rows hold
// only the far rim, so that the bench can show the rim behind the ball and the rest in front of it.

QImage box()
{
    QImage img = art::canvas(130, 58, QColor(kRed));

    // Outer top corners: far-left, far-right, near-right, near-left. The far top edge climbs from row 9 at the
    // left to row 0 at the right; the walls drop 33 rows.
    const QPointF fl(1.5, 9.5), fr(116, 0), nr(128.5, 12), nl(14, 23);
    const QPointF down(0, 33);
    const QPolygonF outerTop({fl, fr, nr, nl});
    // Inner edge of the rim, the walls being about two pixels thick.
    const QPointF ifl(5.2, 11.4), ifr(113.2, 2.6), inr(125, 12.2), inl(14.6, 20.6);
    const QPolygonF opening({ifl, ifr, inr, inl});
    const QPolygonF nearFace({nl, nr, nr + down, nl + down});
    const QPolygonF endFace({fl, nl, nl + down, fl + down});
    constexpr int kFirstInsideRow = 11;  // rows above belong to the far rim only
    const double innerCornerX = ifr.x(); // vertical inner corner of the far wall and the far end

    auto inside = [](const QPolygonF &poly, int x, int y) {
        return poly.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill);
    };
    auto edgeRow = [](QPointF a, QPointF b, double x) {
        return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    };
    auto edgeColumn = [](QPointF a, QPointF b, double y) {
        return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
    };
    auto marble = [](int x, int y, int seed) {
        const double t = fractal(x * 0.07, y * 0.11, seed, 5);
        const double veins = std::sin(x * 0.16 + y * 0.33 + t * 11.0);
        return ramp({{-1.0, qRgb(92, 22, 104)},
                     {-0.35, qRgb(164, 32, 142)},
                     {0.25, qRgb(212, 62, 168)},
                     {0.75, qRgb(240, 140, 204)},
                     {1.0, qRgb(250, 196, 232)}},
                    veins * 0.85 + (t - 0.5) * 0.9);
    };

    for (int y = 0; y < 58; ++y) {
        for (int x = 0; x < 130; ++x) {
            QRgb c;
            if (inside(outerTop, x, y) && y < kFirstInsideRow) {
                // The far rim: a wedge from dark magenta at the left to pink at the right, lit along its top.
                const double below = y + 0.5 - edgeRow(fl, fr, x + 0.5);
                const QRgb base = mix(qRgb(86, 6, 68), qRgb(246, 150, 210), std::pow(x / 129.0, 0.85));
                c = mix(base, marble(x, y, 92), 0.22);
                if (x + 0.5 > edgeColumn(fr, nr, y + 0.5) - 2.5)
                    c = add(c, 18); // top of the far end
                else if (below > 1.0)
                    c = scale(c, 1.0 - 0.05 * std::min(below - 1.0, 6.0));
                if (below < 1.0)
                    c = add(c, 6 + 30 * x / 129.0);
            } else if (inside(opening, x, y)) {
                // Inside the box: the inner faces of the far wall and of the far end, in shadow.
                const double depth = std::clamp((y - kFirstInsideRow) / 12.0, 0.0, 1.0);
                c = mix(marble(x, y, 91), qRgb(66, 12, 72), 0.6);
                c = scale(c, (x >= innerCornerX ? 0.78 : 0.6) - 0.3 * depth);
                if (x == int(innerCornerX))
                    c = scale(c, 0.7);
            } else if (inside(outerTop, x, y)) {
                c = add(marble(x, y, 92), 24); // tops of the near wall and of the ends
            } else if (inside(nearFace, x, y)) {
                const double drop = (y - edgeRow(nl, nr, x)) / down.y();
                c = scale(marble(x, y, 93), 0.98 - 0.24 * drop);
            } else if (inside(endFace, x, y)) {
                c = scale(marble(x, y, 94), 0.76);
            } else {
                continue;
            }
            img.setPixel(x, y, c);
        }
    }

    // Dark edges and light highlights along the box's lines, without anti-aliasing.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(54, 8, 52), 1));
    p.drawLine(fl + QPointF(0.5, 0), fr);
    p.drawLine(fr, nr);
    p.drawLine(nl + down, nr + down);
    p.drawLine(nl, nl + down);
    p.drawLine(fl, fl + down);
    p.drawLine(fl + down, nl + down);
    p.drawLine(nr, nr + down);
    p.drawLine(inl, inr);
    p.drawLine(inl, QPointF(ifl.x() + (inl.x() - ifl.x()) * 0.05, kFirstInsideRow));
    p.setPen(QPen(QColor(252, 206, 236), 1));
    p.drawLine(nl + QPointF(1, 0), nr + QPointF(-1, 0));
    p.drawLine(fl + QPointF(1, 1), nl + QPointF(0, -1));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// Small pictures of the bench, the trajectory screen and the finale.

QImage landingMark()
{
    QImage img = art::canvas(4, 3, QColor(kBlack));
    img.setPixel(0, 0, kWhite);
    img.setPixel(3, 0, kWhite);
    img.setPixel(0, 2, kWhite);
    img.setPixel(3, 2, kWhite);
    return img;
}

QImage pusherRod()
{
    QImage img = art::canvas(4, 15, QColor(kNavy));
    for (int y = 0; y < 15; ++y) {
        const int v = y <= 2 ? 192 : int(std::lround(192 - (y - 2) * 150.0 / 12.0));
        img.setPixel(0, y, qRgb(v, v, v));
        img.setPixel(1, y, qRgb(v, v, v));
    }
    return img;
}

QImage graphBall()
{
    QImage img = art::canvas(12, 12, QColor(kNavy));
    const double lx = 0.55, ly = -0.6, lz = 0.58; // light from the upper right
    const int ss = 4;                             // supersampled: the picture is opaque, edges may blend
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            double r = 0, g = 0, b = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    const double u = (x + (sx + 0.5) / ss - 6.0) / 5.9;
                    const double v = (y + (sy + 0.5) / ss - 6.0) / 5.9;
                    const double rr = u * u + v * v;
                    QRgb c = kNavy;
                    if (rr <= 1.0) {
                        const double nz = std::sqrt(1 - rr);
                        const double lit = u * lx + v * ly + nz * lz;
                        const double shine = std::pow(std::max(0.0, lit), 18);
                        c = ramp({{-0.4, qRgb(70, 72, 86)}, {0.2, qRgb(150, 152, 162)}, {0.75, qRgb(222, 224, 228)}},
                                 lit);
                        c = mix(c, kWhite, shine * 1.2);
                    }
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            const double n = ss * ss;
            img.setPixel(x, y, rgb(r / n, g / n, b / n));
        }
    }
    return img;
}

QImage finaleBalls()
{
    QImage img = art::canvas(90, 30, QColor(kNavy));
    const int tops[3] = {0, 4, 12};
    for (int cell = 0; cell < 3; ++cell) {
        const double left = 30.0 * cell;
        const double cx = left + 15.0, rx = 15.0;
        const double top = tops[cell], bottom = 30.0;
        const double cy = (top + bottom) / 2, ry = (bottom - top) / 2;
        for (int y = tops[cell]; y < 30; ++y) {
            for (int x = int(left); x < int(left) + 30; ++x) {
                const double u = (x + 0.5 - cx) / rx;
                const double v = (y + 0.5 - cy) / ry;
                const double rr = u * u + v * v;
                if (rr > 1.0)
                    continue;
                const double nz = std::sqrt(1 - rr);
                const double lit = u * 0.5 + v * -0.6 + nz * 0.62;
                QRgb c = ramp({{-0.3, qRgb(6, 8, 8)}, {0.5, qRgb(22, 26, 28)}, {0.9, qRgb(44, 50, 54)}}, lit);
                const double edge = std::sqrt(rr);
                if (edge > 0.86)
                    c = mix(c, qRgb(18, 78, 30), std::min(1.0, (edge - 0.86) / 0.1)); // dark-green rim
                // Glossy highlights at the upper right: a main spot and a small one beside it.
                const double h1 = std::hypot((u - 0.42) / 0.19, (v + 0.5) / 0.15);
                const double h2 = std::hypot((u - 0.68) / 0.07, (v + 0.2) / 0.08);
                if (h1 < 1.0)
                    c = mix(c, kWhite, std::min(1.0, (1.0 - h1) * 2.2));
                else if (h2 < 1.0)
                    c = mix(c, kWhite, std::min(1.0, (1.0 - h2) * 1.8));
                img.setPixel(x, y, c == kNavy ? qRgb(0, 0, 127) : c);
            }
        }
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = art::assetsDir(argc, argv);

    const QImage ball = titleBall();
    art::save(ball, dir, QStringLiteral("title_shar.png"), 35, 35);
    art::save(ball.copy(1, 1, 33, 33), dir, QStringLiteral("eq_shar.png"), 33, 33);
    art::save(chute(), dir, QStringLiteral("eq_lotok.png"), 140, 59);
    art::save(sheet(), dir, QStringLiteral("eq_list.png"), 139, 87);
    art::save(verticalRuler(), dir, QStringLiteral("eq_vlin.png"), 30, 500);
    art::save(horizontalRuler(), dir, QStringLiteral("eq_glin.png"), 512, 30);
    const QImage penal = box();
    art::save(penal, dir, QStringLiteral("eq_penal.png"), 130, 58);
    art::save(penal.copy(0, 0, 130, 11), dir, QStringLiteral("bench_rim.png"), 130, 11);
    art::save(penal.copy(0, 11, 130, 47), dir, QStringLiteral("bench_front.png"), 130, 47);
    art::save(landingMark(), dir, QStringLiteral("bench_toch.png"), 4, 3);
    art::save(pusherRod(), dir, QStringLiteral("bench_tol.png"), 4, 15);
    art::save(graphBall(), dir, QStringLiteral("graf_ball.png"), 12, 12);
    art::save(finaleBalls(), dir, QStringLiteral("final_balls.png"), 90, 30);
    return 0;
}
