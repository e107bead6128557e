// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calcregisters.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint64 kNegativeLimit = quint64(1) << 63; // the magnitude of the most negative register value

quint64 Magnitude(qint64 v)
{
    return v < 0 ? 0 - quint64(v) : quint64(v);
}

// The register value of a sign and a magnitude, or nothing when it does not fit in 64 bits.
std::optional<qint64> Signed(bool negative, quint64 magnitude)
{
    if (magnitude > (negative ? kNegativeLimit : kNegativeLimit - 1))
        return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude); // modular, as C++20 defines it
}

// A 128-bit magnitude: enough for the product of two register values, in standard C++.
struct Wide
{
    quint64 hi = 0;
    quint64 lo = 0;
};

Wide Multiply(quint64 a, quint64 b)
{
    const quint64 aLo = a & 0xffffffffu, aHi = a >> 32, bLo = b & 0xffffffffu, bHi = b >> 32;
    const quint64 ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const quint64 mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffu)};
}

bool Less(Wide a, Wide b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

Wide Add(Wide a, quint64 b)
{
    Wide r{a.hi, a.lo + b};
    if (r.lo < a.lo)
        ++r.hi;
    return r;
}

// Nearest integer of n / d (d > 0), halves to the even neighbour; nothing when it needs more than 64 bits.
std::optional<quint64> DivideRounded(Wide n, quint64 d)
{
    Wide q;
    quint64 r = 0;
    for (int i = 127; i >= 0; --i) {
        const quint64 bit = i >= 64 ? (n.hi >> (i - 64)) & 1u : (n.lo >> i) & 1u;
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | bit;
        if (carry || r >= d) {
            r -= d;
            (i >= 64 ? q.hi : q.lo) |= quint64(1) << (i % 64);
        }
    }
    // 0 <= r < d: round up past the half, and at the half towards the even neighbour.
    if (r > d - r || (r == d - r && (q.lo & 1u) != 0))
        q = Add(q, 1);
    if (q.hi != 0)
        return std::nullopt;
    return q.lo;
}

// a * b / d, rounded halves to even (d != 0); nothing when the result does not fit in 64 bits.
std::optional<qint64> MulDivRounded(qint64 a, qint64 b, qint64 d)
{
    const bool negative = ((a < 0) != (b < 0)) != (d < 0);
    const std::optional<quint64> m = DivideRounded(Multiply(Magnitude(a), Magnitude(b)), Magnitude(d));
    if (!m)
        return std::nullopt;
    return Signed(negative && *m != 0, *m);
}

// a + b and a - b, or nothing when the result does not fit in 64 bits.
std::optional<qint64> Sum(qint64 a, qint64 b)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b))
        return std::nullopt;
    return a + b;
}

std::optional<qint64> Difference(qint64 a, qint64 b)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    if ((b < 0 && a > kMax + b) || (b > 0 && a < kMin + b))
        return std::nullopt;
    return a - b;
}

// Integer square root of a * b, rounded to the nearest integer (a square root never lies exactly halfway).
quint64 RoundedSqrt(quint64 a, quint64 b)
{
    const Wide n = Multiply(a, b);
    auto r = static_cast<quint64>(std::sqrt(static_cast<long double>(a) * static_cast<long double>(b)));
    while (r > 0 && Less(n, Multiply(r, r)))
        --r;
    while (!Less(n, Multiply(r + 1, r + 1)))
        ++r;
    // n lies between r² and (r + 1)²; the halfway point is r² + r + 1/4.
    return Less(Add(Multiply(r, r), r), n) ? r + 1 : r;
}

QString NotANumberText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral(u"Пустая строка не является числом");
    return QStringLiteral(u"«%1» не является числом").arg(text);
}

} // namespace

QString CalcDivisionMessage()
{
    return QStringLiteral(u"Делить на нуль нельзя");
}

QString CalcRangeMessage()
{
    return QStringLiteral(u"Превышен диапазон набора цифр");
}

QString CalcSeparator()
{
    return QLocale().decimalPoint();
}

