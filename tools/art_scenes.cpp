// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the four illustrations of the lab screens: the anti-aircraft battle scene of the speed screen,
// the cannon of the trajectory plot, the boy of the results screen and the silhouetted man of the
// questions screen. Everything is painted at four times the final size and scaled down smoothly.
#include "artcommon.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Supersampling factor in each direction, so every final pixel averages 4 x 4 = 16 samples.
// hiCanvas, shade, beginPainter and downscale all rely on the same value, which is why the drawing
// code can give every coordinate in final-picture pixels.
constexpr int S = 4; // supersampling factor
constexpr double Pi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Eased step from 0 at a to 1 at b. The edges may be given in falling order to get a falling step:
// smoothstep(8.5, 6.0, x) is 0 from 8.5 upwards, 0.5 at 7.25 and 1 from 6 downwards. a and b must
// differ, because their difference is the divisor.
double smoothstep(double a, double b, double x)
{
    const double t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Working colour on the 0 to 255 scale, kept in doubles and not clamped. Light can be added past
// 255 and scaled down again later without loss; the range is enforced only when toQRgb stores the
// pixel.
struct Rgb
{
    double r = 0, g = 0, b = 0;
};

Rgb rgb(double r, double g, double b)
{
    return {r, g, b};
}
Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator*(Rgb a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}
// Weighted average: t = 0 gives a, t = 1 gives b. t is not clamped here, so a caller that passes a
// value outside 0 to 1 gets an extrapolated colour.
Rgb mix(Rgb a, Rgb b, double t)
{
    return a * (1 - t) + b * t;
}

// Clamps each channel and rounds to nearest, so 300 becomes 255 and 127.5 becomes 128. qRgb makes
// the pixel fully opaque.
QRgb toQRgb(Rgb c)
{
    auto ch = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    return qRgb(ch(c.r), ch(c.g), ch(c.b));
}

Rgb fromQRgb(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// Piecewise-linear colour ramp over (position, colour) stops sorted by position.
template <std::size_t N> Rgb ramp(const std::pair<double, Rgb> (&stops)[N], double t)
{
    if (t <= stops[0].first)
        return stops[0].second;
    for (std::size_t i = 1; i < N; ++i) {
        if (t <= stops[i].first) {
            // k is the position between the two neighbouring stops, eased before mixing so the
            // colour levels out at each stop instead of showing a crease. In the sky ramp t = 0.15
            // lies halfway from 0.00 to 0.30, so k = 0.5 and the result is the plain average (50,
            // 27, 74).
            const double k = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return mix(stops[i - 1].second, stops[i].second, smoothstep(0, 1, k));
        }
    }
    // Past the last stop the final colour simply continues, just as the first colour does before
    // the first stop.
    return stops[N - 1].second;
}

// Smooth value noise in [0, 1) on top of the shared lattice noise.
double vnoise(double x, double y, int seed)
{
    // floor, not a plain cast, so cells stay continuous below zero: x = -0.3 gives cell -1 with tx
    // = 0.7, where a cast would give cell 0 with a negative fraction.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = x - fx, ty = y - fy;
    // Easing the fractions makes the slope zero at the lattice lines, which hides the square grid
    // that straight interpolation would show.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = art::noise(ix, iy, seed), b = art::noise(ix + 1, iy, seed);
    const double c = art::noise(ix, iy + 1, seed), d = art::noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Fractal noise: layers of vnoise, each about twice as fine and half as strong as the one before.
// Dividing by the summed weights (0.96875 for five octaves) keeps the result in the range of
// vnoise whatever the octave count. At least one octave is needed, or the division is 0 / 0.
double fbm(double x, double y, int seed, int octaves = 5)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, 17 apart, so the layers do not repeat one another's
        // pattern.
        sum += amp * vnoise(x, y, seed + 17 * i);
        norm += amp;
        amp *= 0.5;
        // The factors are slightly off 2 and an offset is added so the lattice lines of the
        // octaves do not coincide; with exact doubling and no offset they would all meet at the
        // origin.
        x = x * 2.03 + 11.7;
        y = y * 2.01 + 5.3;
    }
    return sum / norm;
}

// Creates the enlarged canvas for a picture of w by h final pixels. The 32-bit format matters:
// shade reads and writes its rows through QRgb pointers.
QImage hiCanvas(int w, int h, QColor fill)
{
    QImage img(w * S, h * S, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Per-pixel pass over a supersampled image; f gets the position in final-picture pixels and the old colour.
template <typename F> void shade(QImage &img, F f)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // Samples are taken at pixel centres, so the first four rows stand for v = 0.125, 0.375,
        // 0.625 and 0.875. These are the same units the painter uses after beginPainter, so shaded
        // backgrounds and drawn shapes line up.
        const double v = (y + 0.5) / S;
        for (int x = 0; x < img.width(); ++x)
            line[x] = toQRgb(f((x + 0.5) / S, v, fromQRgb(line[x])));
    }
}

QImage downscale(const QImage &hi, int w, int h)
{
    // The supersampled image has exactly S times the final size, so scaling to the width also fits the height.
    Q_ASSERT(hi.height() == h * S);
    // The conversion guarantees the 32-bit layout again, since grain and the colour-key pass of
    // drawGrafCannon go through the scaled image with QRgb pointers.
    return hi.scaledToWidth(w, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// Fine film grain, so large gradients do not band and the pictures read as photographs.
void grain(QImage &img, double amount, int seed)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // One offset between -amount and +amount serves all three channels, so the grain
            // changes brightness and not hue: with amount 3, a noise value of 0.75 adds 1.5. It
            // must follow downscale, because averaging 16 samples would wash most of it out.
            const double d = (art::noise(x, y, seed) - 0.5) * 2 * amount;
            line[x] = toQRgb(fromQRgb(line[x]) + rgb(d, d, d));
        }
    }
}

// Opens the painter on a supersampled image and scales it, so coordinates and pen widths are both
// in final pixels; a 0.5 pen covers two canvas pixels. The caller has to call end() before the
// image is scaled down.
void beginPainter(QPainter &p, QImage &img)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(S, S);
}

