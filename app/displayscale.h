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
