// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displayscale.h"

#include "app/programoptions.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

std::optional<DisplayScale> ParseDisplayScale(const QString &value)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("fit"), Qt::CaseInsensitive) == 0)
        return DisplayScale{DisplayScale::Kind::Fit, 1.0};
    QString number = v;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double f = number.toDouble(&ok);
    if (!ok || !std::isfinite(f) || f < kMinDisplayScale || f > kMaxDisplayScale)
        return std::nullopt;
    return DisplayScale{DisplayScale::Kind::Factor, f};
}

namespace {

QString InvalidValue(const QString &where, const QString &value)
{
    return QStringLiteral("%1 takes a factor from 0.5 to 5 (such as 2 or 1.5) or fit; \"%2\" is neither")
        .arg(where, value);
}

} // namespace

ScaleOption TakeScaleOption(QStringList &arguments)
{
    ScaleOption result;
    for (int i = 1; i < arguments.size();) {
        const QString a = arguments.at(i);
        QString value;
        int taken = 1;
        if (a == QLatin1String("--scale")) {
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral("--scale needs a value: a factor from 0.5 to 5 (such as 2) or fit");
                arguments.remove(i);
                continue;
            }
            value = arguments.at(i + 1);
            taken = 2;
        } else if (a.startsWith(QLatin1String("--scale="))) {
            value = a.mid(8);
        } else {
            ++i;
            continue;
        }
        arguments.remove(i, taken);
        if (const auto s = ParseDisplayScale(value))
            result.scale = s;
        else
            result.error = InvalidValue(QStringLiteral("--scale"), value);
    }
    if (!result.error.isEmpty())
        result.scale.reset();
    return result;
}

namespace {
// The first valid Display/Scale of the files, in the order they win.
std::optional<DisplayScale> ScaleFromFiles(const QStringList &files, QString *warning)
{
    for (const QString &file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        const QVariant v = settings.value(QStringLiteral("Display/Scale"));
        if (!v.isValid())
            continue;
        // INI reads "1,5" as a list of two values.
        const QString text =
            v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
        if (const auto s = ParseDisplayScale(text))
            return s;
        if (warning)
            *warning =
                InvalidValue(QStringLiteral("Display/Scale in %1").arg(file), text) + QStringLiteral("; it is ignored");
    }
    return std::nullopt;
}
} // namespace

std::optional<DisplayScale> ScaleFromSettings(const QString &systemFile, const QString &userFile, QString *warning)
{
    return ScaleFromFiles({userFile, systemFile}, warning);
}

std::optional<DisplayScale> ScaleFromSettings(QString *warning)
{
    // The same files, in the same order, as the reports folder is read from.
    return ScaleFromFiles(ProgramOptions::SettingsFiles(), warning);
}

double FitFactor(QSize desktop)
{
    const double f = std::min(desktop.width() / 800.0, desktop.height() / 600.0);
    return std::clamp(std::floor(f * 100.0 + 1e-9) / 100.0, kMinDisplayScale, kMaxDisplayScale);
}