// t is not clamped, and drawBarrel uses this: t = -0.05 carries the cooling sleeve a little beyond
// the barrel's bottom point.
QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// A soft additive glow.
void glow(QPainter &p, QPointF c, double radius, QColor col, double strength = 1.0)
{
    QRadialGradient g(c, radius);
    QColor inner = col;
    inner.setAlphaF(float(clamp01(strength)));
    QColor mid = col;
    mid.setAlphaF(float(clamp01(strength * 0.35)));
    // The outer stop keeps the hue and drops only the alpha, so the glow fades out without
    // shifting to another colour on the way.
    QColor outer = col;
    outer.setAlpha(0);
    g.setColorAt(0, inner);
    g.setColorAt(0.35, mid);
    g.setColorAt(1, outer);
    p.save();
    // Plus adds the glow to what is already there, so it can only brighten and overlapping glows
    // build up. The surrounding save and restore keep this mode from leaking into later drawing.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Speed screen: dusk battle seen from behind a twin anti-aircraft gun.

constexpr double Horizon = 176;
// Five pixels above the horizon. The disc in skyColour has a radius of 6 to 8.5 pixels, so its
// lower edge is cut off where the picture switches to seaColour. The glow, the cloud lighting and
// the path on the water all take their position from here.
const QPointF SunPos(150, 171);

// Colour of one sky pixel, built up in layers: height gradient, sun glow, clouds, bright cloud
// edges, sun disc. The order matters because each layer mixes into or adds to the one before; the
// sun comes last so the cloud density can dim it. Meant for v from 0 to Horizon.
Rgb skyColour(double u, double v)
{
    static const std::pair<double, Rgb> stops[] = {
        {0.00, rgb(30, 18, 52)},   {0.30, rgb(70, 36, 96)},   {0.58, rgb(138, 62, 118)},
        {0.80, rgb(214, 104, 88)}, {0.93, rgb(246, 150, 72)}, {1.00, rgb(255, 196, 116)},
    };
    const double t = v / Horizon;
    Rgb c = ramp(stops, t);

    // Vertical distance counts 1.4 times, which makes the glow wider than it is high: a point 14
    // pixels beside the sun and one 10 pixels above it are equally bright.
    const double sd = std::hypot(u - SunPos.x(), (v - SunPos.y()) * 1.4);
    const double sunGlow = std::exp(-sd / 32.0);
    c = c + rgb(255, 150, 70) * (0.7 * sunGlow);

    // Storm clouds: warped, stretched fractal noise, denser and darker high up; the edges facing the
    // sun are lit orange, those farther off violet.
    auto clouds = [](double x, double y) {
        // Two coarse noises, centred on zero, bend the place where the cloud noise is sampled, by
        // up to 20 pixels sideways and 9 vertically. This breaks the even blobs of plain noise
        // into wisps.
        const double wx = fbm(x / 60.0, y / 30.0, 13, 3) - 0.5, wy = fbm(x / 60.0 + 7, y / 30.0, 14, 3) - 0.5;
        // The divisors 62 and 20 stretch the noise about three times wider than high, giving flat
        // banks of cloud.
        return fbm((x + 40 * wx) / 62.0, (y + 18 * wy) / 20.0, 11);
    };
    const double n = clouds(u, v);
    const double dx = SunPos.x() - u, dy = SunPos.y() - v;
    // The lower limit of 1 keeps the direction finite at the sun's centre, where the distance is
    // zero.
    const double dl = std::max(1.0, std::hypot(dx, dy));
    const double step = 2.5;
    const double nToSun = clouds(u + dx / dl * step, v + dy / dl * step);
    // Compares the cloud here with the cloud 2.5 pixels nearer the sun. Thinner on the sun's side
    // means a lit edge: 0.60 here against 0.55 there gives 0.7 + 0.3 = 1. Equal values leave the
    // base light of 0.3.
    const double lit = clamp01((n - nToSun) * 14 + 0.3);
    // The noise level at which cloud begins. It is 0.40 at the top of the picture, about 0.49
    // halfway down and 0.63 at the horizon, so more of the noise counts as cloud high up.
    const double cover = 0.57 - 0.17 * (1 - t) + 0.06 * smoothstep(0.86, 0.97, t);
    // Cloud fades in softly around the threshold, and in the last 4.5 percent above the horizon it
    // is thinned to a fifth so the bright strip there stays visible.
    const double density = smoothstep(cover - 0.06, cover + 0.16, n) * (1 - 0.8 * smoothstep(0.955, 1.0, t));
    // How orange the lit edges are: near the sun or low in the sky it approaches 1, far off and
    // high up it falls towards violet. The two terms can add up to more than 1, hence the clamp.
    const double warm = clamp01(std::exp(-sd / 80.0) + 0.75 * t * t);
    const Rgb dark = mix(rgb(26, 18, 36), rgb(66, 30, 52), t) * (1.1 - 0.4 * smoothstep(cover, cover + 0.3, n));
    const Rgb litCol = mix(rgb(170, 96, 176), rgb(255, 150, 66), warm);
    const Rgb cloud = mix(dark, litCol, std::pow(lit, 1.4) * (0.3 + 0.7 * warm));
    c = mix(c, cloud, density * 0.95);
    // Silver linings close to the sun.
    c = c + rgb(255, 190, 120) *
                (smoothstep(0.0, 0.25, density) * (1 - smoothstep(0.25, 0.9, density)) * std::exp(-sd / 40.0) * 0.6);

    // The sun itself, low and half veiled.
    const double core = smoothstep(8.5, 6.0, std::hypot(u - SunPos.x(), v - SunPos.y()));
    // The disc is full within 6 pixels, gone beyond 8.5, and the densest cloud lets only 40
    // percent of it through.
    c = mix(c, rgb(255, 236, 190), core * (1 - density * 0.6));
    return c;
}

// Colour of one sea pixel for v from Horizon down to 360. A single noise value drives the waves,
// and the sun path and the fires' reflection are multiplied by the same crest mask, so light lands
// on wave tops rather than lying over the water as a flat sheet.
Rgb seaColour(double u, double v)
{
    // 0 at the horizon, 1 at the bottom edge. The 360 is the height of the picture in
    // drawSkorScene and has to follow it.
    const double d = clamp01((v - Horizon) / (360 - Horizon));
    static const std::pair<double, Rgb> stops[] = {
        {0.00, rgb(120, 62, 78)},
        {0.06, rgb(60, 36, 58)},
        {0.30, rgb(22, 22, 38)},
        {1.00, rgb(8, 10, 19)},
    };
    Rgb c = ramp(stops, d);
    // Waves shrink with distance: fine and flat near the horizon, coarse near the gun.
    const double sx = 6 + 50 * d, sy = 0.7 + 5 * d;
    // The size of a noise cell grows from 6 x 0.7 pixels at the horizon to 56 x 5.7 at the bottom,
    // which gives the water its perspective.
    const double w = fbm(u / sx, v / sy, 23, 4);
    // Only the upper part of the noise counts as a crest: nothing below 0.52, full strength from
    // 0.78.
    const double crest = smoothstep(0.52, 0.78, w);
    c = c + rgb(70, 50, 90) * (crest * 0.35 * (1 - d));
    c = c * (0.85 + 0.3 * w);
    // Sun path on the water.
    const double refl = std::exp(-std::fabs(u - SunPos.x()) / (6 + 30 * d)) * std::pow(1 - d, 2.0);
    // The reflection widens from 6 to 36 pixels on its way down while its strength falls with the
    // square of the distance left to the bottom edge.
    c = c + rgb(255, 160, 80) * (refl * crest * 1.3);
    // Fire of the burning ships mirrored under them.
    const double fire = (std::exp(-std::fabs(u - 22) / 7.0) + 0.6 * std::exp(-std::fabs(u - 61) / 4.0)) *
                        std::exp(-(v - Horizon) / 14.0);
    // The columns 22 and 61 belong to the two burning ships of drawShips; if the ships move, these
    // have to move with them. The glow drops to about 37 percent 14 pixels below the horizon.
    c = c + rgb(255, 120, 40) * (fire * crest * 1.2);
    return c;
}

// A plume of overlapping soft discs from the base upwards. Higher puffs are larger and more
// transparent. The second argument of art::noise (1, 2, 3) selects separate random values for
// sway, radius and grey of the same puff.
void drawSmoke(QPainter &p, QPointF base, double height, double drift, int seed)
{
    p.save();
    p.setPen(Qt::NoPen);
    const int puffs = 26;
    for (int i = 0; i < puffs; ++i) {
        const double t = double(i) / (puffs - 1);
        // The sway is scaled by t, so the plume stays fixed at its base and wanders up to 3 pixels
        // at the top.
        const double jitter = (art::noise(i, 1, seed) - 0.5) * 6 * t;
        // The drift grows with the square of the height, bending the plume over: with height 70
        // and drift 32, the middle of the plume is 35 pixels up but only 8 across.
        const QPointF c(base.x() + drift * t * t + jitter, base.y() - height * t);
        const double r = 3 + 13 * t + 2 * art::noise(i, 2, seed);
        QRadialGradient g(c, r);
        const int shadeV = int(22 + 30 * (1 - t) * art::noise(i, 3, seed));
        // Alpha runs from 150 at the base down to 60 at the top.
        const int a = int(150 * (1 - 0.6 * t));
        g.setColorAt(0, rgba(shadeV + 6, shadeV - 4, shadeV + 2, a));
        g.setColorAt(0.7, rgba(shadeV, shadeV - 6, shadeV, a / 2));
        g.setColorAt(1, rgba(shadeV, shadeV - 6, shadeV, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.85);
    }
    p.restore();
}

// Five overlapping tongues rooted on one line, then a glow over them. h sets the whole scale:
// tongues are between 0.6 and 1.1 of h tall and shifted by at most 0.4 of h to either side.
void drawFlames(QPainter &p, QPointF base, double h, int seed)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double off = (art::noise(i, 7, seed) - 0.5) * h * 0.8;
        const double hh = h * (0.6 + 0.5 * art::noise(i, 8, seed));
        QPainterPath f;
        const QPointF b(base.x() + off, base.y());
        f.moveTo(b + QPointF(-h * 0.28, 0));
        f.cubicTo(b + QPointF(-h * 0.3, -hh * 0.5), b + QPointF(-h * 0.05, -hh * 0.7), b + QPointF(h * 0.05, -hh));
        f.cubicTo(b + QPointF(h * 0.15, -hh * 0.6), b + QPointF(h * 0.3, -hh * 0.4), b + QPointF(h * 0.28, 0));
        f.closeSubpath();
        // The gradient follows each tongue's own height, near white at the root and fully
        // transparent at the tip, so flames dissolve instead of ending in a hard point.
        QLinearGradient g(b, b + QPointF(0, -hh));
        g.setColorAt(0, rgba(255, 240, 170, 240));
        g.setColorAt(0.4, rgba(255, 160, 40, 220));
        g.setColorAt(1, rgba(200, 40, 10, 0));
        p.setBrush(g);
        p.drawPath(f);
    }
    p.restore();
    // Drawn last and additively, so it also brightens the hull and the smoke around the fire.
    glow(p, base + QPointF(0, -h * 0.3), h * 2.2, rgba(255, 110, 30), 0.55);
}

// Paints smoke, then hulls, then flames, so the fires burn in front of the ships. The hull bottoms
// reach just below y = 176 and so overlap the horizon line. Pen and brush are changed without
// being restored, so whatever is drawn next must set its own.
void drawShips(QPainter &p)
{
    const QColor hull = rgba(18, 12, 20);
    p.setPen(Qt::NoPen);
    // Smoke first, so the hulls stand in front of the plumes' feet.
    drawSmoke(p, QPointF(20, 168), 70, 32, 3);
    drawSmoke(p, QPointF(33, 169), 50, 24, 4);
    drawSmoke(p, QPointF(61, 172), 42, 20, 5);

    // Nearer ship: a low hull with a bridge, funnels and masts.
    QPainterPath s1;
    s1.moveTo(3, 176.6);
    s1.lineTo(1, 172.5);
    s1.lineTo(10, 172.2);
    s1.lineTo(11, 169.5);
    s1.lineTo(17, 169.5);
    s1.lineTo(18, 166.0);
    s1.lineTo(22, 166.0);
    s1.lineTo(23, 169.0);
    s1.lineTo(28, 169.0);
    s1.lineTo(28.5, 165.5);
    s1.lineTo(31.5, 165.5);
    s1.lineTo(32, 169.5);
    s1.lineTo(38, 170.0);
    s1.lineTo(39, 171.8);
    s1.lineTo(47, 171.8);
    s1.lineTo(44, 176.6);
    s1.closeSubpath();
    p.setBrush(hull);
    p.drawPath(s1);
    p.setPen(QPen(hull, 0.5));
    p.drawLine(QPointF(14, 169.5), QPointF(13.5, 158));
    p.drawLine(QPointF(36, 170), QPointF(36.5, 161));
    p.drawLine(QPointF(11, 162), QPointF(16, 162));
    p.setPen(Qt::NoPen);
    // Distant ship, smaller and paler with haze.
    QPainterPath s2;
    s2.moveTo(53, 176.4);
    s2.lineTo(51.5, 174.3);
    s2.lineTo(56, 174.2);
    s2.lineTo(57, 172.2);
    s2.lineTo(60, 172.2);
    s2.lineTo(60.5, 170.4);
    s2.lineTo(62.5, 170.4);
    s2.lineTo(63, 172.6);
    s2.lineTo(66, 172.8);
    s2.lineTo(66.5, 174.3);
    s2.lineTo(71, 174.3);
    s2.lineTo(69.5, 176.4);
    s2.closeSubpath();
    p.setBrush(rgba(40, 24, 36));
    p.drawPath(s2);

    // The flames share their columns with the smoke plumes above, about 20, 33 and 61, so every
    // plume rises from a fire.
    drawFlames(p, QPointF(20, 170), 7, 1);
    drawFlames(p, QPointF(33, 170.5), 4.5, 2);
    drawFlames(p, QPointF(61.5, 173), 3.5, 6);
}

