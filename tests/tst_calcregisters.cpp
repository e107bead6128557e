// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's register machine, key by key, without its window.
#include "core/calcregisters.h"

#include <QLocale>
#include <QStringList>
#include <QtTest>
#include <limits>
#include <tuple>

namespace {

// The counters start at zero, so a fresh Outcome expects silence; texts collects the messages of
// both error hooks in the order they arrive.
struct Outcome
{
    int beeps = 0;
    int rangeErrors = 0;
    int failures = 0;
    QStringList texts;
};

// Presses keys written with their symbols, separated by blanks: runs of digits and commas are keyed one
// by one; "[text]" puts text into the display as the keyboard would.
void Press(CalcRegisters &regs, const QString &keys)
{
    // Since blanks split the keys, text in brackets cannot itself contain a blank; doubled blanks
    // are harmless because empty parts are skipped.
    for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // For "[]" the length passed to mid() is 0, so the display is set to an empty text, a
        // state the digit keys of these rows do not produce.
        if (token.startsWith(QLatin1Char('[')) && token.endsWith(QLatin1Char(']')))
            regs.setDisplay(token.mid(1, token.size() - 2));
        else if (token == QLatin1String("+"))
            regs.CalcOperate(CalcOperation::Plus);
        else if (token == QStringLiteral(u"−"))
            regs.CalcOperate(CalcOperation::Minus);
        else if (token == QStringLiteral(u"×"))
            regs.CalcOperate(CalcOperation::Times);
        else if (token == QLatin1String(":"))
            regs.CalcOperate(CalcOperation::Divide);
        else if (token == QLatin1String("="))
            regs.CalcOperate(CalcOperation::Equals);
        else if (token == QLatin1String("Bk"))
            regs.Backspace();
        else if (token == QLatin1String("CE"))
            regs.Clear();
        else if (token == QStringLiteral(u"√"))
            regs.SquareRoot();
        else if (token == QLatin1String("1/x"))
            regs.Reciprocal();
        else
            for (const QChar c : token) {
                // A token such as "12,5" becomes digit, digit, separator, digit. QFAIL records the
                // failure but returns from Press only, so the calling test still runs on to its
                // own checks.
                if (c == QLatin1Char(','))
                    regs.AddSeparator();
                else if (c.isDigit())
                    regs.CalcAddDigit(QString(c));
                else
                    QFAIL(qPrintable(QStringLiteral("unknown key in ") + token));
            }
    }
}

// Has to run before the keys are pressed, because events before setHooks are not counted. The
// hooks hold a reference to out, so out must exist for as long as they may fire.
void Watch(CalcRegisters &regs, Outcome &out)
{
    CalcRegisters::Hooks hooks;
    hooks.beep = [&out] { ++out.beeps; };
    hooks.rangeError = [&out](const QString &t) {
        ++out.rangeErrors;
        out.texts << t;
    };
    hooks.failure = [&out](const QString &t) {
        ++out.failures;
        out.texts << t;
    };
    regs.setHooks(hooks);
}

// Division by zero shows up as display text and not through a hook: the rows that divide by zero
// compare this with the display and expect no error for that key.
const QString kDivMessage = QStringLiteral(u"Делить на нуль нельзя");
// Unlike the division message, this one is expected as the argument of the rangeError hook, while
// the display keeps what it had.
const QString kRangeMessage = QStringLiteral(u"Превышен диапазон набора цифр");

} // namespace

