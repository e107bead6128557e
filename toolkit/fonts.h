// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts are given by name and size in points at 96 dots per inch, whatever the display, so the layout
// is the same everywhere. Windows face names map onto their metric-compatible free faces.
#pragma once

#include <QFont>
#include <QString>

int PointsToPixels(int points);
QFont MakeFont(const QString &name, int points, bool bold = false, bool italic = false);
QFont ScreenFont(); // "MS Sans Serif" 8 points: controls without a font of their own
void RegisterFontSubstitutes();