// A plane seen head on around c, with every measure a fraction of half the span, so a smaller span
// reads as a plane farther away. Parts are painted from back to front: tail, wing, cowling,
// propeller.
void drawPlane(QPainter &p, QPointF c, double span, double bankDeg)
{
    p.save();
    p.translate(c);
    // Positive angles turn clockwise on screen, so -9 lifts the right-hand wing tip. The gradients
    // are set in the turned coordinates and bank with the plane.
    p.rotate(bankDeg);
    const double s = span / 2;
    const QColor body = rgba(30, 26, 34);
    // Tailplane and fin behind the fuselage.
    QPainterPath tail;
    tail.moveTo(-s * 0.36, -s * 0.16);
    tail.lineTo(s * 0.36, -s * 0.16);
    tail.lineTo(s * 0.34, -s * 0.12);
    tail.lineTo(-s * 0.34, -s * 0.12);
    tail.closeSubpath();
    tail.moveTo(-s * 0.025, -s * 0.12);
    tail.lineTo(-s * 0.02, -s * 0.44);
    tail.lineTo(s * 0.02, -s * 0.44);
    tail.lineTo(s * 0.025, -s * 0.12);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(58, 48, 62));
    p.drawPath(tail);
    // Wings with a slight dihedral, thick at the root.
    QPainterPath wing;
    wing.moveTo(-s, -s * 0.09);
    wing.quadTo(-s * 0.5, s * 0.0, -s * 0.12, s * 0.02);
    wing.lineTo(s * 0.12, s * 0.02);
    wing.quadTo(s * 0.5, s * 0.0, s, -s * 0.09);
    wing.lineTo(s * 0.99, -s * 0.045);
    wing.quadTo(s * 0.5, s * 0.1, s * 0.12, s * 0.13);
    wing.lineTo(-s * 0.12, s * 0.13);
    wing.quadTo(-s * 0.5, s * 0.1, -s * 0.99, -s * 0.045);
    wing.closeSubpath();
    QLinearGradient wg(0, -s * 0.05, 0, s * 0.14);
    wg.setColorAt(0, rgba(52, 44, 58));
    wg.setColorAt(0.6, body);
    wg.setColorAt(1, rgba(150, 80, 60)); // underside lit by the low sun
    p.setBrush(wg);
    p.drawPath(wing);
    // Engine cowling and spinner.
    QRadialGradient cg(QPointF(s * 0.04, s * 0.08), s * 0.2);
    cg.setColorAt(0, rgba(90, 70, 80));
    cg.setColorAt(0.7, body);
    cg.setColorAt(1, rgba(20, 16, 24));
    p.setBrush(cg);
    p.drawEllipse(QPointF(0, s * 0.04), s * 0.17, s * 0.17);
    p.setBrush(rgba(15, 12, 18));
    p.drawEllipse(QPointF(0, s * 0.04), s * 0.1, s * 0.1);
    p.setBrush(rgba(120, 110, 115));
    p.drawEllipse(QPointF(0, s * 0.04), s * 0.04, s * 0.04);
    // Spinning propeller: a faint disc with two blurred blades.
    QRadialGradient pg(QPointF(0, s * 0.04), s * 0.42);
    // Transparent at the hub, faintly visible at 80 percent of the radius and transparent again at
    // the rim, so the disc has no hard edge.
    pg.setColorAt(0, rgba(210, 190, 200, 0));
    pg.setColorAt(0.8, rgba(210, 190, 200, 30));
    pg.setColorAt(1, rgba(210, 190, 200, 0));
    p.setBrush(pg);
    p.drawEllipse(QPointF(0, s * 0.04), s * 0.42, s * 0.42);
    p.setPen(QPen(rgba(40, 34, 40, 110), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    // One stroke makes both blades: its midpoint (0, 0.04 s) is the centre of the spinner.
    p.drawLine(QPointF(-s * 0.3, s * 0.3), QPointF(s * 0.3, -s * 0.22));
    p.restore();
}

// A tapering gun tube given by its axis and its full width at both ends. The helpers below address
// it by t, 0 at bottom and 1 at top, and by side, -1 and +1 for the two edges.
struct Barrel
{
    QPointF bottom, top;
    double wBottom, wTop;
};

// Point on the tube at t along the axis and side across it. For the left gun, t = 0.5 gives the
// centre (67, 291) and width 21.25, so side = 1 lies near (77.4, 293.3). The ends must not
// coincide, because the axis length is a divisor.
QPointF barrelAt(const Barrel &b, double t, double side)
{
    const QPointF a = b.top - b.bottom;
    const double len = std::hypot(a.x(), a.y());
    const QPointF n(-a.y() / len, a.x() / len);
    const double w = b.wBottom + (b.wTop - b.wBottom) * t;
    return lerp(b.bottom, b.top, t) + n * (side * w / 2);
}

// Section of the tube between t0 and t1. A widen above 1 lets sleeves, ribs and collars stand out
// from the barrel. The corners go round the outline, up one edge and down the other, so the
// polygon does not cross itself.
QPolygonF barrelQuad(const Barrel &b, double t0, double t1, double widen = 1.0)
{
    QPolygonF q;
    q << barrelAt(b, t0, -widen) << barrelAt(b, t1, -widen) << barrelAt(b, t1, widen) << barrelAt(b, t0, widen);
    return q;
}

// Shading across the tube that makes the flat section look round: dark edges with a highlight at
// 0.40, left of the middle. rimLeft and rimRight add orange light to the edges. The width is taken
// at one t, so pass a t that lies in or near the section being filled.
QLinearGradient cylinder(const Barrel &b, double t, Rgb base, double rimLeft, double rimRight)
{
    // Parts drawn wider than the tube reach past the ends of this gradient; Qt pads it there, so
    // they carry on in the edge colour.
    QLinearGradient g(barrelAt(b, t, -1), barrelAt(b, t, 1));
    auto c = [](Rgb v) { return QColor::fromRgb(toQRgb(v)); };
    g.setColorAt(0.00, c(base * 0.35 + rgb(255, 150, 80) * rimLeft));
    g.setColorAt(0.08, c(base * 0.55));
    g.setColorAt(0.30, c(base * 1.15));
    g.setColorAt(0.40, c(base * 1.45));
    g.setColorAt(0.55, c(base * 1.0));
    g.setColorAt(0.88, c(base * 0.45));
    g.setColorAt(1.00, c(base * 0.35 + rgb(255, 150, 80) * rimRight));
    return g;
}

// Assembles the gun by overpainting: tube, muzzle brake with two slots, sleeve, ribs, collar. The
// collar has to come last, as it covers the joint at sleeveEnd.
void drawBarrel(QPainter &p, const Barrel &b, double rimLeft, double rimRight)
{
    p.setPen(Qt::NoPen);
    const double sleeveEnd = 0.42;
    // Smooth grey barrel.
    p.setBrush(cylinder(b, 0.7, rgb(118, 116, 122), rimLeft, rimRight));
    p.drawPolygon(barrelQuad(b, sleeveEnd, 0.985));
    // Muzzle brake at the far end.
    p.setBrush(cylinder(b, 0.97, rgb(80, 78, 84), rimLeft, rimRight));
    p.drawPolygon(barrelQuad(b, 0.93, 1.0, 1.25));
    p.setBrush(rgba(20, 18, 22));
    for (double t : {0.945, 0.965})
        p.drawPolygon(barrelQuad(b, t, t + 0.008, 1.26));
    // Dark ribbed cooling sleeve near the breech.
    p.setBrush(cylinder(b, 0.2, rgb(50, 50, 54), rimLeft * 0.6, rimRight * 0.6));
    p.drawPolygon(barrelQuad(b, -0.05, sleeveEnd, 1.18));
    const int ribs = 22;
    for (int i = 0; i < ribs; ++i) {
        // The ribs share the stretch from -0.04 to 0.39, about 0.0195 each, and so stop just
        // before the collar, which begins at 0.40.
        const double t0 = -0.04 + (sleeveEnd - 0.03 + 0.04) * i / ribs;
        const double dt = (sleeveEnd - 0.03 + 0.04) / ribs;
        p.setBrush(cylinder(b, t0, rgb(92, 92, 98), rimLeft * 0.8, rimRight * 0.8));
        // Each pitch is 38 percent raised rib, then 17 percent dark groove; the bare sleeve shows
        // in the rest.
        p.drawPolygon(barrelQuad(b, t0, t0 + dt * 0.38, 1.24));
        p.setBrush(rgba(12, 12, 15, 200));
        p.drawPolygon(barrelQuad(b, t0 + dt * 0.38, t0 + dt * 0.55, 1.2));
    }
    // Collar where the sleeve meets the barrel.
    p.setBrush(cylinder(b, sleeveEnd, rgb(70, 70, 76), rimLeft, rimRight));
    p.drawPolygon(barrelQuad(b, sleeveEnd - 0.02, sleeveEnd + 0.02, 1.32));
}

// Muzzle flash at point at. dir may have any length except zero, since it is normalised here; only
// its direction counts.
void drawFlash(QPainter &p, QPointF at, QPointF dir)
{
    const double dl = std::hypot(dir.x(), dir.y());
    const QPointF u = dir / dl;
    const double ang = std::atan2(u.y(), u.x());
    // Both glows are placed in picture coordinates, so they come before the translate that makes
    // the muzzle the origin.
    glow(p, at + u * 8, 62, rgba(255, 120, 40), 0.65);
    glow(p, at + u * 5, 26, rgba(255, 210, 120), 0.95);
    p.save();
    p.translate(at);
    p.setPen(Qt::NoPen);
    // Star of flame tongues, the longest along the barrel.
    const int tongues = 9;
    for (int i = 0; i < tongues; ++i) {
        // tongues / 2 is the whole number 4, so i runs from -4 to 4 around the firing direction, a
        // fan of 1.68 radians to each side, with a random shift of up to 0.1.
        const double a = ang + (i - tongues / 2) * 0.42 + (art::noise(i, 0, 77) - 0.5) * 0.2;
        const double along = std::cos(a - ang);
        // The cubed cosine favours the firing direction strongly: the middle tongue is about 31
        // pixels long before the random part, while those at right angles or beyond stay at 9. The
        // limit at zero stops backward tongues from shrinking below that.
        const double len = 9 + 22 * std::pow(std::max(0.0, along), 3) + 5 * art::noise(i, 1, 77);
        const double wdt = 1.8 + 1.8 * std::max(0.0, along);
        const QPointF d(std::cos(a), std::sin(a));
        const QPointF n(-d.y(), d.x());
        QPainterPath t;
        t.moveTo(n * wdt);
        t.quadTo(d * len * 0.5 + n * wdt * 0.8, d * len);
        t.quadTo(d * len * 0.5 - n * wdt * 0.8, -n * wdt);
        t.closeSubpath();
        QLinearGradient g(QPointF(0, 0), d * len);
        g.setColorAt(0, rgba(255, 255, 235, 255));
        g.setColorAt(0.35, rgba(255, 220, 120, 240));
        g.setColorAt(1, rgba(255, 110, 20, 0));
        p.setBrush(g);
        p.drawPath(t);
    }
    // The white core goes over the tongues to hide where their roots meet.
    QRadialGradient core(QPointF(0, 0), 8);
    core.setColorAt(0, rgba(255, 255, 255, 255));
    core.setColorAt(0.5, rgba(255, 250, 210, 240));
    core.setColorAt(1, rgba(255, 200, 100, 0));
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), 8, 8);
    p.restore();
    // A few sparks flung forward.
    p.save();
    p.setPen(QPen(rgba(255, 230, 150, 220), 0.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 10; ++i) {
        // Sparks stay within 0.8 radian of the firing direction, 12 to 30 pixels from the muzzle.
        const double a = ang + (art::noise(i, 5, 78) - 0.5) * 1.6;
        const double r = 12 + 18 * art::noise(i, 6, 78);
        const QPointF s = at + QPointF(std::cos(a), std::sin(a)) * r;
        p.drawLine(s, s + QPointF(std::cos(a), std::sin(a)) * 1.5);
    }
    p.restore();
}

void drawReticle(QPainter &p, QPointF c, double r)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        // A dark halo under the bright lines keeps the sight readable against the glowing sky.
        p.setPen(pass == 0 ? QPen(rgba(10, 10, 20, 110), 1.6) : QPen(rgba(225, 255, 220, 230), 0.6));
        p.drawEllipse(c, r, r);
        p.drawLine(QPointF(c.x(), c.y() - r - 7), QPointF(c.x(), c.y() + r + 5));
        // k takes -1 and 1 to mirror the marks: ticks crossing the circle at left and right, and
        // short bars half a radius above and below the centre.
        for (int k = -1; k <= 1; k += 2) {
            p.drawLine(QPointF(c.x() + k * (r - 3), c.y()), QPointF(c.x() + k * (r + 3), c.y()));
            p.drawLine(QPointF(c.x() - 2, c.y() + k * r * 0.5), QPointF(c.x() + 2, c.y() + k * r * 0.5));
        }
        p.drawEllipse(c, 0.9, 0.9);
    }
    p.restore();
}

