// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's register machine: the display text and the registers behind it, and the rules of
// every key. No widgets here; the window wires the keys to it and shows what it reports.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Numbers are held as signed 64-bit counts of ten-thousandths.
inline constexpr qint64 kCalcScale = 10000;
// The display box takes at most this many characters; only the division message may exceed it.
inline constexpr int kCalcDisplayLimit = 18;
inline constexpr int kCalcRaisedLimit = 22;

// The codes of CalcOperate and calcPendingOp: 0 for "=", 1 to 4 for + − × :, and None while a number
// typed after "=" begins a new calculation.
enum class CalcOperation : int { None = -1, Equals = 0, Plus = 1, Minus = 2, Times = 3, Divide = 4 };

QString CalcDivisionMessage(); // "Делить на нуль нельзя"
QString CalcRangeMessage();    // "Превышен диапазон набора цифр"
QString CalcSeparator();       // the system's decimal separator

// Reading a display text as a number: ten-thousandths, halves to the even neighbour. Empty if the text
// is not a number or its value does not fit in 64 bits.
std::optional<qint64> CalcParse(const QString &text, const QString &separator = CalcSeparator());
// The general format of a register value: at most 15 significant digits, no trailing zeros or separator.
QString CalcFormat(qint64 value, const QString &separator = CalcSeparator());

class CalcRegisters
{
public:
    // What the machine cannot show in its display. The window turns these into the system beep, the
    // standard error box and the default error report; tests count them.
    struct Hooks
    {
        std::function<void()> beep;                      // an operation key that makes no sense now
        std::function<void(const QString &)> rangeError; // "Превышен диапазон набора цифр", state unchanged
        std::function<void(const QString &)> failure; // √ or 1/x could not be computed
    };

    CalcRegisters() = default;
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The display text. The window hands over the box's text (the keyboard may have edited it) before
    // each key and shows this text after it.
    const QString &display() const { return display_; }
    void setDisplay(const QString &text) { display_ = text; }

    // The keys.
    void CalcAddDigit(const QString &digit);
    void AddSeparator();
    void Backspace();
    void Clear();
    void SquareRoot();
    void Reciprocal();
    void CalcOperate(CalcOperation code);
    // The pupil has edited the display on the keyboard: what it shows is the number being entered, as
    // if typed with the digit keys, so the next operation key reads it; after "=" it begins a new
    // calculation, as a digit key does.
    void KeyboardEdited(const QString &text);

    // The registers, for the window and for tests.
    bool calcTyping() const { return calcTyping_; }
    qint64 calcAcc() const { return calcAcc_; }
    bool operandHeld() const { return operandHeld_; }
    qint64 calcArg() const { return calcArg_; }
    qint64 calcResult() const { return calcResult_; }
    CalcOperation calcPendingOp() const { return calcPendingOp_; }

    // Back to the state at program start.
    void Reset();

private:
    void clearRegisters();
    void put(const QString &text); // into the display, cut to its limit
    void showValue(qint64 value) { put(CalcFormat(value)); }
    void showDivisionMessage();
    void beep();
    void rangeError();
    void failure(const QString &text);
    // The display value for √ and 1/x, or a reported failure.
    std::optional<qint64> operandForFunction();

    QString display_ = QStringLiteral("0");
    bool calcTyping_ = false;
    qint64 calcAcc_ = 0;
    // A held left operand or running result; with it an operand of exactly 0 is carried on like any other.
    bool operandHeld_ = false;
    qint64 calcArg_ = 0;
    qint64 calcResult_ = 0;
    CalcOperation calcPendingOp_ = CalcOperation::Equals;
    Hooks hooks_;
};
