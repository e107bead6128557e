// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trajectory.h"

#include <cmath>

double StartSpeed(double meanRange, double fallTime)
{
    return fallTime > 0 ? meanRange / fallTime : 0.0;
}

QVector<CoordinateQuantity> CoordinateQuantities(double startSpeed)
{
    QVector<CoordinateQuantity> q;
    q.reserve(2 * kTrajectoryMoments);
    for (int k = 0; k < kTrajectoryMoments; ++k) {
        // Taken from k rather than summed step by step, so rounding errors do not build up. At 2
        // m/s, k = 2 gives t = 0.1, x = 0.2 and y = 0.049, in fields 3 and 8.
        const double t = kMomentStep * k;
        const double x = startSpeed * t;
        const double y = kHalfG * t * t;
        // Х is the Cyrillic capital Ha, Y the Latin capital Y, as on the plot's axes.
        q.append({QStringLiteral(u"координата Х%1,м").arg(k), x, x / 10, k + 1});
        q.append({QStringLiteral(u"координата Y%1,м").arg(k), y, y / 10, k + 6});
    }
    return q;
}

QPoint ExampleCurveStart()
{
    return {61, 51};
}

QPoint ExampleCurvePoint(int n)
{
    // n = 400 gives a drop of 368, so the curve ends at (461, 419).
    return {61 + n, 51 + int(std::lround(0.0023 * n * n))};
}

QString ScaleText(double value, QChar separator)
{
    // QString::number writes a dot in every locale, so one replacement is enough.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), separator);
    return s;
}