// A round lying on its side with the bullet to the left; tip is the very point of the nose and len
// covers the whole round. With len = 25 the bullet takes 8 pixels and the case 17.
void drawCartridge(QPainter &p, QPointF tip, double len, double h)
{
    p.save();
    p.setPen(Qt::NoPen);
    const double bulletLen = len * 0.32;
    // Brass case.
    QRectF cs(tip.x() + bulletLen, tip.y() - h / 2, len - bulletLen, h);
    QLinearGradient g(0, cs.top(), 0, cs.bottom());
    g.setColorAt(0, rgba(120, 82, 22));
    g.setColorAt(0.25, rgba(255, 226, 130));
    g.setColorAt(0.45, rgba(226, 170, 60));
    g.setColorAt(1, rgba(90, 58, 14));
    p.setBrush(g);
    p.drawRoundedRect(cs, 0.6, 0.6);
    // Rim and primer.
    QRectF rim(cs.right() - 1.2, cs.top() - 0.4, 1.2, h + 0.8);
    // Uses the case's gradient again, so the rim keeps the same brass highlights although it is
    // 0.4 pixel taller on each side.
    p.drawRect(rim);
    p.setBrush(rgba(60, 40, 10, 160));
    p.drawRect(QRectF(cs.right() - 1.6, cs.top(), 0.35, h));
    p.drawRect(QRectF(cs.left() + 0.3, cs.top(), 0.4, h));
    // Copper-jacketed bullet with an ogive nose.
    QPainterPath b;
    // The bullet begins 0.4 pixel inside the case, so no background shows through at the joint.
    b.moveTo(tip.x() + bulletLen + 0.4, tip.y() - h * 0.42);
    b.cubicTo(tip.x() + bulletLen * 0.45, tip.y() - h * 0.42, tip.x() + bulletLen * 0.1, tip.y() - h * 0.2, tip.x(),
              tip.y());
    b.cubicTo(tip.x() + bulletLen * 0.1, tip.y() + h * 0.2, tip.x() + bulletLen * 0.45, tip.y() + h * 0.42,
              tip.x() + bulletLen + 0.4, tip.y() + h * 0.42);
    b.closeSubpath();
    QLinearGradient bg(0, tip.y() - h / 2, 0, tip.y() + h / 2);
    bg.setColorAt(0, rgba(110, 50, 25));
    bg.setColorAt(0.3, rgba(240, 150, 100));
    bg.setColorAt(0.55, rgba(190, 90, 50));
    bg.setColorAt(1, rgba(70, 30, 15));
    p.setBrush(bg);
    p.drawPath(b);
    p.restore();
}

