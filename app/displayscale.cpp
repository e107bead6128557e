// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displayscale.h"

#include "app/programoptions.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

// Turns a wish for a larger or smaller picture into the one factor handed to Qt. The wish comes
// from the arguments or from the settings files, and both go through the same parser, so they
// accept the same spellings and limits. A factor already in the environment acts as a base that
// the wish multiplies. The last step compares the result with the desktop, measured against a full
// 800x600 screen, and lowers it where that screen would not fit. Bad input never stops anything
// here: it yields an empty result and a message for the caller to show.
std::optional<DisplayScale> ParseDisplayScale(const QString &value)
{
    const QString v = value.trimmed();
    // The 1.0 only fills the field; for Fit the kind decides and the factor is not used.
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
    return QStringLiteral(u"%1 принимает множитель от 0,5 до 5 (например, 2 или 1,5) или fit; «%2» не подходит")
        .arg(where, value);
}

QString Decimal(double value)
{
    // Six significant digits without trailing zeros: 2.0 becomes "2" and 1.25 becomes "1,25".
    return QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

ScaleOption TakeScaleOption(QStringList &arguments)
{
    ScaleOption result;
    // The index moves on only past arguments that stay. After a removal the next argument has slid
    // into position i and must be looked at there.
    for (int i = 1; i < arguments.size();) {
        const QString a = arguments.at(i);
        QString value;
        int taken = 1;
        if (a == QLatin1String("--scale")) {
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral(u"После --scale нужен множитель от 0,5 до 5 (например, 2) или fit");
                arguments.remove(i);
                continue;
            }
            value = arguments.at(i + 1);
            taken = 2;
        } else if (a.startsWith(QLatin1String("--scale="))) {
            // 8 is the length of "--scale=". With nothing after it the value is empty and is
            // refused as invalid.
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
    // An error outweighs valid values wherever they stand: "--scale 2 --scale x" gives the message
    // and no scale.
    if (!result.error.isEmpty())
        result.scale.reset();
    return result;
}

namespace {
// The first valid Display/Scale of the files, in the order they win.
std::optional<DisplayScale> ScaleFromFiles(const QStringList &files, QString *warning)
{
    for (const QString &file : files) {
        // Tested before QSettings opens the file, since opening something like a pipe could block
        // the start.
        if (!ProgramOptions::IsSettingsFile(file))
            continue;
        const QSettings settings(file, QSettings::IniFormat);
        const QVariant v = settings.value(QStringLiteral("Display/Scale"));
        if (!v.isValid())
            continue;
        // INI reads "1,5" as a list of two values.
        const QString text =
            v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
        // An invalid value does not end the search: the next file may still supply a valid one,
        // and the warning about the earlier file stays set.
        if (const auto s = ParseDisplayScale(text))
            return s;
        if (warning)
            *warning = InvalidValue(QStringLiteral(u"Display/Scale в %1").arg(file), text) +
                       QStringLiteral(u"; значение не учитывается");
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
    // Rounded down, because rounding up could push the screen over the edge; 1e-9 makes up for
    // products that land just under a whole hundredth. 1366x768 gives ratios 1.7075 and 1.28, so
    // 1.28. Below 400x300 the lower limit wins although the screen does not fit.
    return std::clamp(std::floor(f * 100.0 + 1e-9) / 100.0, kMinDisplayScale, kMaxDisplayScale);
}

std::optional<double> EnvironmentScale(const QByteArray &value, QString *warning)
{
    // Set but empty counts as unset and gives no warning.
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double f = QString::fromLocal8Bit(value).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && std::isfinite(f) && f >= kMinDisplayScale && f <= kMaxDisplayScale)
        return f;
    if (warning)
        *warning = InvalidValue(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLocal8Bit(value)) +
                   QStringLiteral(u"; значение не учитывается");
    return std::nullopt;
}

bool ScaleNeedsDesktop(double base, const std::optional<DisplayScale> &asked)
{
    if (asked && asked->kind == DisplayScale::Kind::Fit)
        return true;
    // At a product of 1 or less the desktop is not consulted: base 0.5 with 2 asked gives exactly
    // 1.0 and false.
    return base * (asked ? asked->factor : 1.0) > 1.0;
}

double FittedScale(double base, const std::optional<DisplayScale> &asked, QSize desktop, QString *notice)
{
    const bool fit = asked && asked->kind == DisplayScale::Kind::Fit;
    const double factor = asked && !fit ? asked->factor : 1.0;
    const auto sane = [](double f) { return std::clamp(f, kMinDisplayScale, kMaxDisplayScale); };
    // With the desktop unknown nothing can be fitted. For Fit the factor is 1 here, so the base
    // alone is kept.
    if (desktop.isEmpty())
        return sane(base * factor);
    // The screen's logical size grows by the asked factor only; the base is in the desktop's size.
    const double room = std::min(desktop.width() / 800.0, desktop.height() / 600.0);
    // Base 1.5 on a desktop of 1280x720 logical points: room is the smaller of 1.6 and 1.2, so the
    // largest is 1.8. An asked 1.5 exceeds 1.2 and gives 1.8 instead of 2.25.
    const double largest = std::floor(base * room * 100.0 + 1e-9) / 100.0;
    if (fit)
        return sane(largest);
    // The asked factor alone is compared with the room, because the desktop's size already has the
    // base in it.
    if (factor <= room + 1e-9)
        return sane(base * factor);
    if (notice)
        *notice = QStringLiteral(u"При множителе %1 экран 800×600 не помещается на рабочий стол; взят наибольший, "
                                 u"при котором помещается: %2")
                      .arg(Decimal(base * factor), Decimal(sane(largest)));
    return sane(largest);
}