// QtTest runs the private slots as tests and calls each slot once per row of the slot with the
// same name plus _data. No registers are shared between tests or rows, so rows can be added or
// moved freely.
class TestCalcRegisters : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots and skips them if it fails. All expected texts use a
    // decimal comma, so under another default locale the tables would be meaningless.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(CalcSeparator(), QStringLiteral(","));
    }

    void keySequences_data()
    {
        // Names and types of the columns must match the QFETCH lines in keySequences(), and the
        // values in row() must follow the same order.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("rangeErrors");
        QTest::addColumn<int>("failures");

        // The counts are totals for the whole key sequence. Leaving them out does not mean
        // "unchecked": it demands exactly zero beeps and errors.
        auto row = [](const char *name, const QString &keys, const QString &display, int beeps = 0, int ranges = 0,
                      int failures = 0) { QTest::newRow(name) << keys << display << beeps << ranges << failures; };
        row("sum", QStringLiteral("7 + 8 ="), QStringLiteral("15"));
        row("second = beeps", QStringLiteral("7 + 8 = ="), QStringLiteral("15"), 1);
        // The second + first finishes 2 + 3 and shows 5, then waits for the next operand.
        row("chained, waiting", QStringLiteral("2 + 3 +"), QStringLiteral("5"));
        row("chained, finished", QStringLiteral("2 + 3 + 4 ="), QStringLiteral("9"));
        row("quotient", QStringLiteral("1 : 3 ="), QStringLiteral("0,3333"));
        row("product", QStringLiteral(u"2 × 3 ="), QStringLiteral("6"));
        row("fractions", QStringLiteral(u"1,5 × 1,5 ="), QStringLiteral("2,25"));
        // Tells the two possible rules apart: keeping + gives 7 + 2 = 9, whereas replacing it by −
        // would give 5.
        row("operation after operation beeps, first stays", QStringLiteral(u"7 + − 2 ="), QStringLiteral("9"), 1);
        row("division by zero", QStringLiteral("5 : 0 ="), kDivMessage);
        row("digit after the message", QStringLiteral("5 : 0 = 7"), QStringLiteral("7"));
        row("operation on the message beeps", QStringLiteral("5 : 0 = +"), kDivMessage, 1);
        row("continue from the result", QStringLiteral(u"12 + 3 = × 2 ="), QStringLiteral("30"));
        row("new number after the result", QStringLiteral("12 + 3 = 4"), QStringLiteral("4"));
        row("new calculation after the result", QStringLiteral("12 + 3 = 4 + 1 ="), QStringLiteral("5"));
        row("root", QStringLiteral(u"9 √"), QStringLiteral("3"));
        row("root of two", QStringLiteral(u"2 √"), QStringLiteral("1,4142"));
        row("reciprocal", QStringLiteral("3 1/x"), QStringLiteral("0,3333"));
        row("reciprocal of zero", QStringLiteral("0 1/x"), kDivMessage);
        // The root shows 3 but does not count as an entered number, so + beeps and is dropped; the
        // 2 then stands alone. Were the root an operand, the result would be 5.
        row("root is no operand", QStringLiteral(u"9 √ + 2 ="), QStringLiteral("2"), 1);
        row("zero then separator", QStringLiteral("0 , 5"), QStringLiteral("0,5"));
        // The separator only takes effect after a typed digit: here the display ends as 5, while
        // the row above, with a typed 0, gives 0,5.
        row("separator first is lost", QStringLiteral(", 5"), QStringLiteral("5"));
        row("second separator", QStringLiteral("12,5 ,"), QStringLiteral("12,5"));
        row("backspace to zero", QStringLiteral("7 Bk"), QStringLiteral("0"));
        row("backspace on zero", QStringLiteral("Bk"), QStringLiteral("0"));
        row("backspace", QStringLiteral("125 Bk"), QStringLiteral("12"));
        // Entry stops at eighteen digits, and the surplus digit is dropped without a beep.
        row("nineteenth digit", QStringLiteral("123456789012345678 9"), QStringLiteral("123456789012345678"));
        // Typing allows more than the registers can hold. Values are kept in ten-thousandths, so
        // this number would need about 1,2 × 10^19, above the 64-bit limit of about 9,2 × 10^18;
        // the error comes only when an operation key reads the display.
        row("sixteen integer digits", QStringLiteral("1234567890123456 +"), QStringLiteral("1234567890123456"), 0, 1);
        row("range error keeps typing", QStringLiteral("1234567890123456 + Bk Bk ="), QStringLiteral("12345678901234"),
            0, 1);
        // An empty display cannot be read as a number, and the operation key reports that with the
        // same range message as a number that is too large.
        row("emptied display", QStringLiteral("7 [] +"), QString(), 0, 1);
        row("root of a negative", QStringLiteral(u"1 − 5 = √"), QStringLiteral("-4"), 0, 0, 1);
        row("usable after the root", QStringLiteral(u"1 − 5 = √ 2 + 3 ="), QStringLiteral("5"), 0, 0, 1);
        row("root of the message", QStringLiteral(u"0 1/x √"), kDivMessage, 0, 0, 1);
        row("reciprocal of the message", QStringLiteral("5 : 0 = 1/x"), kDivMessage, 0, 0, 1);
        // The same unreadable number that gives a range error on an operation key gives a failure
        // on the root key.
        row("root out of range", QStringLiteral(u"[1234567890123456] √"), QStringLiteral("1234567890123456"), 0, 0, 1);
        row("reciprocal of a negative", QStringLiteral(u"1 − 5 = 1/x"), QStringLiteral("-0,25"));
        // CE resets the display to 0 but leaves the + pending, so the next + finds no operand and
        // beeps.
        row("pending after clear beeps", QStringLiteral("7 + CE +"), QStringLiteral("0"), 1);
        row("= at the start beeps", QStringLiteral("="), QStringLiteral("0"), 1);
        row("operation first", QStringLiteral("+ 5 ="), QStringLiteral("5"));
        // A left operand or result of 0 is carried on like any other.
        row("zero result multiplied", QStringLiteral(u"5 − 5 = × 3 ="), QStringLiteral("0"));
        row("zero result plus", QStringLiteral(u"5 − 5 = + 3 ="), QStringLiteral("3"));
        row("zero left operand", QStringLiteral(u"0 − 3 ="), QStringLiteral("-3"));
        row("zero running result", QStringLiteral(u"5 − 5 − 3 ="), QStringLiteral("-3"));
        // Rounding to ten-thousandths, halves to even.
        row("product half down to even", QStringLiteral(u"0,0001 × 0,5 ="), QStringLiteral("0"));
        // The exact product is 0,00015, halfway between 0,0001 and 0,0002, and the even last digit
        // wins. The row before has 0,00005, which goes to 0 by the same rule.
        row("product half up to even", QStringLiteral(u"0,0003 × 0,5 ="), QStringLiteral("0,0002"));
        row("quotient half down to even", QStringLiteral("0,0001 : 2 ="), QStringLiteral("0"));
        row("quotient half up to even", QStringLiteral("0,0003 : 2 ="), QStringLiteral("0,0002"));
        // In ten-thousandths this is -3 / 2 = -1,5, which goes to the even -2; plain integer
        // division would cut it to -1.
        row("negative quotient half", QStringLiteral(u"0 − 0,0003 = : 2 ="), QStringLiteral("-0,0002"));
        row("reciprocal rounded", QStringLiteral("7 1/x"), QStringLiteral("0,1429"));
        row("typed half down to even", QStringLiteral("0,00005 + 0 ="), QStringLiteral("0"));
        row("typed half up to even", QStringLiteral("0,00015 + 0 ="), QStringLiteral("0,0002"));
        row("typed above half", QStringLiteral("0,000051 + 0 ="), QStringLiteral("0,0001"));
        // The 64-bit range and the display format.
        row("sum out of range", QStringLiteral("900000000000000 + 900000000000000 ="),
            QStringLiteral("900000000000000"), 0, 1);
        // On a range error the display keeps the second operand, not the first operand or a
        // partial result.
        row("product out of range", QStringLiteral(u"999999999 × 999999999 ="), QStringLiteral("999999999"), 0, 1);
        // In ten-thousandths this is 9223372036854770000, just under the 64-bit maximum of
        // 9223372036854775807; one more, as in the next row, passes it.
        row("largest number", QStringLiteral("922337203685477 + 0 ="), QStringLiteral("922337203685477"));
        row("past the largest number", QStringLiteral("922337203685478 +"), QStringLiteral("922337203685478"), 0, 1);
        row("fifteen significant digits", QStringLiteral("123456789012,3456 + 0 ="),
            QStringLiteral("123456789012,346"));
        row("trailing zeros dropped", QStringLiteral("2,5000 + 0,5 ="), QStringLiteral("3"));
        row("big quotient", QStringLiteral("1 : 0,0003 ="), QStringLiteral("3333,3333"));
        // Products and quotients whose exact intermediate needs more than 64 bits.
        row("product past 64 bits inside", QStringLiteral(u"30000000 × 30000000 ="), QStringLiteral("900000000000000"));
        // Each factor is 3 × 10^11 in ten-thousandths, so the raw product is 9 × 10^22; only after
        // dividing by 10000 does it fit again, at 9 × 10^18. The range must therefore be judged on
        // the final value, not the intermediate one.
        row("negative product past 64 bits", QStringLiteral(u"0 − 30000000 = × 30000000 ="),
            QStringLiteral("-900000000000000"));
        row("negative product out of range", QStringLiteral(u"0 − 999999999 = × 999999999 ="),
            QStringLiteral("999999999"), 0, 1);
        row("quotient past 64 bits inside", QStringLiteral("900000000000000 : 3 ="), QStringLiteral("300000000000000"));
        // The quotient is -1800000000000000, beyond the lower limit, so the divisor 0,5 stays in
        // the display.
        row("negative quotient of a large number", QStringLiteral(u"0 − 900000000000000 = : 0,5 ="),
            QStringLiteral("0,5"), 0, 1);
        row("difference out of range", QStringLiteral(u"0 − 900000000000000 = − 900000000000000 ="),
            QStringLiteral("900000000000000"), 0, 1);
        row("root of a large number", QStringLiteral(u"[900000000000000] √"), QStringLiteral("30000000"));
    }

    void keySequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(int, beeps);
        QFETCH(int, rangeErrors);
        QFETCH(int, failures);
        CalcRegisters regs;
        Outcome out;
        Watch(regs, out);
        Press(regs, keys);
        QCOMPARE(regs.display(), display);
        QCOMPARE(out.beeps, beeps);
        QCOMPARE(out.rangeErrors, rangeErrors);
        QCOMPARE(out.failures, failures);
        for (const QString &t : out.texts)
            QVERIFY2(!t.isEmpty(), "every error has a text");
        // The rows that expect a range error expect no failure, so the first text surely came from
        // the rangeError hook. A row mixing both would need a different check.
        if (rangeErrors > 0)
            QCOMPARE(out.texts.first(), kRangeMessage);
    }

    // A failed operation key leaves every register as it was.
    void rangeErrorChangesNothing()
    {
        CalcRegisters regs;
        Outcome out;
        Watch(regs, out);
        Press(regs, QStringLiteral("900000000000000 + 900000000000000"));
        // Taken after both operands are typed and before =, so it includes a pending + and a
        // number still in entry. The sum, 1800000000000000, is over the limit although each
        // operand fits.
        const auto before = std::make_tuple(regs.display(), regs.calcTyping(), regs.calcAcc(), regs.operandHeld(),
                                            regs.calcPendingOp(), regs.calcArg(), regs.calcResult());
        regs.CalcOperate(CalcOperation::Equals);
        // Without this check, an = that did nothing at all would also pass the comparison below.
        QCOMPARE(out.rangeErrors, 1);
        const auto after = std::make_tuple(regs.display(), regs.calcTyping(), regs.calcAcc(), regs.operandHeld(),
                                           regs.calcPendingOp(), regs.calcArg(), regs.calcResult());
        QVERIFY(before == after);
    }

    // Checks the registers behind the message. With no operand held, a following operation key
    // beeps, and with typing off, the next digit starts a new number; the Divide stays pending. No
    // hooks are set here, so the registers must also work without them.
    void divisionByZeroState()
    {
        CalcRegisters regs;
        Press(regs, QStringLiteral("5 : 0 ="));
        QCOMPARE(regs.calcPendingOp(), CalcOperation::Divide);
        QVERIFY(!regs.calcTyping());
        QVERIFY(!regs.operandHeld());
        QCOMPARE(regs.calcAcc(), 0);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // The expected value is in ten-thousandths: 12 is 120000 and -1,5 is -15000. Rows with ok
        // false carry a 0 that is never compared.
        QTest::addColumn<qint64>("value");
        QTest::newRow("integer") << QStringLiteral("12") << true << qint64(120000);
        QTest::newRow("negative") << QStringLiteral("-1,5") << true << qint64(-15000);
        QTest::newRow("trailing separator") << QStringLiteral("5,") << true << qint64(50000);
        QTest::newRow("leading separator") << QStringLiteral(",5") << true << qint64(5000);
        // This is -2,5 ten-thousandths, a tie that goes to the even -2.
        QTest::newRow("negative half to even") << QStringLiteral("-0,00025") << true << qint64(-2);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("lone minus") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("lone separator") << QStringLiteral(",") << false << qint64(0);
        QTest::newRow("two separators") << QStringLiteral("1,2,3") << false << qint64(0);
        QTest::newRow("full stop") << QStringLiteral("1.5") << false << qint64(0);
        QTest::newRow("message") << kDivMessage << false << qint64(0);
        QTest::newRow("too large") << QStringLiteral("922337203685478") << false << qint64(0);
        QTest::newRow("largest") << QStringLiteral("922337203685477,5807") << true
                                 << std::numeric_limits<qint64>::max();
        // The negative range reaches one step further than the positive one, so a parser that
        // builds the magnitude first and negates it afterwards must allow for 5808 at the end.
        QTest::newRow("smallest") << QStringLiteral("-922337203685477,5808") << true
                                  << std::numeric_limits<qint64>::min();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        const std::optional<qint64> v = CalcParse(text);
        QCOMPARE(v.has_value(), ok);
        // QCOMPARE leaves the function on a mismatch, so *v is reached only when a value is
        // present.
        if (ok)
            QCOMPARE(*v, value);
    }

    void format_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("six") << qint64(60000) << QStringLiteral("6");
        QTest::newRow("third") << qint64(3333) << QStringLiteral("0,3333");
        QTest::newRow("negative") << qint64(-15000) << QStringLiteral("-1,5");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
        QTest::newRow("tiny negative") << qint64(-1) << QStringLiteral("-0,0001");
        // The full value is 922337203685477,5807; rounding to fifteen digits carries into the
        // integer part. The text shown is thus larger than the maximum, and CalcParse rejects it,
        // as the "too large" row shows.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QStringLiteral("922337203685478");
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringLiteral("-922337203685478");
        // Rounded once at the fifteenth digit, not digit by digit.
        QTest::newRow("no double rounding") << qint64(1234567890123449) << QStringLiteral("123456789012,345");
        QTest::newRow("half away from zero") << qint64(1234567890123450) << QStringLiteral("123456789012,345");
        // The value is 123456789012,3455, and dropping its sixteenth digit, a 5, raises the last
        // one kept from 5 to 6.
        QTest::newRow("sixteen digits") << qint64(1234567890123455) << QStringLiteral("123456789012,346");
    }

    void format()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(CalcFormat(value), text);
    }
};

// Supplies main() and runs the class. Because a class with Q_OBJECT is defined in this source
// file, the generated moc code has to be included after it.
QTEST_MAIN(TestCalcRegisters)
#include "tst_calcregisters.moc"