// r is the body only. The lid and the handle rise up to 4.6 pixels above it and the shadow spreads
// out at its foot, so leave room around r.
void drawCanister(QPainter &p, QRectF r)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Soft contact shadow.
    QRadialGradient sh(QPointF(r.center().x(), r.bottom()), r.width() * 0.9);
    sh.setColorAt(0, rgba(0, 0, 0, 150));
    sh.setColorAt(1, rgba(0, 0, 0, 0));
    p.setBrush(sh);
    p.drawEllipse(QPointF(r.center().x(), r.bottom()), r.width() * 0.9, r.width() * 0.3);
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, rgba(20, 45, 18));
    g.setColorAt(0.3, rgba(90, 150, 60));
    g.setColorAt(0.45, rgba(130, 190, 90));
    g.setColorAt(0.7, rgba(50, 100, 38));
    g.setColorAt(1, rgba(16, 36, 14));
    p.setBrush(g);
    p.drawRoundedRect(r, 1.2, 1.2);
    // Ribs, lid and handle.
    p.setBrush(rgba(10, 30, 10, 120));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), 0.7));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.7, r.width(), 0.7));
    QRectF lid(r.left() + r.width() * 0.15, r.top() - 2.2, r.width() * 0.7, 2.6);
    QLinearGradient lg(lid.left(), 0, lid.right(), 0);
    lg.setColorAt(0, rgba(25, 40, 20));
    lg.setColorAt(0.4, rgba(120, 150, 90));
    lg.setColorAt(1, rgba(20, 32, 16));
    p.setBrush(lg);
    p.drawRoundedRect(lid, 0.6, 0.6);
    p.setPen(QPen(rgba(150, 160, 140), 0.5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock anticlockwise; this is
    // the upper half of the ellipse.
    p.drawArc(QRectF(r.left() + r.width() * 0.25, r.top() - 4.6, r.width() * 0.5, 4.4), 0, 180 * 16);
    p.restore();
}

void drawHud(QPainter &p)
{
    p.save();
    // First-aid square.
    p.setPen(QPen(rgba(60, 60, 60), 0.6));
    QLinearGradient wg(0, 8, 0, 21);
    wg.setColorAt(0, rgba(255, 255, 255));
    wg.setColorAt(1, rgba(210, 212, 216));
    p.setBrush(wg);
    p.drawRect(QRectF(8, 8, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(220, 20, 20));
    p.drawRect(QRectF(13, 10, 3, 9));
    p.drawRect(QRectF(10, 13, 9, 3));
    // Health bar in its dark frame.
    QRectF frame(25, 9.5, 138, 10);
    p.setPen(QPen(rgba(150, 150, 150), 0.5));
    p.setBrush(rgba(16, 18, 16, 235));
    p.drawRect(frame);
    // The green fill is the frame less 1.5 pixels on every side, 135 x 7. It is painted at full
    // length; no health value comes into this picture.
    QRectF bar = frame.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient bg(0, bar.top(), 0, bar.bottom());
    bg.setColorAt(0, rgba(190, 255, 160));
    bg.setColorAt(0.3, rgba(70, 245, 50));
    bg.setColorAt(0.7, rgba(30, 200, 20));
    bg.setColorAt(1, rgba(20, 130, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRect(bar);
    p.restore();
}

// Builds the speed-screen picture from back to front: shaded sky and sea, haze, ships, planes,
// sight, gun, flash, gear, vignette, HUD. The image is then scaled down and given its grain.
// Moving a step changes what covers what.
QImage drawSkorScene()
{
    constexpr int W = 199, H = 360;
    QImage hi = hiCanvas(W, H, Qt::black);
    // shade sets every pixel and here ignores the old colour, so it has to run before anything is
    // painted. Rows above Horizon are sky, the rest sea.
    shade(hi, [](double u, double v, Rgb) { return v < Horizon ? skyColour(u, v) : seaColour(u, v); });

    QPainter p;
    beginPainter(p, hi);
    // Haze line along the horizon.
    {
        QLinearGradient hz(0, Horizon - 4, 0, Horizon + 3);
        hz.setColorAt(0, rgba(255, 170, 110, 0));
        hz.setColorAt(0.6, rgba(255, 170, 110, 70));
        hz.setColorAt(1, rgba(255, 170, 110, 0));
        p.fillRect(QRectF(0, Horizon - 4, W, 7), hz);
    }
    drawShips(p);
    drawPlane(p, QPointF(50, 74), 52, -9);
    drawPlane(p, QPointF(148, 108), 32, 7);
    drawReticle(p, QPointF(99.5, 150), 19);

    // Gun mount between the barrels at the bottom.
    {
        QPainterPath m;
        // The outline starts at 361, below the 360-pixel picture, so the lower edge of the mount
        // falls outside the frame.
        m.moveTo(40, 361);
        m.cubicTo(52, 340, 70, 334, 99.5, 334);
        m.cubicTo(129, 334, 147, 340, 159, 361);
        m.closeSubpath();
        QLinearGradient g(0, 334, 0, 360);
        g.setColorAt(0, rgba(70, 72, 70));
        g.setColorAt(0.15, rgba(40, 42, 40));
        g.setColorAt(1, rgba(12, 13, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(m);
        p.setPen(QPen(rgba(255, 160, 90, 90), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(54, 334, 91, 40), 30 * 16, 120 * 16);
    }
    const Barrel left{QPointF(48, 375), QPointF(86, 207), 34, 8.5};
    // Mirror image of the left barrel about the middle of the picture: 48 + 151 and 86 + 113 both
    // make 199, the width. Both lower ends lie at 375, out of the frame.
    const Barrel right{QPointF(151, 375), QPointF(113, 207), 34, 8.5};
    drawBarrel(p, right, 0.15, 0.55);
    drawBarrel(p, left, 0.55, 0.2);
    // The flash lights the left barrel from its far end.
    {
        QPainterPath clip;
        clip.addPolygon(barrelQuad(left, -0.05, 1.0, 1.3));
        p.save();
        // The clip confines the firelight to the metal; without it this second glow would also
        // wash over the sky and sea behind. The factor 1.3 in the clip takes in the sleeve and the
        // ribs, and the restore removes it again.
        p.setClipPath(clip);
        glow(p, left.top, 55, rgba(255, 150, 60), 0.45);
        p.restore();
    }
    // The flash starts 1.5 percent of the barrel's length beyond its end, near (86.6, 204.5), just
    // clear of the muzzle brake.
    drawFlash(p, left.top + (left.top - left.bottom) * 0.015, left.top - left.bottom);

    drawCanister(p, QRectF(85, 329, 11, 20));
    drawCanister(p, QRectF(103.5, 331, 11, 19));

    // Ten rounds down the right edge. The pitch of 16.8 is twice their height, so the gaps are as
    // tall as the rounds, and they end at x = 196.5, inside the 199-pixel width.
    for (int i = 0; i < 10; ++i)
        drawCartridge(p, QPointF(171.5, 190 + 16.8 * i), 25, 8.4);

    // Vignette gives the view depth.
    {
        QRadialGradient vg(QPointF(W / 2.0, H * 0.45), H * 0.72);
        // Fully clear within 55 percent of the radius, about 143 pixels from the centre. The
        // bottom corners lie at about 0.85 of the radius and are darkened with an alpha near 81.
        vg.setColorAt(0.55, rgba(0, 0, 0, 0));
        vg.setColorAt(1, rgba(0, 0, 0, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(vg);
        p.drawRect(QRectF(0, 0, W, H));
    }
    // The HUD lies on the glass, over the vignette.
    drawHud(p);
    // Painting has to be finished before downscale reads the image.
    p.end();
    QImage img = downscale(hi, W, H);
    grain(img, 3.0, 5);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Trajectory screen: an old cannon on navy, the transparent colour.

const QColor Navy(0, 0, 128);

// A shaded sphere. The gradient is centred up and to the left of c, which puts the light there;
// beyond its radius the darkest colour continues, so the lower right edge stays in shadow.
void drawBall(QPainter &p, QPointF c, double r)
{
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.35);
    g.setColorAt(0, rgba(230, 232, 236));
    g.setColorAt(0.25, rgba(160, 162, 168));
    g.setColorAt(0.7, rgba(80, 82, 88));
    g.setColorAt(1, rgba(30, 30, 36));
    p.setPen(QPen(rgba(25, 25, 30), 0.35));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Wheel seen at an angle, so rx and ry differ. far multiplies every grey by 0.55 to push the wheel
// into the background; grey(120) becomes (66, 66, 70) instead of (120, 120, 124).
void drawWheel(QPainter &p, QPointF c, double rx, double ry, bool far)
{
    p.save();
    const double k = far ? 0.55 : 1.0;
    auto grey = [k](int v) { return rgba(int(v * k), int(v * k), int(v * k + 4)); };
    // Spokes first, rim over them.
    p.setPen(QPen(grey(120), 1.6, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 10; ++i) {
        // Ten spokes, 36 degrees apart. They end at 0.82 of the radius, under the ring whose inner
        // edge is at about 0.8, so their square ends stay hidden.
        const double a = i * Pi / 5 + 0.2;
        p.drawLine(c, c + QPointF(std::cos(a) * rx * 0.82, std::sin(a) * ry * 0.82));
    }
    p.setPen(QPen(grey(60), 0.4));
    for (int i = 0; i < 10; ++i) {
        // The same spokes again, 0.06 radian further round and thin, giving each one a dark edge.
        const double a = i * Pi / 5 + 0.2 + 0.06;
        p.drawLine(c, c + QPointF(std::cos(a) * rx * 0.82, std::sin(a) * ry * 0.82));
    }
    // Felloe with an iron tyre.
    QPainterPath ring;
    ring.addEllipse(c, rx, ry);
    // The path fills by the odd-even rule, so the inner ellipse becomes a hole and the spokes
    // remain visible through it.
    ring.addEllipse(c, rx * 0.78, ry * 0.8);
    QRadialGradient rg(c + QPointF(-rx * 0.4, -ry * 0.5), std::max(rx, ry) * 1.6);
    rg.setColorAt(0, grey(200));
    rg.setColorAt(0.5, grey(130));
    rg.setColorAt(1, grey(50));
    p.setPen(QPen(grey(35), 0.5));
    p.setBrush(rg);
    p.drawPath(ring);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey(70), 0.8));
    p.drawEllipse(c, rx - 0.5, ry - 0.5);
    // Hub.
    QRadialGradient hg(c + QPointF(-1, -1), 4.5);
    hg.setColorAt(0, grey(215));
    hg.setColorAt(1, grey(60));
    p.setPen(QPen(grey(30), 0.4));
    p.setBrush(hg);
    p.drawEllipse(c, 3.4, 3.8);
    p.setBrush(grey(40));
    p.drawEllipse(c, 1.2, 1.3);
    p.restore();
}

// Paints the cannon over the key colour and then cleans up the key. This is the one picture
// without grain, since noise on the background would spoil the exact match.
QImage drawGrafCannon()
{
    constexpr int W = 82, H = 61;
    // Starting from Navy leaves the untouched area in the key colour and makes soft edges blend
    // towards it.
    QImage hi = hiCanvas(W, H, Navy);
    QPainter p;
    beginPainter(p, hi);

    // A little patch of ground under the balls and the wheel.
    p.setPen(Qt::NoPen);
    {
        QRadialGradient g(QPointF(66, 60), 18);
        g.setColorAt(0, rgba(62, 52, 40));
        g.setColorAt(0.7, rgba(46, 40, 44));
        g.setColorAt(1, rgba(30, 26, 70));
        p.setBrush(g);
        p.drawEllipse(QPointF(66, 59.6), 17, 2.6);
        QRadialGradient g2(QPointF(26, 58), 22);
        g2.setColorAt(0, rgba(50, 44, 40));
        g2.setColorAt(1, rgba(30, 26, 70));
        p.setBrush(g2);
        p.drawEllipse(QPointF(26, 58.2), 22, 2.4);
    }

    // Far wheel, half hidden behind the carriage.
    drawWheel(p, QPointF(43, 45), 9, 12.5, true);

    // Carriage: two heavy cheeks with a trail running back to the lower left.
    {
        QPainterPath c;
        c.moveTo(6, 50);
        c.lineTo(13, 37.5);
        c.lineTo(30, 27.5);
        c.lineTo(37, 27);
        c.lineTo(42, 31);
        c.lineTo(45, 38);
        c.lineTo(41, 43);
        c.lineTo(25, 51);
        c.lineTo(10, 56);
        c.closeSubpath();
        QLinearGradient g(20, 30, 32, 52);
        g.setColorAt(0, rgba(190, 190, 188));
        g.setColorAt(0.45, rgba(128, 128, 130));
        g.setColorAt(1, rgba(60, 60, 64));
        p.setPen(QPen(rgba(40, 40, 44), 0.5));
        p.setBrush(g);
        p.drawPath(c);
        // Top face of the cheek catches the light.
        QPainterPath top;
        top.moveTo(13, 37.5);
        top.lineTo(30, 27.5);
        top.lineTo(37, 27);
        top.lineTo(36, 29.5);
        top.lineTo(15, 40);
        top.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(215, 215, 212));
        p.drawPath(top);
        // Iron straps and bolts.
        p.setPen(QPen(rgba(55, 55, 60), 0.9));
        p.drawLine(QPointF(18, 38), QPointF(24, 49.5));
        p.drawLine(QPointF(30, 31), QPointF(35, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(40, 40, 44));
        for (QPointF b : {QPointF(20, 41.5), QPointF(22.5, 46.5), QPointF(32, 35), QPointF(34, 40.5), QPointF(40, 35)})
            p.drawEllipse(b, 0.8, 0.8);
    }

    // Barrel: a tapering bronze-green tube from the breech up to the muzzle.
    const QPointF breech(24, 38.5);
    const QPointF muzzle(58.5, 15);
    // y grows downwards, so an upward barrel has a negative angle, here about -34 degrees. After
    // the translate and rotate below, x runs along the barrel from 0 at the breech to len, about
    // 41.7, at the muzzle.
    const double ang = std::atan2(muzzle.y() - breech.y(), muzzle.x() - breech.x()) * 180 / Pi;
    const double len = std::hypot(muzzle.x() - breech.x(), muzzle.y() - breech.y());
    {
        p.save();
        p.translate(breech);
        p.rotate(ang);
        // Shading across a round part of half-height h. It is defined in the turned coordinates,
        // so the light strip follows the slope of the barrel.
        auto band = [](double h) {
            QLinearGradient g(0, -h, 0, h);
            g.setColorAt(0, rgba(40, 78, 42));
            g.setColorAt(0.18, rgba(92, 136, 84));
            g.setColorAt(0.35, rgba(36, 74, 38));
            g.setColorAt(0.75, rgba(16, 40, 20));
            g.setColorAt(1, rgba(6, 18, 9));
            return g;
        };
        QPainterPath tube;
        tube.moveTo(0, -8.6);
        // The tube narrows from 8.6 to 6.4 and stops 2 short of the muzzle point; the larger
        // muzzle ellipse is drawn later and covers the open end.
        tube.lineTo(len - 2, -6.4);
        tube.lineTo(len - 2, 6.4);
        tube.lineTo(0, 8.6);
        tube.cubicTo(-4, 8.6, -6, 5, -6, 0);
        tube.cubicTo(-6, -5, -4, -8.6, 0, -8.6);
        p.setPen(QPen(rgba(8, 22, 10), 0.5));
        p.setBrush(band(8.6));
        p.drawPath(tube);
        // Cascabel knob at the back.
        p.setBrush(band(3));
        p.drawEllipse(QPointF(-7.5, 0), 2.6, 2.8);
        // Reinforcing rings.
        for (double x : {2.0, 13.0, 24.0}) {
            // Follows the taper of the tube and adds 0.9, so each ring stands out evenly: at x =
            // 13 the half-height is 8.6 - 0.69 + 0.9, about 8.8.
            const double h = 8.6 - (8.6 - 6.4) * x / len + 0.9;
            p.setBrush(band(h));
            p.drawRoundedRect(QRectF(x, -h, 2.4, 2 * h), 0.8, 0.8);
        }
        // Trunnion resting on the carriage.
        p.setBrush(rgba(30, 60, 32));
        p.drawEllipse(QPointF(9, 7.5), 2.6, 2.2);
        p.restore();
    }
    // Thick-rimmed muzzle seen almost face on, with the black bore.
    {
        p.save();
        p.translate(muzzle);
        // The muzzle has its own slight tilt instead of the barrel's angle, so that it appears
        // turned towards the viewer.
        p.rotate(-8);
        const double rx = 11.6, ry = 13.2;
        QRadialGradient rg(QPointF(-4, -6), 20);
        rg.setColorAt(0, rgba(120, 170, 104));
        rg.setColorAt(0.35, rgba(44, 90, 44));
        rg.setColorAt(0.75, rgba(20, 48, 24));
        rg.setColorAt(1, rgba(8, 26, 12));
        p.setPen(QPen(rgba(6, 20, 8), 0.6));
        p.setBrush(rg);
        p.drawEllipse(QPointF(0, 0), rx, ry);
        // Inner lip of the rim, darker, then the bore.
        QRadialGradient lip(QPointF(2, 2), 9);
        lip.setColorAt(0, rgba(20, 45, 22));
        lip.setColorAt(1, rgba(38, 76, 38));
        p.setBrush(lip);
        p.setPen(QPen(rgba(120, 170, 110), 0.5));
        p.drawEllipse(QPointF(0.6, 0.6), 7.6, 8.8);
        QRadialGradient bore(QPointF(1.2, 1.2), 6.5);
        bore.setColorAt(0, rgba(0, 0, 0));
        bore.setColorAt(0.8, rgba(6, 8, 6));
        bore.setColorAt(1, rgba(18, 30, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(bore);
        p.drawEllipse(QPointF(1.2, 1.2), 5.6, 6.6);
        // Glint on the upper-left edge of the rim.
        p.setPen(QPen(rgba(210, 240, 190, 200), 0.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // An arc from 105 to 165 degrees, which is the upper left part of the rim.
        p.drawArc(QRectF(-rx + 1.2, -ry + 1.2, 2 * rx - 2.4, 2 * ry - 2.4), 105 * 16, 60 * 16);
        p.restore();
    }

    // Near wheel at the left edge.
    drawWheel(p, QPointF(14, 44.5), 12, 14.5, false);

    // Pile of cannonballs.
    drawBall(p, QPointF(60.5, 55.2), 5);
    drawBall(p, QPointF(70.8, 55.4), 5);
    drawBall(p, QPointF(78.6, 56.6), 3.8);
    // Drawn last so it rests on top: x = 65.6 is midway between the two balls at 60.5 and 70.8.
    drawBall(p, QPointF(65.6, 46.6), 5);
    p.end();

    QImage img = downscale(hi, W, H);
    // Pixels that came out close to the key become the key exactly; no other pixel may equal it.
    const QRgb key = Navy.rgb();
    // This has to follow the downscale, as smoothing is what creates the mixed pixels near the
    // key.
    for (int y = 0; y < H; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const QRgb c = line[x];
            // Distance is the largest difference in one channel, so (10, 8, 120) counts as 10 and
            // becomes the key, while (20, 0, 128) stays. The numbers 0, 0, 128 repeat Navy and
            // must change with it; paint within 14 of it would turn into background as well.
            const int d = std::max({std::abs(qRed(c) - 0), std::abs(qGreen(c) - 0), std::abs(qBlue(c) - 128)});
            if (d <= 14)
                line[x] = key;
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Results screen: a cartoon boy in front of mountains; columns 110-139 stay free for the ball.

double ridgeRow(double u)
{
    // Crest of the mountains as (column, row) points, sorted by column. The first and last points
    // only shape the curve's ends; the usable stretch runs from 0 to 166.
    static const QPointF pts[] = {
        {-12, 52}, {0, 46},   {8, 44.5}, {18, 48},  {31, 57},  {46, 46},  {63, 33},  {80, 25},  {93, 36},
        {107, 52}, {120, 63}, {133, 51}, {143, 41}, {150, 36}, {157, 39}, {166, 46}, {180, 52},
    };
    constexpr int N = int(sizeof pts / sizeof pts[0]);
    // Finds the segment from pts[i] to pts[i + 1] that holds u: for u = 70 it is the one from 63
    // to 80, with t = 7 / 17. u must not exceed 166, because the point after the segment is read
    // too; the picture asks for at most about 161.4.
    int i = 1;
    while (i < N - 2 && pts[i + 1].x() < u)
        ++i;
    const QPointF &p0 = pts[i - 1], &p1 = pts[i], &p2 = pts[i + 1], &p3 = pts[i + 2];
    // The clamp holds the curve level to the left of the first segment, which the slope
    // calculation in boyBackground reaches at the picture's edge.
    const double t = clamp01((u - p1.x()) / (p2.x() - p1.x()));
    const double t2 = t * t, t3 = t2 * t;
    // Catmull-Rom spline: it passes exactly through p1 at t = 0 and p2 at t = 1, and p0 and p3 set
    // the direction there, so the segments join without a kink.
    const double y = 0.5 * (2 * p1.y() + (-p0.y() + p2.y()) * t + (2 * p0.y() - 5 * p1.y() + 4 * p2.y() - p3.y()) * t2 +
                            (-p0.y() + 3 * p1.y() - 3 * p2.y() + p3.y()) * t3);
    // Noise of up to 1.1 pixels either way roughens the smooth curve into rock.
    return y + (fbm(u / 5.0, 0.5, 41, 3) - 0.5) * 2.2;
}

// Colour of one background pixel, worked from back to front: sky with clouds, mountains, grass,
// earth. Each layer applies below its own edge and mixes over the previous result, so the tests
// have to stay in this order.
Rgb boyBackground(double u, double v)
{
    // Sky, a touch lighter towards the horizon, with a soft cloud or two away from the ball's column.
    Rgb c = mix(rgb(146, 204, 208), rgb(172, 220, 216), clamp01(v / 70));
    // The second factor limits clouds to a band around row 14 that fades to nothing at rows 2 and
    // 26.
    const double cl = fbm(u / 14.0, v / 5.0, 51, 4) * smoothstep(0.0, 1.0, 1 - std::fabs(v - 14) / 12);
    // 1 where clouds are allowed, 0 between columns 106 and 146. At u = 125 both steps are
    // complete and the mask is 0; at u = 50 or u = 158 it is 1.
    const double cloudMask = 1 - smoothstep(96, 106, u) * (1 - smoothstep(146, 156, u));
    c = mix(c, rgb(236, 248, 246), smoothstep(0.5, 0.7, cl) * 0.8 * cloudMask);

    const double ridge = ridgeRow(u);
    if (v >= ridge) {
        // Mountains, blue-green, lighter towards their feet; the sun-facing (left) slopes are brighter.
        const double depth = clamp01((v - 22) / (100 - 22));
        Rgb m = mix(rgb(46, 122, 134), rgb(150, 204, 190), std::pow(depth, 1.2));
        const double slope = (ridgeRow(u + 1.5) - ridgeRow(u - 1.5)) / 3.0;
        // The slope belongs to the whole column, so its effect is reduced to 40 percent over the
        // first 30 rows below the crest; otherwise it would show as vertical stripes down to the
        // grass.
        const double face = clamp01(0.5 + slope * 0.8) * (1 - smoothstep(0, 30, v - ridge) * 0.6);
        m = m * (0.88 + 0.2 * face);
        // Gullies running down the slopes.
        const double g = fbm(u / 4.0, v / 7.0, 61, 4);
        m = m * (0.95 + 0.1 * g);
        // Bright rim along the crest.
        m = mix(m, rgb(190, 230, 222), smoothstep(1.2, 0.0, v - ridge) * 0.5);
        // Blends the crest into the sky over 0.6 pixel, so the v >= ridge test leaves no jagged
        // edge.
        const double edge = smoothstep(0, 0.6, v - ridge);
        c = mix(c, m, edge);
    }
    // Grass with blades poking up over its top edge.
    const double grassTop = 100 - 1.8 * smoothstep(0.45, 0.9, vnoise(u * 1.6, 0.3, 71));
    if (v >= grassTop && v < 108) {
        const double blades = fbm(u * 1.4, v / 3.0, 81, 3);
        Rgb gcol = mix(rgb(110, 232, 60), rgb(40, 168, 28), clamp01((v - 100) / 8));
        gcol = gcol * (0.82 + 0.36 * blades);
        // Half a pixel of blending at the uneven top edge, over whatever is already behind the
        // grass.
        c = mix(c, gcol, smoothstep(grassTop, grassTop + 0.5, v));
    }
    if (v >= 108) {
        const double n = fbm(u / 3.0, v / 2.0, 91, 4);
        Rgb e = mix(rgb(142, 92, 48), rgb(104, 64, 32), clamp01((v - 108) / 12));
        e = e * (0.8 + 0.4 * n);
        // Dark edge where the grass overhangs the earth.
        e = e * (0.7 + 0.3 * smoothstep(108, 109.5, v));
        // The earth replaces the earlier colour completely; nothing behind shows through below row
        // 108.
        c = e;
    }
    return c;
}

// Scatters 34 pebbles by noise. Their centres stay between rows 110 and 118.5, within the strip of
// earth that boyBackground paints from 108 down, so a change to that strip affects these numbers
// too.
void drawPebbles(QPainter &p)
{
    p.save();
    for (int i = 0; i < 34; ++i) {
        const double x = 2 + 156 * art::noise(i, 1, 101);
        const double y = 110 + 8.5 * art::noise(i, 2, 101);
        const double r = 0.8 + 1.3 * art::noise(i, 3, 101);
        QRadialGradient g(QPointF(x - r * 0.3, y - r * 0.4), r * 1.5);
        g.setColorAt(0, rgba(255, 248, 170));
        g.setColorAt(0.5, rgba(236, 200, 70));
        g.setColorAt(1, rgba(150, 110, 30));
        p.setPen(QPen(rgba(80, 50, 20, 170), 0.3));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, y), r * 1.25, r);
    }
    p.restore();
}

// The boy in profile, facing right, built by overpainting from the shadow up to the nose. Many
// parts run on under the next one, such as legs under the coat and hair under the cap, so the
// order cannot be changed freely.
void drawBoy(QPainter &p)
{
    const QColor ink = rgba(44, 30, 50);
    const QPen outline(ink, 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.save();
    // Shifts the whole figure, so the finished picture has everything 2 pixels further left than
    // the numbers say: the cap's peak at 82.2 ends up at 80.2, well short of the ball's columns.
    p.translate(-2, 0);

    // Shadow on the grass.
    {
        QRadialGradient g(QPointF(60, 101), 13);
        g.setColorAt(0, rgba(10, 60, 10, 150));
        g.setColorAt(1, rgba(10, 60, 10, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(60, 101), 13, 2.2);
    }
    // Legs in dark trousers, the far one in shade.
    p.setPen(outline);
    p.setBrush(rgba(52, 50, 84));
    // The legs start at 85, above the coat's hem at about 88.5, so the coat hides their tops.
    p.drawRoundedRect(QRectF(53.5, 85, 4.6, 12.5), 1.5, 1.5);
    p.setBrush(rgba(72, 70, 112));
    p.drawRoundedRect(QRectF(59.5, 85, 4.8, 12.5), 1.5, 1.5);
    // Grey shoes with rounded toes pointing forward.
    auto shoe = [&](double x, double k) {
        // Shoe with its heel at x; k scales the greys, and the far shoe gets 0.8. The pen is left
        // switched off afterwards, so the next shape has to set its own.
        QPainterPath s;
        s.moveTo(x, 100);
        s.lineTo(x, 97);
        s.cubicTo(x + 2, 95.8, x + 5, 95.8, x + 7, 96.8);
        s.cubicTo(x + 9.5, 97.2, x + 10.5, 98.6, x + 10.3, 100);
        s.closeSubpath();
        QLinearGradient g(0, 95.8, 0, 100);
        g.setColorAt(0, rgba(int(205 * k), int(205 * k), int(212 * k)));
        g.setColorAt(0.5, rgba(int(150 * k), int(150 * k), int(158 * k)));
        g.setColorAt(1, rgba(int(90 * k), int(90 * k), int(98 * k)));
        p.setPen(outline);
        p.setBrush(g);
        p.drawPath(s);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(60, 60, 66));
        p.drawRect(QRectF(x + 0.2, 99.3, 10, 0.7));
    };
    shoe(52.5, 0.8);
    shoe(58.5, 1.0);

    // Coat down to the knees.
    {
        QPainterPath c;
        c.moveTo(55.5, 59);
        c.cubicTo(52, 60, 50, 63, 49.5, 68);
        c.cubicTo(49, 75, 47.5, 82, 47, 88.5);
        c.cubicTo(55, 89.8, 66, 89.8, 73.5, 88.5);
        c.cubicTo(72.5, 82, 71.5, 75, 71, 69);
        c.cubicTo(70.5, 64, 69.5, 60.5, 67, 59);
        c.closeSubpath();
        QLinearGradient g(47, 0, 74, 0);
        g.setColorAt(0, rgba(54, 44, 140));
        g.setColorAt(0.55, rgba(96, 86, 214));
        g.setColorAt(0.8, rgba(128, 120, 238));
        g.setColorAt(1, rgba(84, 74, 196));
        p.setPen(outline);
        p.setBrush(g);
        p.drawPath(c);
        // Fold lines and the hem band.
        p.setPen(QPen(rgba(50, 40, 130, 180), 0.5));
        p.drawLine(QPointF(56, 78), QPointF(54.5, 88.5));
        p.drawLine(QPointF(66, 80), QPointF(66.5, 88.8));
        p.setPen(QPen(rgba(40, 32, 110), 0.5));
        p.drawLine(QPointF(70.2, 64), QPointF(71.8, 88.6));
        // Buttons down the front edge.
        p.setPen(QPen(ink, 0.3));
        p.setBrush(rgba(250, 210, 60));
        // The x value moves with y, from 69.2 to 70.15 at the lowest button, to follow the slant
        // of the coat's front edge.
        for (double y : {66.0, 72.5, 79.0, 85.0})
            p.drawEllipse(QPointF(69.2 + (y - 66) * 0.05, y), 0.9, 0.9);
        // Collar.
        QPainterPath col;
        col.moveTo(55, 59.2);
        col.cubicTo(58, 62.5, 63, 63, 67.5, 59.2);
        col.lineTo(68.5, 61);
        col.cubicTo(64, 65.5, 57, 65, 54, 61);
        col.closeSubpath();
        p.setPen(outline);
        p.setBrush(rgba(140, 132, 240));
        p.drawPath(col);
    }
    // Near arm: the sleeve bends back at the elbow and the hand rests on the waist.
    {
        QPainterPath arm;
        arm.moveTo(60, 63);
        arm.cubicTo(55, 65, 51.5, 69, 52.5, 73.5);
        arm.cubicTo(54, 76.5, 58.5, 76.5, 62, 75.8);
        p.setBrush(Qt::NoBrush);
        // The arm is one line stroked twice: 6.6 wide in ink, then 5.2 wide in the sleeve colour,
        // which leaves an outline of 0.7 pixel on both sides.
        p.setPen(QPen(ink, 6.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arm);
        QLinearGradient g(50, 64, 62, 78);
        g.setColorAt(0, rgba(112, 104, 230));
        g.setColorAt(1, rgba(64, 54, 160));
        p.setPen(QPen(QBrush(g), 5.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arm);
        // Cuff.
        p.setPen(outline);
        p.setBrush(rgba(140, 132, 240));
        p.drawRoundedRect(QRectF(60.2, 73.1, 2.2, 5.2), 0.6, 0.6);
        // Hand.
        QRadialGradient hg(QPointF(64, 75), 3);
        hg.setColorAt(0, rgba(255, 222, 196));
        hg.setColorAt(1, rgba(226, 160, 130));
        p.setBrush(hg);
        p.drawEllipse(QPointF(64, 75.8), 2.3, 2.5);
    }
    // Neck.
    p.setPen(outline);
    p.setBrush(rgba(236, 180, 150));
    p.drawRect(QRectF(58.5, 56.5, 6, 3.5));

    // Big head.
    {
        QRadialGradient g(QPointF(67, 45), 17);
        g.setColorAt(0, rgba(255, 230, 204));
        g.setColorAt(0.6, rgba(252, 208, 176));
        g.setColorAt(1, rgba(226, 164, 136));
        p.setPen(outline);
        p.setBrush(g);
        p.drawEllipse(QPointF(61, 47), 13.2, 12);
    }
    // Hair at the back under the cap.
    p.setBrush(rgba(120, 70, 30));
    {
        QPainterPath h;
        // Only the lower, jagged part stays visible; the dome of the cap is painted over the top
        // later.
        h.moveTo(48.2, 42);
        h.cubicTo(47.2, 46, 47.6, 50, 49.4, 53);
        h.lineTo(50.6, 49.5);
        h.lineTo(51.6, 52.5);
        h.lineTo(52.6, 48);
        h.lineTo(54.5, 50);
        h.lineTo(55, 44);
        h.closeSubpath();
        p.drawPath(h);
    }
    // Ear.
    {
        QRadialGradient g(QPointF(55, 48), 4);
        g.setColorAt(0, rgba(240, 160, 140));
        g.setColorAt(1, rgba(250, 200, 170));
        p.setBrush(g);
        p.drawEllipse(QPointF(55.6, 49), 2.6, 3.4);
        p.setPen(QPen(rgba(190, 110, 100), 0.4));
        p.drawArc(QRectF(54.4, 47.2, 2.4, 3.6), 60 * 16, 200 * 16);
    }
    // Red cap with its peak pointing forward.
    {
        QPainterPath visor;
        // The peak goes on before the dome, which then covers its inner end.
        visor.moveTo(69, 41.2);
        visor.cubicTo(74, 40, 79, 40.2, 82.2, 42.2);
        visor.cubicTo(80, 43.8, 75, 44.2, 69.5, 43.8);
        visor.closeSubpath();
        QLinearGradient vg(0, 40, 0, 44.2);
        vg.setColorAt(0, rgba(230, 40, 36));
        vg.setColorAt(1, rgba(140, 12, 16));
        p.setPen(outline);
        p.setBrush(vg);
        p.drawPath(visor);
        QPainterPath dome;
        dome.moveTo(47.6, 44.5);
        dome.cubicTo(47, 36, 53, 30.5, 61, 30.5);
        dome.cubicTo(68.5, 30.5, 73.5, 35.5, 73.2, 41.8);
        dome.cubicTo(65, 41, 55, 42.5, 47.6, 44.5);
        dome.closeSubpath();
        QRadialGradient dg(QPointF(64, 34), 15);
        dg.setColorAt(0, rgba(255, 110, 96));
        dg.setColorAt(0.35, rgba(232, 36, 34));
        dg.setColorAt(1, rgba(150, 12, 18));
        p.setBrush(dg);
        p.drawPath(dome);
        // Band, seam and button.
        p.setPen(QPen(rgba(120, 10, 14), 0.5));
        p.setBrush(Qt::NoBrush);
        QPainterPath band;
        band.moveTo(48, 42.8);
        band.cubicTo(55, 40.8, 65, 39.6, 73, 40.2);
        p.drawPath(band);
        QPainterPath seam;
        seam.moveTo(61, 30.8);
        seam.cubicTo(63.5, 34, 64.5, 37, 64.5, 40);
        p.drawPath(seam);
        p.setPen(QPen(rgba(255, 190, 180, 180), 0.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath shine;
        shine.moveTo(63.5, 32);
        shine.cubicTo(67, 33, 69.5, 35.5, 70.5, 38);
        p.drawPath(shine);
        p.setPen(outline);
        p.setBrush(rgba(200, 20, 24));
        p.drawEllipse(QPointF(61, 30.4), 1.6, 1.0);
    }
    // Eye and eyebrow.
    p.setPen(QPen(ink, 0.35));
    p.setBrush(rgba(255, 255, 255));
    p.drawEllipse(QPointF(68.2, 47.2), 1.8, 2.4);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(30, 20, 30));
    p.drawEllipse(QPointF(68.9, 47.5), 1.1, 1.6);
    p.setBrush(rgba(255, 255, 255));
    p.drawEllipse(QPointF(69.3, 46.8), 0.4, 0.45);
    p.setPen(QPen(rgba(100, 60, 30), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(66, 43.6, 4.6, 2.4), 30 * 16, 120 * 16);
    // Pink cheek.
    {
        QRadialGradient g(QPointF(64.5, 52.6), 3.8);
        g.setColorAt(0, rgba(255, 120, 140, 170));
        g.setColorAt(1, rgba(255, 120, 140, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(64.5, 52.6), 3.8, 3.2);
    }
    // Smile.
    {
        QPainterPath s;
        s.moveTo(66.0, 54.4);
        s.cubicTo(66.8, 56.6, 69.2, 57.0, 71.4, 55.0);
        s.cubicTo(69.6, 55.6, 67.8, 55.4, 66.0, 54.4);
        p.setPen(QPen(rgba(150, 40, 50), 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(rgba(190, 60, 70));
        p.drawPath(s);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(65.4, 53.6), QPointF(66.2, 54.6));
    }
    // Large pink nose.
    {
        QRadialGradient g(QPointF(76.5, 49), 5.5);
        g.setColorAt(0, rgba(255, 214, 220));
        g.setColorAt(0.35, rgba(255, 150, 166));
        g.setColorAt(1, rgba(214, 90, 110));
        p.setPen(outline);
        p.setBrush(g);
        p.drawEllipse(QPointF(75.6, 50.4), 4.4, 3.8);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(255, 250, 250, 220));
        p.drawEllipse(QPointF(76.8, 48.9), 1.0, 0.7);
    }
    p.restore();
}

// Same sequence as the other shaded pictures: background pixels, painted figures, downscale,
// grain. The black fill never shows, because shade replaces every pixel.
QImage drawFinalBoy()
{
    constexpr int W = 160, H = 120;
    QImage hi = hiCanvas(W, H, Qt::black);
    shade(hi, [](double u, double v, Rgb) { return boyBackground(u, v); });
    QPainter p;
    beginPainter(p, hi);
    drawPebbles(p);
    drawBoy(p);
    p.end();
    QImage img = downscale(hi, W, H);
    grain(img, 1.5, 7);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Questions screen: a backlit silhouette of a man in a bowler hat.

QPainterPath manPath()
{
    // Bowler hat, tilted forward with the bowed head: the brim is seen a little from above.
    QPainterPath hat;
    // The parts are built separately and deliberately overlap; only the joined outline at the end
    // is returned.
    hat.moveTo(73, 56);
    hat.cubicTo(70.5, 42, 78, 30.5, 91.5, 30);
    hat.cubicTo(105, 30.5, 112.5, 42, 110, 56);
    hat.closeSubpath();
    QPainterPath rim;
    rim.addEllipse(QPointF(91.5, 57.5), 27.5, 7.4);
    // Crown and rim are joined first and then tilted together. Qt applies the last call first, so
    // the shape moves to the origin, turns by -4 degrees and moves back, which rotates it about
    // the rim's centre.
    const QPainterPath brim =
        QTransform().translate(91.5, 57.5).rotate(-4).translate(-91.5, -57.5).map(hat.united(rim));
    // Bowed head and neck, mostly hidden under the brim, sunk into the turned-up collar.
    QPainterPath head;
    head.moveTo(80, 56);
    head.lineTo(103, 56);
    head.cubicTo(103.5, 63, 102, 68, 98, 71);
    head.lineTo(86, 71);
    head.cubicTo(82, 68, 80, 63, 80, 56);
    head.closeSubpath();
    // Coat from the collar to below the knees; the far (right) side is a little narrower.
    QPainterPath coat;
    coat.moveTo(78, 63);
    coat.lineTo(106, 62);
    coat.cubicTo(114, 70, 122, 75, 127, 80);
    coat.cubicTo(132, 86, 134, 100, 133, 118);
    coat.cubicTo(132.5, 160, 135, 215, 135.5, 261);
    coat.cubicTo(123, 266, 107, 268, 92, 268);
    coat.cubicTo(77, 268, 63, 266, 52.5, 261);
    coat.cubicTo(54, 232, 57, 206, 59, 186);
    coat.cubicTo(60, 160, 60, 130, 59, 112);
    coat.cubicTo(58, 96, 62, 82, 68, 75);
    coat.cubicTo(71, 70, 74, 66, 78, 63);
    coat.closeSubpath();
    // Left arm: elbow out, the hand pushed into the coat pocket, which leaves a gap under the arm.
    QPainterPath la;
    la.moveTo(72, 71);
    la.cubicTo(61, 76, 54, 84, 52, 96);
    la.cubicTo(49, 116, 45, 138, 44, 152);
    la.cubicTo(43.5, 160, 47, 166, 52, 171);
    la.cubicTo(56, 176, 60, 181, 63, 186);
    // The arm ends inside the coat's edge, closing the gap at the bottom. Higher up, at y = 160,
    // its inner edge is at 56 while the coat starts near 60, so about 4 pixels of background
    // remain visible.
    la.lineTo(68, 183);
    la.cubicTo(64, 176, 60, 168, 56, 160);
    la.cubicTo(54, 154, 55, 146, 57, 136);
    la.cubicTo(59, 124, 61, 110, 64, 96);
    la.closeSubpath();
    // Right arm hanging straight, the hand at the side, close to the coat.
    QPainterPath ra;
    ra.moveTo(114, 72);
    ra.cubicTo(128, 77, 137, 86, 139, 100);
    ra.cubicTo(141, 130, 142.5, 170, 143, 198);
    ra.cubicTo(143.5, 207, 142, 214, 138.5, 215);
    ra.cubicTo(135, 215.5, 133.5, 209, 134, 201);
    ra.cubicTo(133.5, 170, 131, 130, 128, 100);
    ra.closeSubpath();
    // Legs and shoes below the hem.
    QPainterPath legs;
    legs.moveTo(74, 264);
    legs.lineTo(73.5, 293);
    legs.cubicTo(67, 294.5, 64, 297.5, 65, 301.5);
    legs.lineTo(89, 301.5);
    legs.cubicTo(89.5, 297, 88.5, 292, 88, 288);
    legs.lineTo(90, 264);
    legs.closeSubpath();
    // The second leg is a separate closed shape in the same path. Both legs begin at 264, above
    // the lowest part of the hem, so they join the coat.
    legs.moveTo(96, 264);
    legs.lineTo(97.5, 288);
    legs.cubicTo(97, 292, 96.5, 297, 97, 300.5);
    legs.lineTo(119, 300.5);
    legs.cubicTo(119.5, 296.5, 116, 294, 110.5, 293);
    legs.lineTo(110.5, 264);
    legs.closeSubpath();

    // Joining the parts leaves a single outline. drawVoprMan strokes and clips with it: merely
    // adding the parts would draw light lines across the body and, under the odd-even rule, cut
    // holes where they overlap.
    QPainterPath m = brim;
    for (const QPainterPath *part : {&head, &coat, &la, &ra, &legs})
        m = m.united(*part);
    return m;
}

// Light first, then the man as a dark shape over it, then light along his inner edge. Because the
// figure is opaque, the glow and the shafts can run straight through his place.
QImage drawVoprMan()
{
    constexpr int W = 184, H = 374;
    QImage hi = hiCanvas(W, H, Qt::black);
    shade(hi, [](double u, double v, Rgb) {
        Rgb c = rgb(21, 25, 36);
        // Mist lit from behind the figure: a wide glow and a brighter core behind the shoulders.
        const double mist = 0.75 + 0.5 * fbm(u / 30.0, v / 40.0, 121, 4);
        const double dx = (u - 94) / 92.0, dy = (v - 118) / 130.0;
        // A bell-shaped falloff around (94, 118), 1 in the centre and fading sooner sideways than
        // vertically.
        const double wide = std::exp(-(dx * dx + dy * dy) * 2.2);
        const double cx = (u - 93) / 34.0, cy = (v - 100) / 48.0;
        const double core = std::exp(-(cx * cx + cy * cy) * 1.6);
        // The noise modulates only the wide glow, between 0.75 and 1.25; the core stays even, so
        // the silhouette stands against a steady light.
        c = c + rgb(40, 76, 146) * (wide * mist) + rgb(96, 150, 230) * (core * 1.0);
        // Faint floor behind the feet catching the light.
        const double floor = std::exp(-std::pow((v - 296) / 5.0, 2)) * std::exp(-std::pow((u - 92) / 45.0, 2));
        c = c + rgb(40, 60, 100) * (floor * 0.6);
        // Darkening towards the edges.
        const double ex = (u - W / 2.0) / (W / 2.0), ey = (v - H * 0.45) / (H * 0.6);
        // Takes away at most 12 percent, reached at 1.3 times the reference ellipse.
        c = c * (1 - 0.12 * smoothstep(0.6, 1.3, std::sqrt(ex * ex + ey * ey)));
        return c;
    });

    QPainter p;
    beginPainter(p, hi);
    // Light streaks fanning from the feet to the bottom edge, around the figure's shadow.
    {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setPen(Qt::NoPen);
        const QPointF foot(92, 298);
        for (int i = 0; i < 13; ++i) {
            // Angle from straight down: 13 rays 0.11 radian apart with a shift of up to 0.03. The
            // middle ray always stays under the limit of 0.07 and is left out; its neighbours are
            // at least 0.08 away and are drawn.
            const double a = (i - 6) * 0.11 + (art::noise(i, 0, 131) - 0.5) * 0.06;
            if (std::fabs(a) < 0.07)
                continue; // the shadow of the man itself
            const double w = 0.02 + 0.03 * art::noise(i, 1, 131);
            const double reach = 80;
            const QPointF d0(std::sin(a - w), std::cos(a - w)), d1(std::sin(a + w), std::cos(a + w));
            QPolygonF ray;
            // Dividing by the vertical part makes slanted rays longer, so all of them end 80
            // pixels below the foot, at 378 and thus past the 374-pixel edge. The angles have to
            // stay well below a right angle for this.
            ray << foot + d0 * 4 << foot + d0 * (reach / d0.y()) << foot + d1 * (reach / d1.y()) << foot + d1 * 4;
            QLinearGradient g(foot, foot + QPointF(0, reach));
            const int a0 = int(30 + 40 * art::noise(i, 2, 131));
            g.setColorAt(0, rgba(110, 150, 210, a0));
            g.setColorAt(0.5, rgba(70, 100, 160, a0 / 3));
            g.setColorAt(1, rgba(40, 60, 110, 0));
            p.setBrush(g);
            p.drawPolygon(ray);
        }
        // Back to normal painting before the shadow: in Plus mode a dark colour could not darken
        // anything.
        p.restore();
        // The shadow thrown towards the viewer.
        QLinearGradient sg(foot, foot + QPointF(0, 76));
        sg.setColorAt(0, rgba(4, 5, 8, 200));
        sg.setColorAt(1, rgba(4, 5, 8, 0));
        QPolygonF sh;
        sh << foot + QPointF(-18, 2) << foot + QPointF(18, 2) << foot + QPointF(10, 76) << foot + QPointF(-10, 76);
        p.setPen(Qt::NoPen);
        p.setBrush(sg);
        p.drawPolygon(sh);
    }
    // Faint shafts of light spreading from behind the shoulders.
    {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setPen(Qt::NoPen);
        const QPointF src(93, 96);
        for (int i = 0; i < 18; ++i) {
            // Eighteen shafts, 20 degrees apart, each turned by up to 0.3 radian so the spacing
            // looks uneven.
            const double a = i * 2 * Pi / 18 + art::noise(i, 3, 133) * 0.3;
            const double w = 0.04 + 0.05 * art::noise(i, 4, 133);
            QPolygonF ray;
            ray << src << src + QPointF(std::cos(a - w), std::sin(a - w)) * 190
                << src + QPointF(std::cos(a + w), std::sin(a + w)) * 190;
            QRadialGradient g(src, 190);
            // Very low alpha on purpose: in Plus mode the shafts all meet at src and add up there.
            g.setColorAt(0, rgba(80, 120, 200, 14));
            g.setColorAt(0.5, rgba(50, 80, 150, 5));
            g.setColorAt(1, rgba(30, 50, 100, 0));
            p.setBrush(g);
            p.drawPolygon(ray);
        }
        p.restore();
    }

    const QPainterPath man = manPath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(5, 6, 9));
    p.drawPath(man);
    // Rim light where the backlight wraps round the edges, strongest on the hat and shoulders.
    {
        p.save();
        // A pen straddles the outline, and the clip removes the outer half. The 1.6 stroke
        // therefore shows 0.8 pixel inside the figure and the 6 stroke shows 3, while the
        // silhouette keeps its exact shape.
        p.setClipPath(man);
        QRadialGradient g(QPointF(93, 95), 150);
        g.setColorAt(0, rgba(170, 210, 255, 230));
        g.setColorAt(0.5, rgba(90, 130, 200, 110));
        g.setColorAt(1, rgba(40, 60, 100, 0));
        p.setBrush(Qt::NoBrush);
        // The pen takes its colour from the gradient, so the light weakens with distance from the
        // shoulders: alpha 110 at 75 pixels and nothing from 150 on, which leaves the feet dark.
        p.setPen(QPen(QBrush(g), 1.6));
        p.drawPath(man);
        QRadialGradient g2(QPointF(93, 95), 130);
        g2.setColorAt(0, rgba(60, 90, 150, 70));
        g2.setColorAt(1, rgba(30, 40, 70, 0));
        p.setPen(QPen(QBrush(g2), 6));
        p.drawPath(man);
        // Barely visible folds: the coat's front opening, the lapels and a pocket flap.
        p.setPen(QPen(rgba(50, 70, 110, 55), 0.6));
        QPainterPath folds;
        // Still drawn under the clip, so no fold line can run out over the coat's edge.
        folds.moveTo(97, 72);
        folds.cubicTo(95, 120, 96, 200, 99, 266);
        folds.moveTo(82, 68);
        folds.lineTo(94, 96);
        folds.lineTo(110, 66);
        folds.moveTo(112, 186);
        folds.lineTo(126, 184);
        p.drawPath(folds);
        p.restore();
    }
    p.end();
    QImage img = downscale(hi, W, H);
    grain(img, 2.5, 9);
    return img;
}

} // namespace

// Draws the four pictures one after another into the assets directory. They share no state, so one
// call can be dropped or moved without affecting the others.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = art::assetsDir(argc, argv);
    // The sizes passed to save repeat W and H of the drawing functions and have to be changed
    // together with them.
    art::save(drawSkorScene(), dir, QStringLiteral("skor_scene.png"), 199, 360);
    art::save(drawGrafCannon(), dir, QStringLiteral("graf_cannon.png"), 82, 61);
    art::save(drawFinalBoy(), dir, QStringLiteral("final_boy.png"), 160, 120);
    art::save(drawVoprMan(), dir, QStringLiteral("vopr_man.png"), 184, 374);
    return 0;
}