std::optional<qint64> CalcParse(const QString &text, const QString &separator)
{
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Integer digits, then fraction digits after one separator. The display holds at most 22
    // characters, but any length is read safely: digits beyond what 64 bits can hold fail early.
    constexpr quint64 kWholeLimit = kNegativeLimit - 1;
    quint64 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        const int d = text[i].unicode() - '0';
        if (whole > (kWholeLimit - quint64(d)) / 10)
            return std::nullopt;
        whole = whole * 10 + quint64(d);
        ++digits;
        ++i;
    }
    quint64 fraction = 0; // the first four fraction digits, in ten-thousandths
    int fractionDigits = 0;
    bool restAboveZero = false; // digits after the fourth
    int fifth = -1;
    if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
        i += int(separator.size());
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            const int d = text[i].unicode() - '0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 4)
                fifth = d;
            else if (d != 0)
                restAboveZero = true;
            ++fractionDigits;
            ++digits;
            ++i;
        }
    }
    if (i != n || digits == 0)
        return std::nullopt;
    for (int k = fractionDigits; k < 4; ++k)
        fraction *= 10;
    if (whole > kNegativeLimit / kCalcScale)
        return std::nullopt;
    quint64 v = whole * kCalcScale + fraction; // below 2^64: whole is at most 2^63 / 10 000 here
    // The digits past the fourth decide the rounding: above a half up, at exactly a half to even.
    if (fifth > 5 || (fifth == 5 && restAboveZero) || (fifth == 5 && !restAboveZero && (v & 1) != 0))
        v += 1;
    return Signed(negative, v);
}

