// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the interface pictures: the screen background, the four picture buttons, the message
// window's pen nib, the calculator (body, key faces and the equipment screen's view of it) and the
// formula pictures of the bench, speed and trajectory screens.
// Run with QT_QPA_PLATFORM=offscreen; the first argument overrides the assets folder.
#include "artcommon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Colour arithmetic in floating point, so gradients and glows can be layered before rounding.

struct Rgb
{
    double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}
Rgb plus(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

int channel(double v)
{
    return int(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Rounds a colour; `dither` (about ±0.5) breaks up the steps of shallow gradients.
QRgb toQRgb(Rgb c, double dither = 0)
{
    return qRgb(channel(c.r + dither), channel(c.g + dither), channel(c.b + dither));
}

Rgb fromQRgb(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// Smooth value noise in about [-0.5, 0.5], for mottling and brushed metal.
double valueNoise(double x, double y, int seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = art::noise(xi, yi, seed), b = art::noise(xi + 1, yi, seed);
    const double c = art::noise(xi, yi + 1, seed), d = art::noise(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy - 0.5;
}

// Signed distance to an axis-aligned rounded rectangle [x0, x1) × [y0, y1); negative inside.
double roundRectDistance(double px, double py, double x0, double y0, double x1, double y1, double r)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double qx = std::abs(px - cx) - ((x1 - x0) / 2 - r);
    const double qy = std::abs(py - cy) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Fills every pixel with the average of an n×n grid of samples of a continuous picture.
void supersample(QImage &img, int n, const std::function<Rgb(double, double)> &scene, int seed, double grain)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            Rgb sum;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    sum = plus(sum, scene(x + (i + 0.5) / n, y + (j + 0.5) / n));
            const double d = (art::noise(x, y, seed) - 0.5) * grain;
            img.setPixel(x, y, toQRgb(scaled(sum, 1.0 / (n * n)), d));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The background of the picture-frame screens.

QImage drawBackground()
{
    const int w = 452, h = 340;
    const Rgb band{1, 0, 102};

    // The flat colours of the layout, before the lines and the sparkle.
    auto field = [&](int x, int y) -> Rgb {
        if (y <= 89)
            return band;
        if (y <= 91)
            return {3, 2, 120 - 18.0 * x / (w - 1)};
        if (x >= 45)
            return {0, 0, 102 + 50.0 * std::max(0, x - 46) / (w - 2 - 46)};
        return {0, 0, 102 + 50.0 * (y - 92) / (h - 2 - 92)};
    };

    // The sparkle where the two faint lines cross: thin tapering arms and a small bright core.
    const double sx = 44.5, sy = 91.5, reach = 38;
    auto arm = [&](double along, double across) {
        const double t = std::abs(along) / reach;
        if (t >= 1)
            return 0.0;
        const double width = 0.38 + 1.0 * (1 - t) * (1 - t);
        return std::pow(1 - t, 1.7) * std::exp(-across * across / (2 * width * width));
    };
    auto sparkle = [&](double px, double py) {
        const double dx = px - sx, dy = py - sy;
        const double r2 = dx * dx + dy * dy;
        return std::min(1.0, std::max(arm(dx, dy), arm(dy, dx)) + 0.7 * std::exp(-r2 / (2 * 2.0 * 2.0)));
    };

    QImage img = art::canvas(w, h, QColor(1, 0, 102));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int ix = std::clamp(x, 1, w - 2), iy = std::clamp(y, 1, h - 2);
            Rgb c = field(ix, iy);

            // Soft shoulders of the horizontal line.
            if (iy == 89 || iy == 92)
                c = mix(c, field(ix, 90), 0.18);
            // The vertical line, brightening a little downwards, with soft neighbours.
            const Rgb line{3, 3, 115 + 15.0 * iy / (h - 1)};
            if (ix == 44)
                c = {std::max(c.r, line.r), std::max(c.g, line.g), std::max(c.b, line.b)};
            else if (ix == 43 || ix == 45)
                c = mix(c, line, 0.3);

            // Faint large-scale mottling, as in a photograph of a printed gradient.
            c.b += 1.1 * valueNoise(ix / 23.0, iy / 19.0, 11) + 0.6 * valueNoise(ix / 7.0, iy / 6.0, 12);

            // The sparkle, sampled finely because its arms are thinner than a pixel at the tips.
            if (std::abs(x - sx) < reach + 2 && std::abs(y - sy) < reach + 2) {
                double s = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        s += sparkle(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
                s /= 16;
                const double halo =
                    0.22 *
                    std::exp(-((x + 0.5 - sx) * (x + 0.5 - sx) + (y + 0.5 - sy) * (y + 0.5 - sy)) / (2 * 8.0 * 8.0));
                c = mix(c, Rgb{70, 95, 235}, halo);
                const Rgb tint = mix(Rgb{120, 150, 255}, Rgb{248, 248, 255}, smoothstep(0.3, 0.95, s));
                c = mix(c, tint, std::min(1.0, s * 1.15));
            }

            // The outermost ring is a little darker than what it encloses.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                c = scaled(c, 0.8);
            img.setPixel(x, y, toQRgb(c, art::noise(x, y, 13) - 0.5));
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The picture buttons: a pill with a metal rim, a blue plate and a word.

const QColor kButtonKey(98, 98, 255);

QImage drawButton(const QString &word)
{
    const int w = 99, h = 22;
    const double radius = 11, rim = 2.8, cy = 11, cx0 = 11, cx1 = 88;

    // The word as a soft-edged coverage mask.
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        const QFontMetricsF fm(f);
        const QRectF ink = fm.tightBoundingRect(word);
        const double x = (w - ink.width()) / 2 - ink.left();
        const double base = std::round(cy + fm.xHeight() / 2 - 0.5);
        p.drawText(QPointF(std::round(x), base), word);
    }
    auto coverage = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0;
        return qAlpha(mask.pixel(x, y)) / 255.0;
    };

    auto rimColour = [&](double d, double nx, bool top) {
        const double s = (radius - d) / rim; // 0 at the outer edge, 1 at the plate
        const double bevel = std::sin(kPi * clamp01(s));
        const Rgb bronze{178, 146, 100}, light{230, 228, 226}, inner{70, 60, 52};
        Rgb side =
            s < 0.45 ? mix(bronze, light, smoothstep(0.0, 0.45, s)) : mix(light, inner, smoothstep(0.55, 1.0, s));
        side = mix(side, bronze, 0.15 * (1 - bevel));
        if (!top)
            side = scaled(side, 0.84);
        const Rgb end = mix(Rgb{20, 14, 10}, Rgb{78, 58, 40}, 0.8 * bevel);
        return mix(side, end, smoothstep(0.3, 0.8, nx));
    };
    auto plateColour = [&](double x) {
        const double t = clamp01(x / w);
        const double k = std::pow(std::sin(kPi * t), 0.75);
        return Rgb{2 * (1 - k), 2 * (1 - k), 22 + 148 * k};
    };

    QImage img = art::canvas(w, h, kButtonKey);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            int inside = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    const double px = x + (i + 0.5) / 4, py = y + (j + 0.5) / 4;
                    const double qx = px - std::clamp(px, cx0, cx1), qy = py - cy;
                    const double d = std::hypot(qx, qy);
                    if (d > radius)
                        continue;
                    ++inside;
                    sum = plus(sum,
                               d > radius - rim ? rimColour(d, d > 0 ? std::abs(qx) / d : 0, qy < 0) : plateColour(px));
                }
            }
            const double cov = inside / 16.0;
            if (cov < 0.35)
                continue; // stays the key colour
            Rgb c = scaled(sum, 1.0 / inside);
            // Partly covered rim pixels fade towards a dark neutral, never towards the key colour.
            c = mix(c, Rgb{16, 14, 28}, (1 - cov) * 0.75);

            // The word: a slightly blurred copy under the sharp one gives the soft edge.
            double blur = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    blur += coverage(x + i, y + j) * ((i == 0 ? 2 : 1) * (j == 0 ? 2 : 1)) / 16.0;
            const double a = std::max(coverage(x, y) * 0.92, blur * 0.85);
            c = mix(c, Rgb{226, 226, 233}, clamp01(a));
            QRgb out = toQRgb(c);
            if (QColor(out) == kButtonKey)
                out = qRgb(97, 98, 255);
            img.setPixel(x, y, out);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The message window's picture: a golden fountain-pen nib lying on a blue panel.

QImage drawPenNib()
{
    const int w = 195, h = 124;

    // Nib frame: tip at the lower left, axis rising to the collar at the upper right.
    const double tipX = 47, tipY = 92.5;
    const double axisLen = std::hypot(84.0, -55.0);
    const double ax = 84.0 / axisLen, ay = -55.0 / axisLen; // along the nib
    const double nx = -ay, ny = ax;                         // across, pointing down-right
    const double bodyLen = 92, collarLen = 14;

    auto halfWidth = [&](double u) {
        // Nearly straight flanks from the point, rounded shoulders, then a slight waist.
        if (u < 62)
            return 0.5 + 15.7 * (1 - std::pow(1 - u / 62, 1.45));
        return 16.2 - (u - 62) * 0.07;
    };

    // Nib colour at a point, or nothing (alpha 0) outside it.
    struct Hit
    {
        double alpha = 0;
        Rgb c;
    };
    auto nib = [&](double px, double py) -> Hit {
        const double dx = px - tipX, dy = py - tipY;
        const double u = dx * ax + dy * ay, v = dx * nx + dy * ny;
        if (u < 0 || u > bodyLen + collarLen)
            return {};
        if (u <= bodyLen) {
            const double hw = halfWidth(u);
            if (std::abs(v) > hw)
                return {};
            const double s = v / hw;
            const double lit = 0.58 + 0.42 * std::sqrt(std::max(0.0, 1 - s * s));
            const double specular = std::exp(-std::pow((s + 0.32) / 0.2, 2)) * 0.75;
            Rgb c = scaled(Rgb{236, 204, 132}, lit);
            c = mix(c, Rgb{255, 248, 214}, specular);
            c = scaled(c, 0.9 + 0.1 * smoothstep(0, 30, u)); // the point is a little darker
            const Rgb engraving{118, 74, 32};
            // Outline of the nib.
            const double edge = hw - std::abs(v);
            if (edge < 0.7)
                c = mix(c, Rgb{120, 80, 36}, 0.8);
            // Slit from the point to the breather hole, and the hole itself.
            const double holeU = 54, holeR = 2.4;
            const double hd = std::hypot(u - holeU, v);
            if (u > 0.5 && u < holeU && std::abs(v) < 0.55)
                c = mix(Rgb{70, 40, 14}, engraving, u / holeU);
            if (hd < holeR)
                c = mix(Rgb{60, 36, 14}, Rgb{110, 70, 30}, hd / holeR);
            else if (hd < holeR + 0.7)
                c = mix(c, Rgb{255, 240, 200}, 0.5);
            // Engraved lines running along the nib, following its outline.
            for (double k : {-0.72, -0.46, 0.46, 0.72}) {
                const double from = std::abs(k) > 0.6 ? 26 : 14;
                if (u > from && u < bodyLen - 3 && std::abs(v - k * hw) < 0.4)
                    c = mix(c, engraving, 0.8);
            }
            // A scroll engraved across the shoulders.
            const double arc = std::abs(u - (70 + 7 * s * s));
            if (arc < 0.4 && std::abs(s) < 0.4)
                c = mix(c, engraving, 0.7);
            return {1, c};
        }
        // The collar: a light cream band, a little wider than the nib's end, with two grooves.
        const double hw = 17.2, uc = u - bodyLen;
        if (std::abs(v) > hw)
            return {};
        const double s = v / hw;
        const double lit = 0.7 + 0.3 * std::sqrt(std::max(0.0, 1 - s * s));
        Rgb c = scaled(Rgb{250, 242, 222}, lit);
        c = mix(c, Rgb{255, 255, 248}, std::exp(-std::pow((s + 0.3) / 0.25, 2)) * 0.8);
        if (std::abs(uc - 4) < 0.5 || std::abs(uc - 10) < 0.5)
            c = mix(c, Rgb{150, 120, 80}, 0.7);
        if (hw - std::abs(v) < 0.7 || uc > collarLen - 0.7 || uc < 0.6)
            c = mix(c, Rgb{140, 110, 70}, 0.6);
        return {1, c};
    };

    const double collarX = tipX + ax * (bodyLen + collarLen / 2), collarY = tipY + ay * (bodyLen + collarLen / 2);
    const double px0 = 12, py0 = 8, px1 = 184, py1 = 109, pr = 10;

    auto scene = [&](double x, double y) -> Rgb {
        Rgb c = mix(Rgb{106, 136, 176}, Rgb{94, 124, 164}, y / h);
        const double sd = roundRectDistance(x, y, px0, py0, px1, py1, pr);
        if (sd < 0.6) {
            const double horizon = 66 - (x - px0) * 6.0 / (px1 - px0);
            const int row = int(std::floor(y));
            Rgb in;
            if (y < horizon) {
                in = mix(Rgb{62, 124, 174}, Rgb{50, 110, 160}, clamp01((y - py0) / (horizon - py0)));
                if (row % 2 == 0)
                    in = scaled(in, 0.9);
            } else {
                in = mix(Rgb{45, 90, 133}, Rgb{38, 78, 120}, clamp01((y - horizon) / (py1 - horizon)));
                if (row % 2 == 0)
                    in = scaled(in, 0.95);
            }
            const double hd = y - horizon;
            in = mix(in, Rgb{150, 205, 232}, 0.85 * std::exp(-hd * hd / (2 * 0.5 * 0.5)));
            // A soft white reflection under the point, at the foot of the panel.
            const double ex = (x - 48) / 24, ey = (y - 100) / 8;
            in = mix(in, Rgb{255, 255, 255}, 0.7 * std::exp(-(ex * ex + ey * ey) * 1.5));
            // The glossy strip along the lower edge.
            const double fade = smoothstep(px0 + 2, px0 + 16, x) * smoothstep(px1 - 2, px1 - 16, x);
            in = mix(in, Rgb{172, 238, 248}, 0.65 * fade * std::exp(-std::pow((y - 105) / 1.4, 2)));
            in = mix(in, Rgb{235, 255, 255}, 0.35 * fade * std::exp(-std::pow((y - 103.6) / 0.5, 2)));
            // The thin light-cyan rim.
            in = mix(in, Rgb{150, 232, 244}, 0.9 * smoothstep(-1.4, -0.4, sd));
            c = mix(in, c, smoothstep(0.0, 0.6, sd));
        }
        // The glow around the collar, under the nib.
        const double gx = x - collarX, gy = y - collarY;
        c = mix(c, Rgb{255, 255, 255}, 0.8 * std::exp(-(gx * gx + gy * gy) / (2 * 13.0 * 13.0)));
        // The nib's soft shadow on the panel.
        const Hit shadow = nib(x - 2.5, y - 3.0);
        if (shadow.alpha > 0 && sd < 0)
            c = scaled(c, 0.78);
        const Hit n = nib(x, y);
        if (n.alpha > 0)
            c = n.c;
        return c;
    };

    QImage img = art::canvas(w, h, QColor(100, 130, 170));
    supersample(img, 3, scene, 21, 2.0);
    const QRgb edge = qRgb(70, 225, 235);
    for (int x = 0; x < w; ++x) {
        img.setPixel(x, 0, edge);
        img.setPixel(x, h - 1, edge);
    }
    for (int y = 0; y < h; ++y) {
        img.setPixel(0, y, edge);
        img.setPixel(w - 1, y, edge);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The calculator: its body, its key faces, and the two composed.

constexpr int kCalcW = 194, kCalcH = 219;
constexpr int kKeyW = 25, kKeyH = 18;

QFont sansFont(int px, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage drawCalcBody()
{
    QImage img = art::canvas(kCalcW, kCalcH, QColor(190, 194, 208));
    const int faceTop = 19, faceBottom = 215;

    for (int y = 0; y < kCalcH; ++y) {
        for (int x = 0; x < kCalcW; ++x) {
            Rgb c;
            if (y <= 18) {
                // The title band: dark navy with a faint metallic sheen.
                const double t = y / 18.0;
                c = t < 0.45 ? mix(Rgb{38, 44, 112}, Rgb{8, 10, 74}, t / 0.45)
                             : mix(Rgb{8, 10, 74}, Rgb{22, 26, 98}, (t - 0.45) / 0.55);
                if (y == 0)
                    c = Rgb{62, 68, 134};
                if (y == 18)
                    c = Rgb{4, 4, 48};
                c = plus(c, Rgb{0, 0, 3 * valueNoise(x / 10.0, y, 31)});
            } else if (y >= 216) {
                c = Rgb{0, 0, 128};
            } else if (y >= 185 && y <= 213) {
                // The lighter bottom strip, white at its top edge.
                c = mix(Rgb{255, 255, 255}, Rgb{168, 172, 186}, std::pow((y - 185) / 28.0, 0.8));
            } else {
                // Brushed grey-blue metal.
                const double t = (y - faceTop) / double(faceBottom - faceTop);
                c = mix(Rgb{215, 217, 229}, Rgb{158, 164, 180}, t);
                const double streak = 3.0 * valueNoise(x / 14.0, y * 1.0, 32) + 1.2 * (art::noise(0, y, 33) - 0.5);
                c = plus(c, Rgb{streak, streak, streak});
                if (y == faceTop)
                    c = Rgb{240, 242, 248};
                if (y == 184)
                    c = Rgb{118, 122, 140};
                if (y == 214)
                    c = Rgb{112, 116, 134};
                if (y == 215)
                    c = Rgb{84, 88, 108};
                if (x == 0 && y < 214)
                    c = mix(c, Rgb{255, 255, 255}, 0.5);
                if (x == kCalcW - 1 && y < 214)
                    c = scaled(c, 0.72);
            }

            // The groove under the display.
            if (y >= 68 && y <= 72 && x >= 5 && x <= 188) {
                static const Rgb groove[5] = {
                    {122, 126, 144}, {66, 70, 90}, {82, 86, 106}, {134, 138, 156}, {238, 240, 248}};
                const double k = smoothstep(4, 9, x) * smoothstep(189, 184, x);
                c = mix(c, groove[y - 68], k);
            }

            // The hatched triangles in the strip's lower corners.
            if (y >= 199 && y <= 213) {
                for (const bool left : {true, false}) {
                    const int lx = left ? x - 1 : kCalcW - 2 - x;
                    if (lx < 0 || lx + (213 - y) > 14)
                        continue;
                    const bool hatch = left ? (x + y) % 3 == 0 : (x - y + 300) % 3 == 0;
                    if (hatch || lx + (213 - y) == 14)
                        c = Rgb{112, 114, 128};
                }
            }
            img.setPixel(x, y, toQRgb(c, art::noise(x, y, 34) - 0.5));
        }
    }

    // The display recess: a dark blue bevelled frame around the light field.
    const double fx0 = 8, fy0 = 25, fx1 = 187, fy1 = 57;
    const QRect fieldRect(17, 33, 156, 17);
    for (int y = 24; y <= 57; ++y) {
        for (int x = 7; x <= 187; ++x) {
            double cov = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    cov += roundRectDistance(x + (i + 0.5) / 3, y + (j + 0.5) / 3, fx0, fy0, fx1, fy1, 4.5) < 0 ? 1 : 0;
            cov /= 9;
            if (cov <= 0)
                continue;
            const double inset = -roundRectDistance(x + 0.5, y + 0.5, fx0, fy0, fx1, fy1, 4.5);
            Rgb c = mix(Rgb{34, 56, 130}, Rgb{16, 30, 92}, (y - fy0) / (fy1 - fy0));
            if (inset < 1.5) {
                // The recess edge: shadowed where the face overhangs it, lit where it faces the light.
                const bool lit = (y - 41.0) / 16 > std::abs(x - 97.5) / 90 || x - 97.5 > 86;
                c = lit ? Rgb{226, 230, 242} : Rgb{58, 64, 96};
            } else if (inset < 2.5) {
                c = mix(c, Rgb{70, 96, 168}, 0.5);
            }
            // The inner bevel around the field.
            const int dxl = fieldRect.left() - x, dxr = x - fieldRect.right();
            const int dyt = fieldRect.top() - y, dyb = y - fieldRect.bottom();
            const bool nearField = dxl <= 2 && dxr <= 2 && dyt <= 2 && dyb <= 2;
            if (nearField && !fieldRect.contains(x, y)) {
                if (dyt > 0 || dxl > 0)
                    c = (dyt == 1 || dxl == 1) ? Rgb{6, 12, 46} : Rgb{12, 22, 66};
                else
                    c = (dyb == 1 || dxr == 1) ? Rgb{96, 124, 196} : Rgb{64, 90, 160};
            }
            const Rgb under = fromQRgb(img.pixel(x, y));
            img.setPixel(x, y, toQRgb(mix(under, c, cov)));
        }
    }
    // A faint shadow to the right of and under each key place, so the keys stand off the face.
    for (int i = 0; i < 20; ++i) {
        const int kx = 20 + 32 * (i % 5), ky = 80 + 24 * (i / 5);
        auto darken = [&](int x, int y, double k) { img.setPixel(x, y, toQRgb(scaled(fromQRgb(img.pixel(x, y)), k))); };
        for (int y = ky + 1; y <= ky + kKeyH; ++y)
            darken(kx + kKeyW, y, y == ky + 1 ? 0.9 : 0.8);
        for (int x = kx + 1; x < kx + kKeyW; ++x)
            darken(x, ky + kKeyH, x == kx + 1 ? 0.9 : 0.8);
    }
    for (int y = fieldRect.top(); y <= fieldRect.bottom(); ++y)
        for (int x = fieldRect.left(); x <= fieldRect.right(); ++x)
            img.setPixel(x, y, qRgb(220, 228, 249));

    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);

    // Title with thin light bars on either side.
    {
        QFont f = sansFont(11, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        p.setFont(f);
        const QString title = QStringLiteral("КАЛЬКУЛЯТОР");
        const QFontMetricsF fm(f);
        const double tw = fm.horizontalAdvance(title) - 0.6;
        const double tx = std::round((kCalcW - tw) / 2);
        const double base = std::round(9.5 + fm.capHeight() / 2);
        p.setPen(QColor(4, 4, 40));
        p.drawText(QPointF(tx + 1, base + 1), title);
        p.setPen(QColor(200, 210, 236));
        p.drawText(QPointF(tx, base), title);
        for (const int by : {6, 11}) {
            p.fillRect(QRect(6, by, int(tx) - 12, 1), QColor(146, 158, 206));
            p.fillRect(QRect(6, by + 1, int(tx) - 12, 1), QColor(2, 2, 36));
            const int rx = int(tx + tw) + 6;
            p.fillRect(QRect(rx, by, kCalcW - 6 - rx, 1), QColor(146, 158, 206));
            p.fillRect(QRect(rx, by + 1, kCalcW - 6 - rx, 1), QColor(2, 2, 36));
        }
    }

    // The display's "0" at the right end of the field, as the display box shows it.
    {
        const QFont f = sansFont(13, false);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const QRectF ink = fm.tightBoundingRect(QStringLiteral("0"));
        p.setPen(Qt::black);
        p.drawText(QPointF(fieldRect.right() - 2 - ink.right(), fieldRect.top() + 13), QStringLiteral("0"));
    }

    // The maker's mark, embossed like a disabled label.
    {
        const QFont f = sansFont(11, false);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const QString mark = QStringLiteral("2005,Rulta");
        const double base = 192 + std::round(fm.ascent());
        p.setPen(QColor(255, 255, 255));
        p.drawText(QPointF(113, base + 1), mark);
        p.setPen(QColor(128, 128, 128));
        p.drawText(QPointF(112, base), mark);
    }
    p.end();
    return img;
}

// Face i of the key order: 7 8 9 Bk CE / 4 5 6 √ 1/x / 1 2 3 + − / 0 , = × :
void drawKeySymbol(QPainter &p, int i, int x0, int y0)
{
    const QColor black(0, 0, 0), darkRed(150, 0, 0), blue(0, 0, 200), red(214, 0, 0);
    static const char *const digits[20] = {"7", "8", "9", nullptr, nullptr, "4", "5",     "6",     nullptr, nullptr,
                                           "1", "2", "3", nullptr, nullptr, "0", nullptr, nullptr, nullptr, nullptr};
    const double cx = x0 + 12.5, cy = y0 + 9.0;

    // Text centred on its ink.
    auto centred = [&](const QString &s, const QFont &f, QColor colour, double dy = 0) {
        p.setFont(f);
        p.setPen(colour);
        const QRectF ink = QFontMetricsF(f).tightBoundingRect(s);
        p.drawText(QPointF(std::round(cx - ink.center().x()), std::round(cy - ink.center().y() + dy)), s);
    };
    auto px = [&](int x, int y, int w, int h, QColor colour) { p.fillRect(QRect(x0 + x, y0 + y, w, h), colour); };

    p.setRenderHint(QPainter::Antialiasing, false);
    if (digits[i]) {
        // All digits share one baseline: centre the cap height, not each glyph's ink.
        const QFont f = sansFont(13, true);
        p.setFont(f);
        p.setPen(black);
        const QFontMetricsF fm(f);
        const QString s = QString::fromLatin1(digits[i]);
        p.drawText(QPointF(std::round(cx - fm.horizontalAdvance(s) / 2), std::round(cy + fm.capHeight() / 2)), s);
        return;
    }
    switch (i) {
    case 3: centred(QStringLiteral("Bk"), sansFont(11, true), darkRed); break;
    case 4: centred(QStringLiteral("CE"), sansFont(11, true), darkRed); break;
    case 9: {
        QFont f = sansFont(11, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        centred(QStringLiteral("1/x"), f, blue);
        break;
    }
    case 16: { // a bold comma sitting a little low
        px(11, 10, 3, 3, black);
        px(12, 13, 2, 1, black);
        px(11, 14, 2, 1, black);
        break;
    }
    case 8: { // the radical with its bar
        p.setRenderHint(QPainter::Antialiasing, true);
        const double l = x0 + 5.5, t = y0 + 3.5, b = y0 + 14.4;
        QPen thin(blue, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(thin);
        p.drawLine(QPointF(l, t + 6.6), QPointF(l + 2.2, t + 5.4));
        QPen thick(blue, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(thick);
        p.drawLine(QPointF(l + 2.2, t + 5.4), QPointF(l + 5.0, b));
        p.setPen(thin);
        p.drawLine(QPointF(l + 5.0, b), QPointF(l + 8.9, t));
        p.setRenderHint(QPainter::Antialiasing, false);
        px(14, 3, 6, 1, blue);
        break;
    }
    case 13:
        px(9, 8, 8, 2, red);
        px(12, 5, 2, 8, red);
        break;                           // +
    case 14: px(9, 8, 8, 2, red); break; // −
    case 17:
        px(9, 6, 8, 2, red);
        px(9, 10, 8, 2, red);
        break; // =
    case 18:   // ×
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(red, 1.9, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x0 + 9.2, y0 + 5.7), QPointF(x0 + 15.8, y0 + 12.3));
        p.drawLine(QPointF(x0 + 15.8, y0 + 5.7), QPointF(x0 + 9.2, y0 + 12.3));
        break;
    case 19:
        px(12, 5, 2, 2, red);
        px(12, 11, 2, 2, red);
        break; // : (division)
    default: break;
    }
}

QImage drawKeyFaces()
{
    QImage img(20 * kKeyW, 2 * kKeyH, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb frame = qRgb(0, 60, 116);
    for (int pressed = 0; pressed < 2; ++pressed) {
        for (int i = 0; i < 20; ++i) {
            const int x0 = kKeyW * i, y0 = kKeyH * pressed;
            for (int y = 0; y < kKeyH; ++y) {
                const double t = (y - 1) / double(kKeyH - 3);
                const Rgb c = pressed ? mix(Rgb{208, 203, 191}, Rgb{252, 252, 250}, t)
                                      : mix(Rgb{255, 255, 255}, Rgb{214, 208, 197}, t);
                for (int x = 0; x < kKeyW; ++x) {
                    const bool edgeX = x == 0 || x == kKeyW - 1, edgeY = y == 0 || y == kKeyH - 1;
                    if (edgeX && edgeY)
                        continue; // masked corner
                    img.setPixel(x0 + x, y0 + y, edgeX || edgeY ? frame : toQRgb(c));
                }
            }
            QPainter p(&img);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setClipRect(QRect(x0 + 1, y0 + 1, kKeyW - 2, kKeyH - 2));
            drawKeySymbol(p, i, x0, y0);
        }
    }
    return img;
}

QImage drawCalcPicture(const QImage &body, const QImage &keys)
{
    QImage img = body.copy();
    QPainter p(&img);
    for (int i = 0; i < 20; ++i)
        p.drawImage(QPoint(20 + 32 * (i % 5), 80 + 24 * (i / 5)), keys, QRect(kKeyW * i, 0, kKeyW, kKeyH));
    p.end();
    // A thin near-black outline; the bottom rows stay navy, so both bottom corners are navy.
    const QRgb outline = qRgb(22, 22, 30);
    for (int x = 0; x < kCalcW; ++x)
        img.setPixel(x, 0, outline);
    for (int y = 0; y < 216; ++y) {
        img.setPixel(0, y, outline);
        img.setPixel(kCalcW - 1, y, outline);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Formulas: a tiny box layout (width, ink above and below the baseline, and a painter).

struct Box
{
    double w = 0, asc = 0, desc = 0;
    std::function<void(QPainter &, double, double)> draw;
};

QFont serifFont(double px, bool italic = false, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(int(std::lround(px)));
    f.setItalic(italic);
    f.setBold(bold);
    return f;
}

Box text(const QString &s, const QFont &f, double extra = 0)
{
    const QFontMetricsF fm(f);
    const QRectF ink = fm.tightBoundingRect(s);
    Box b;
    b.w = fm.horizontalAdvance(s) + extra;
    b.asc = -ink.top();
    b.desc = ink.bottom();
    b.draw = [s, f](QPainter &p, double x, double base) {
        p.setFont(f);
        p.drawText(QPointF(x, base), s);
    };
    return b;
}

Box space(double w)
{
    Box b;
    b.w = w;
    b.draw = [](QPainter &, double, double) {};
    return b;
}

Box row(const std::vector<Box> &items)
{
    Box b;
    for (const Box &i : items) {
        b.w += i.w;
        b.asc = std::max(b.asc, i.asc);
        b.desc = std::max(b.desc, i.desc);
    }
    b.draw = [items](QPainter &p, double x, double base) {
        for (const Box &i : items) {
            i.draw(p, x, base);
            x += i.w;
        }
    };
    return b;
}

// `s` after `base`, shifted down by `drop` pixels (negative: up, for an exponent).
Box script(const Box &base, const Box &s, double drop, double kern = 0)
{
    Box b;
    b.w = base.w + kern + s.w;
    b.asc = std::max(base.asc, s.asc - drop);
    b.desc = std::max(base.desc, s.desc + drop);
    b.draw = [base, s, drop, kern](QPainter &p, double x, double y) {
        base.draw(p, x, y);
        s.draw(p, x + base.w + kern, y + drop);
    };
    return b;
}

// A built-up fraction with its bar on a whole pixel row `axis` pixels above the baseline.
Box fraction(const Box &num, const Box &den, int axis, int gap, double pad)
{
    const double inner = std::max(num.w, den.w);
    const int barTop = -axis; // relative to the baseline
    const int numBase = barTop - gap - int(std::ceil(num.desc));
    const int denBase = barTop + 1 + gap + int(std::ceil(den.asc));
    Box b;
    b.w = inner + 2 * pad;
    b.asc = -(numBase - num.asc);
    b.desc = denBase + den.desc;
    b.draw = [=](QPainter &p, double x, double base) {
        num.draw(p, x + pad + (inner - num.w) / 2, base + numBase);
        den.draw(p, x + pad + (inner - den.w) / 2, base + denBase);
        p.fillRect(QRectF(x + pad * 0.4, base + barTop, inner + pad * 1.2, 1), p.pen().color());
    };
    return b;
}

// A radical sign whose vinculum runs over the whole radicand.
Box radical(const Box &inner, double px)
{
    const int top = -int(std::ceil(inner.asc)) - 2; // vinculum row, relative to the baseline
    const double bottom = inner.desc + 1.5;
    const double h = bottom - top;
    const double signW = std::max(7.0, 0.42 * h) + 0.05 * px;
    Box b;
    b.w = signW + inner.w + 2.5;
    b.asc = -top;
    b.desc = bottom;
    b.draw = [=](QPainter &p, double x, double base) {
        const QColor ink = p.pen().color();
        const double yTop = base + top, yBot = base + bottom;
        const QPointF a(x + 0.5, yTop + 0.60 * h), bb(x + 0.24 * signW, yTop + 0.50 * h);
        const QPointF c(x + 0.52 * signW, yBot), d(x + signW, yTop + 0.5);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(a, bb);
        p.setPen(QPen(ink, 1.9, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(bb, c);
        p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(c, d);
        p.restore();
        p.fillRect(QRectF(d.x() - 0.4, yTop, inner.w + 2.5 + 0.4, 1), ink);
        inner.draw(p, x + signW + 1.0, base);
    };
    return b;
}

QImage renderFormula(int w, int h, const Box &box, double left)
{
    QImage img = art::canvas(w, h, QColor(0, 0, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0, 255, 255));
    const double base = std::round((h - (box.asc + box.desc)) / 2 + box.asc);
    box.draw(p, std::round(left), base);
    p.end();
    return img;
}

// The pieces the formulas share, at main size s.
struct Formulae
{
    double s;
    QFont rm, it, small, smallBold;
    explicit Formulae(double size)
        : s(size),
          rm(serifFont(size)),
          it(serifFont(size, true)),
          small(serifFont(size * 0.66)),
          smallBold(serifFont(size * 0.66, false, true))
    {
    }
    Box r(const QString &t, double extra = 0) const { return text(t, rm, extra); }
    Box i(const QString &t, double extra = 0) const { return text(t, it, extra); }
    Box eq() const { return row({space(s * 0.28), r(QStringLiteral("=")), space(s * 0.28)}); }
    // The mean speed: (υ₀)ср with an italic script v, the subscript 0 and the bold subscript ср.
    Box meanSpeed() const
    {
        const Box v0 = script(i(QStringLiteral("υ")), text(QStringLiteral("0"), small), s * 0.28, 0.2);
        const Box paren = row({r(QStringLiteral("(")), space(0.6), v0, space(0.8), r(QStringLiteral(")"))});
        return script(paren, text(QStringLiteral("ср"), smallBold), s * 0.3, 0.3);
    }
    // Lср, the mean range.
    Box meanRange() const
    {
        return script(i(QStringLiteral("L")), text(QStringLiteral("ср"), smallBold), s * 0.28, -0.6);
    }
};

QImage drawFallTimeFormula()
{
    const Formulae f(16);
    const Box frac =
        fraction(row({f.r(QStringLiteral("2")), f.i(QStringLiteral("h"))}), f.i(QStringLiteral("g")), 5, 2, 1.0);
    const Box formula =
        row({f.i(QStringLiteral("t"), 0.5), f.eq(), radical(frac, f.s), space(13), f.r(QStringLiteral("(1)"))});
    return renderFormula(106, 35, formula, (106 - formula.w) / 2);
}

QImage drawSpeedFormulas()
{
    const Formulae f(16);
    const Box f2 = row({f.meanSpeed(), f.eq(), fraction(f.meanRange(), f.i(QStringLiteral("t")), 5, 2, 1.5), space(14),
                        f.r(QStringLiteral("( 2 )"))});
    const Box root = radical(
        fraction(f.i(QStringLiteral("g")), row({f.r(QStringLiteral("2")), f.i(QStringLiteral("h"))}), 5, 2, 1.0), f.s);
    const Box f3 = row({f.meanSpeed(), f.eq(), f.meanRange(), space(1), f.r(QStringLiteral("·")), space(1), root,
                        space(14), f.r(QStringLiteral("( 3 )"))});
    const double margin = 8;
    const double gap = 381 - 2 * margin - f2.w - f3.w;
    return renderFormula(381, 40, row({f2, space(gap), f3}), margin);
}

QImage drawTrajectoryFormulas()
{
    const Formulae f(17);
    const Box f4 = row({f.i(QStringLiteral("x")), f.eq(), f.meanSpeed(), space(3), f.r(QStringLiteral("·")), space(3),
                        f.i(QStringLiteral("t")), f.r(QStringLiteral(" ;")), space(10), f.r(QStringLiteral("(4)"))});
    const Box gt2 = row({f.i(QStringLiteral("g")), space(1.5),
                         script(f.i(QStringLiteral("t")), text(QStringLiteral("2"), f.small), -f.s * 0.4, 0.8)});
    const Box f5 = row({f.i(QStringLiteral("y")), f.eq(), fraction(gt2, f.r(QStringLiteral("2")), 5, 2, 1.5),
                        f.r(QStringLiteral(" ;")), space(10), f.r(QStringLiteral("(5)"))});
    const double margin = 6;
    const double gap = 268 - 2 * margin - f4.w - f5.w;
    return renderFormula(268, 45, row({f4, space(gap), f5}), margin);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = art::assetsDir(argc, argv);

    art::save(drawBackground(), dir, QStringLiteral("fon.png"), 452, 340);
    art::save(drawButton(QStringLiteral("далее")), dir, QStringLiteral("btn_dalee.png"), 99, 22);
    art::save(drawButton(QStringLiteral("назад")), dir, QStringLiteral("btn_nazad.png"), 99, 22);
    art::save(drawButton(QStringLiteral("выход")), dir, QStringLiteral("btn_vyhod.png"), 99, 22);
    art::save(drawButton(QStringLiteral("заново")), dir, QStringLiteral("btn_zanovo.png"), 99, 22);
    art::save(drawPenNib(), dir, QStringLiteral("err_pero.png"), 195, 124);

    const QImage body = drawCalcBody();
    const QImage keys = drawKeyFaces();
    art::save(body, dir, QStringLiteral("calc_body.png"), kCalcW, kCalcH);
    art::save(keys, dir, QStringLiteral("calc_keys.png"), 20 * kKeyW, 2 * kKeyH);
    art::save(drawCalcPicture(body, keys), dir, QStringLiteral("eq_calc.png"), kCalcW, kCalcH);

    art::save(drawFallTimeFormula(), dir, QStringLiteral("bench_f1.png"), 106, 35);
    art::save(drawSpeedFormulas(), dir, QStringLiteral("skor_formulas.png"), 381, 40);
    art::save(drawTrajectoryFormulas(), dir, QStringLiteral("graf_formulas.png"), 268, 45);
    return 0;
}
