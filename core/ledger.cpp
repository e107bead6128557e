// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger.h"

#include "core/decimalrule.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

ResultsLedger resultsLedger;

void ResultsLedger::append(const QString &line)
{
    // Every appended text stays exactly one line, whatever it holds.
    QString one = line;
    one.replace(QLatin1Char('\r'), QLatin1Char(' '));
    one.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines_.append(one);
}

void ResultsLedger::appendGroup(const QString &name, const QString &value, const QString &error, const QString &answer)
{
    append(name);
    append(value);
    append(error);
    append(answer);
}

QString FormatLedgerValue(double value)
{
    return FormatLedgerValue(value, DecimalSeparator());
}

namespace {

// Decimal digits of |value| cleaned to 12 significant digits: digits d1 d2 ... and the exponent e such
// that the value is 0.d1d2... x 10^e.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

Decimal Clean(double magnitude)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.11e", magnitude); // d.ddddddddddde±xx: 12 significant digits
    Decimal d;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    d.exponent = std::atoi(p + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to `keep` significant digits, halves away from zero (the digits are of the magnitude).
void RoundTo(Decimal &d, int keep)
{
    if (keep < 0) {
        // assign(1, c), not = "0": GCC 12 warns wrongly (-Wrestrict) about assigning a literal at -O2.
        d.digits.assign(1, '0');
        return;
    }
    if (int(d.digits.size()) <= keep)
        return;
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    if (d.digits.empty())
        d.digits.assign(1, '0');
}

} // namespace

QString FormatLedgerValue(double value, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const bool negative = value < 0;
    Decimal d;
    if (value != 0) {
        d = Clean(std::fabs(value));
        // Four significant digits, and no more than three decimals.
        const int keep = std::min(4, d.exponent + 3);
        if (keep <= 0) {
            // Below the third decimal: rounds to 0 or, from half a thousandth on, to 0,001.
            const bool half = keep == 0 && d.digits[0] >= '5';
            d.digits.assign(1, half ? '1' : '0');
            d.exponent = half ? -2 : 1;
        } else {
            RoundTo(d, keep);
        }
    } else {
        d.digits.assign(1, '0');
        d.exponent = 1;
    }
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;

    if (!zero && d.exponent > 4) {
        // More than four digits before the separator: exponent notation, four significant digits.
        std::string m = d.digits;
        m.resize(4, '0');
        QString s = negative ? QStringLiteral("-") : QString();
        s += QChar(m[0]);
        s += separator;
        s += QString::fromLatin1(m.c_str() + 1);
        s += QStringLiteral("E+%1").arg(d.exponent - 1, 3, 10, QLatin1Char('0'));
        return s;
    }

    // Lay the digits out around the separator: d.exponent digits before it.
    std::string intPart, fracPart;
    for (int pos = 0; pos < std::max(d.exponent, 1); ++pos) {
        const int idx = pos - (std::max(d.exponent, 1) - d.exponent);
        intPart.push_back(idx >= 0 && idx < int(d.digits.size()) ? d.digits[size_t(idx)] : '0');
    }
    for (int k = 0; k < 3; ++k) {
        const int idx = d.exponent + k;
        fracPart.push_back(idx >= 0 && idx < int(d.digits.size()) ? d.digits[size_t(idx)] : '0');
    }
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);

    QString s = (negative && !zero) ? QStringLiteral("-") : QString();
    s += QString::fromLatin1(intPart.c_str());
    s += separator;
    s += QString::fromLatin1(fracPart.c_str());
    return s;
}
