// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <cmath>

// Turns a face name and a size in points into a QFont whose size is fixed in pixels. MakeFont
// swaps the name through FreeFace and converts the size here; ScreenFont is one fixed call of it,
// where 8 points come to 10.67 and round to 11 pixels.
int PointsToPixels(int points)
{
    // 96 dots per inch, rounded as the screens were designed: 36 pt -> 48 px, 14 pt -> 19 px.
    return int(std::lround(points * 96.0 / 72.0));
}

static QString FreeFace(const QString &name)
{
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    // Any other face passes through unchanged.
    return name;
}

QFont MakeFont(const QString &name, int points, bool bold, bool italic)
{
    QFont f(FreeFace(name));
    f.setPixelSize(PointsToPixels(points));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont ScreenFont()
{
    return MakeFont(QStringLiteral("MS Sans Serif"), 8);
}

void RegisterFontSubstitutes()
{
    // Covers fonts built straight from a Windows name, without MakeFont. The pairs repeat those in
    // FreeFace, so change both together.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
