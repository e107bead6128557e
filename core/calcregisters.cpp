#include "core/calcregisters.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr __int128 kInt64Min = std::numeric_limits<qint64>::min();
constexpr __int128 kInt64Max = std::numeric_limits<qint64>::max();

bool FitsInt64(__int128 v)
{
    return v >= kInt64Min && v <= kInt64Max;
}

// Integer square root, rounded to the nearest integer (a square root never lies exactly halfway).
__int128 RoundedSqrt(__int128 n)
{
    __int128 r = static_cast<__int128>(std::sqrt(static_cast<long double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    // n lies between r² and (r + 1)²; the halfway point is r² + r + 1/4.
    return n > r * r + r ? r + 1 : r;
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

// Nearest integer of num / den, halves to the even neighbour (den != 0).
static __int128 CalcDivRound(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den; // same sign as num
    if (r < 0) {            // floor division
        q -= 1;
        r += den;
    }
    // 0 <= r < den: round up past the half, and at the half towards the even neighbour.
    const __int128 twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0))
        q += 1;
    return q;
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
    __int128 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        ++digits;
        ++i;
        if (whole > kInt64Max)
            return std::nullopt;
    }
    __int128 fraction = 0; // the first four fraction digits, in ten-thousandths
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
    __int128 v = whole * kCalcScale + fraction;
    // The digits past the fourth decide the rounding: above a half up, at exactly a half to even.
    if (fifth > 5 || (fifth == 5 && restAboveZero) || (fifth == 5 && !restAboveZero && (v & 1) != 0))
        v += 1;
    if (negative)
        v = -v;
    if (!FitsInt64(v))
        return std::nullopt;
    return static_cast<qint64>(v);
}

QString CalcFormat(qint64 value, const QString &separator)
{
    // Exact decimal digits of |value| / 10 000, rounded to 15 significant digits (halves away from zero,
    // as a decimal display rounds). The values never reach 10^15, so no exponent is needed.
    const bool negative = value < 0;
    unsigned __int128 mag = negative ? static_cast<unsigned __int128>(-static_cast<__int128>(value))
                                     : static_cast<unsigned __int128>(value);
    int scale = 4; // decimals held in mag
    auto digitCount = [](unsigned __int128 v) {
        int c = 1;
        while (v >= 10) {
            v /= 10;
            ++c;
        }
        return c;
    };
    if (const int drop = std::min(digitCount(mag) - 15, scale); drop > 0) {
        unsigned __int128 divisor = 1;
        for (int k = 0; k < drop; ++k)
            divisor *= 10;
        const unsigned __int128 rest = mag % divisor;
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
        unsigned __int128 v = mag;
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
    calcPendingOp_ = calcOpEquals;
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

void CalcRegisters::CalcAddDigit(const QString &digit)
{
    if (digit.size() != 1 || !digit[0].isDigit() || digit[0].unicode() >= 128)
        return;
    if (!calcTyping_) {
        calcTyping_ = true;
        put(QStringLiteral("0"));
    }
    if (calcPendingOp_ == calcOpEquals) {
        // A digit after "=" begins a new calculation.
        calcTyping_ = true;
        put(QStringLiteral("0"));
        calcAcc_ = 0;
        operandHeld_ = false;
        calcPendingOp_ = calcOpNone;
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
    showValue(static_cast<qint64>(RoundedSqrt(static_cast<__int128>(*v) * kCalcScale)));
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
    showValue(static_cast<qint64>(CalcDivRound(static_cast<__int128>(kCalcScale) * kCalcScale, *v)));
}

void CalcRegisters::CalcOperate(int code)
{
    if (!calcTyping_) {
        if (calcPendingOp_ == calcOpEquals && code != calcOpEquals) {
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

    const __int128 acc = calcAcc_;
    const __int128 arg = *v;
    __int128 result = arg;
    switch (calcPendingOp_) {
    case calcOpPlus:
        result = acc + arg;
        break;
    case calcOpMinus:
        result = acc - arg;
        break;
    case calcOpTimes:
        result = CalcDivRound(acc * arg, kCalcScale);
        break;
    case calcOpDivide:
        if (arg == 0) {
            put(QString());
            clearRegisters();
            showDivisionMessage();
            return; // the division stays pending
        }
        result = CalcDivRound(acc * kCalcScale, arg);
        break;
    default:
        break; // an operand is held only together with a pending operation
    }
    if (!FitsInt64(result)) {
        rangeError();
        return;
    }
    calcArg_ = *v;
    calcResult_ = static_cast<qint64>(result);
    showValue(calcResult_);
    calcAcc_ = calcResult_;
    operandHeld_ = true;
    calcArg_ = 0;
    calcResult_ = 0;
    calcTyping_ = false;
    calcPendingOp_ = code;
}