QString CalcFormat(qint64 value, const QString &separator)
{
    // Exact decimal digits of |value| / 10 000, rounded to 15 significant digits (halves away from zero,
    // as a decimal display rounds). The values never reach 10^15, so no exponent is needed.
    const bool negative = value < 0;
    quint64 mag = Magnitude(value);
    int scale = 4; // decimals held in mag
    auto digitCount = [](quint64 v) {
        int c = 1;
        while (v >= 10) {
            v /= 10;
            ++c;
        }
        return c;
    };
    if (const int drop = std::min(digitCount(mag) - 15, scale); drop > 0) {
        quint64 divisor = 1;
        for (int k = 0; k < drop; ++k)
            divisor *= 10;
        const quint64 rest = mag % divisor;
        mag /= divisor;
        scale -= drop;
        if (2 * rest >= divisor)
            mag += 1;
    }
    // Drop trailing zeros of the fraction.
    while (scale > 0 && mag % 10 == 0) {
        mag /= 10;
        --scale;
    }
    QString digits;
    {
        quint64 v = mag;
        do {
            digits.prepend(QChar(u'0' + int(v % 10)));
            v /= 10;
        } while (v != 0);
    }
    if (scale > 0) {
        while (digits.size() <= scale)
            digits.prepend(QLatin1Char('0'));
        digits.insert(digits.size() - scale, separator);
    }
    if (negative && mag != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

// ---------------------------------------------------------------- the keys

void CalcRegisters::Reset()
{
    display_ = QStringLiteral("0");
    clearRegisters();
    calcPendingOp_ = CalcOperation::Equals;
}

void CalcRegisters::clearRegisters()
{
    calcTyping_ = false;
    calcAcc_ = 0;
    operandHeld_ = false;
    calcArg_ = 0;
    calcResult_ = 0;
}

void CalcRegisters::put(const QString &text)
{
    display_ = text.left(kCalcDisplayLimit);
}

void CalcRegisters::showDivisionMessage()
{
    // The message is the one text allowed past the usual limit.
    display_ = CalcDivisionMessage().left(kCalcRaisedLimit);
}

void CalcRegisters::beep()
{
    if (hooks_.beep)
        hooks_.beep();
}

void CalcRegisters::rangeError()
{
    if (hooks_.rangeError)
        hooks_.rangeError(CalcRangeMessage());
}

void CalcRegisters::failure(const QString &text)
{
    if (hooks_.failure)
        hooks_.failure(text);
}

void CalcRegisters::KeyboardEdited(const QString &text)
{
    if (calcPendingOp_ == CalcOperation::Equals) {
        calcAcc_ = 0;
        operandHeld_ = false;
        calcPendingOp_ = CalcOperation::None;
    }
    calcTyping_ = true;
    put(text);
}

void CalcRegisters::CalcAddDigit(const QString &digit)
{
    if (digit.size() != 1 || !digit[0].isDigit() || digit[0].unicode() >= 128)
        return;
    if (!calcTyping_) {
        calcTyping_ = true;
        put(QStringLiteral("0"));
    }
    if (calcPendingOp_ == CalcOperation::Equals) {
        // A digit after "=" begins a new calculation.
        calcTyping_ = true;
        put(QStringLiteral("0"));
        calcAcc_ = 0;
        operandHeld_ = false;
        calcPendingOp_ = CalcOperation::None;
    }
    if (display_ == QLatin1String("0"))
        put(digit);
    else if (display_.size() < kCalcDisplayLimit)
        put(display_ + digit);
}

void CalcRegisters::AddSeparator()
{
    const QString sep = CalcSeparator();
    if (!display_.contains(sep))
        put(display_ + sep);
}

void CalcRegisters::Backspace()
{
    QString text = display_;
    text.chop(1);
    put(text.isEmpty() ? QStringLiteral("0") : text);
}

void CalcRegisters::Clear()
{
    put(QStringLiteral("0"));
    clearRegisters();
}

std::optional<qint64> CalcRegisters::operandForFunction()
{
    const std::optional<qint64> v = CalcParse(display_);
    if (v)
        return v;
    // Tell a number too large for the registers from a text that is no number at all.
    QString digitsOnly = display_;
    digitsOnly.remove(CalcSeparator());
    if (digitsOnly.startsWith(QLatin1Char('-')) || digitsOnly.startsWith(QLatin1Char('+')))
        digitsOnly.remove(0, 1);
    bool allDigits = !digitsOnly.isEmpty() && display_.count(CalcSeparator()) <= 1;
    for (const QChar c : digitsOnly)
        allDigits = allDigits && c.isDigit() && c.unicode() < 128;
    if (allDigits)
        failure(QStringLiteral(u"Число «%1» вне допустимого диапазона").arg(display_));
    else
        failure(NotANumberText(display_));
    return std::nullopt;
}

void CalcRegisters::SquareRoot()
{
    clearRegisters();
    const std::optional<qint64> v = operandForFunction();
    if (!v)
        return;
    if (*v < 0) {
        failure(QStringLiteral(u"Нельзя извлечь квадратный корень из отрицательного числа"));
        return;
    }
    // √(v / 10 000) · 10 000 = √(v · 10 000), exactly rounded.
    showValue(static_cast<qint64>(RoundedSqrt(quint64(*v), quint64(kCalcScale))));
}

void CalcRegisters::Reciprocal()
{
    clearRegisters();
    const std::optional<qint64> v = operandForFunction();
    if (!v)
        return;
    if (*v == 0) {
        showDivisionMessage();
        return;
    }
    // 1/x in ten-thousandths: 10^8 / v.
    showValue(*MulDivRounded(kCalcScale, kCalcScale, *v)); // at most 10^8: always fits
}

void CalcRegisters::CalcOperate(CalcOperation code)
{
    if (!calcTyping_) {
        if (calcPendingOp_ == CalcOperation::Equals && code != CalcOperation::Equals) {
            // Continue from the last result: the next number becomes its right operand.
            calcPendingOp_ = code;
        } else {
            beep();
        }
        return;
    }

    // Every failure below leaves the registers and the display as they were before the key.
    const std::optional<qint64> v = CalcParse(display_);
    if (!v) {
        rangeError();
        return;
    }
    if (!operandHeld_) {
        calcAcc_ = *v;
        operandHeld_ = true;
        calcPendingOp_ = code;
        calcTyping_ = false;
        return;
    }

    const qint64 acc = calcAcc_;
    const qint64 arg = *v;
    std::optional<qint64> result = arg;
    switch (calcPendingOp_) {
    case CalcOperation::Plus: result = Sum(acc, arg); break;
    case CalcOperation::Minus: result = Difference(acc, arg); break;
    case CalcOperation::Times: result = MulDivRounded(acc, arg, kCalcScale); break;
    case CalcOperation::Divide:
        if (arg == 0) {
            put(QString());
            clearRegisters();
            showDivisionMessage();
            return; // the division stays pending
        }
        result = MulDivRounded(acc, kCalcScale, arg);
        break;
    default: break; // an operand is held only together with a pending operation
    }
    if (!result) {
        rangeError();
        return;
    }
    calcArg_ = *v;
    calcResult_ = *result;
    showValue(calcResult_);
    calcAcc_ = calcResult_;
    operandHeld_ = true;
    calcArg_ = 0;
    calcResult_ = 0;
    calcTyping_ = false;
    calcPendingOp_ = code;
}
