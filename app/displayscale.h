// SPDX-License-Identifier: GPL-3.0-or-later
// The display scale: `lab2 --scale F` or `--scale fit`, and the setting Display/Scale, which draw
// everything F times larger with the layout and the behaviour unchanged (Qt's global scale factor,
// set before the application object exists). Self-contained, so it can join the program's options.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct DisplayScale
{
    enum class Kind { Factor, Fit };
    Kind kind = Kind::Factor;
    double factor = 1.0; // for Kind::Factor
    bool operator==(const DisplayScale &) const = default;
};

inline constexpr double kMinDisplayScale = 0.5;
inline constexpr double kMaxDisplayScale = 5.0;

// "2", "1.5" or "1,5", or "fit"; nothing for anything else or a factor outside 0.5 to 5.
std::optional<DisplayScale> ParseDisplayScale(const QString &value);

// Takes "--scale F" and "--scale=F" out of the arguments (the program's name first). `error` gets a
// message for a missing or invalid value (any one of them); else the last one given counts.
struct ScaleOption
{
    std::optional<DisplayScale> scale;
    QString error;
};
ScaleOption TakeScaleOption(QStringList &arguments);

// Display/Scale from the settings files, the user's winning over the computer's; an invalid value is
// ignored with a `warning`.
std::optional<DisplayScale> ScaleFromSettings(const QString &systemFile, const QString &userFile, QString *warning);
// The same from the files the reports folder is read from (ProgramOptions::SettingsFiles).
std::optional<DisplayScale> ScaleFromSettings(QString *warning);

// The largest factor (in hundredths, not below 0.5) at which a full 800x600 screen fits a desktop of
// this logical size.
double FitFactor(QSize desktop);

// QT_SCALE_FACTOR as the user set it: the factor, or nothing when unset. A value that is not a finite
// number from 0.5 to 5 gives nothing and a `warning` (Russian): it must be unset before Qt reads it.
std::optional<double> EnvironmentScale(const QByteArray &value, QString *warning);

// True when the program should look at the desktop before choosing the factor for Qt: `fit`, or a
// product of `base` (QT_SCALE_FACTOR) and the asked factor above 1, which might not fit.
bool ScaleNeedsDesktop(double base, const std::optional<DisplayScale> &asked);

// The factor to give Qt (QT_SCALE_FACTOR): `base` times the asked one, where `desktop` is the desktop's
// logical size at `base` (empty when unknown). `fit`, or a product at which a full 800x600 screen
// would not fit the desktop, gives the largest factor in hundredths that fits; the latter with a
// `notice` (Russian). Always from 0.5 to 5.
double FittedScale(double base, const std::optional<DisplayScale> &asked, QSize desktop, QString *notice);
