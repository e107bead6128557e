// SPDX-License-Identifier: GPL-3.0-or-later
// The results ledger and its number format.
#include "core/ledger.h"

#include <QtTest>

// Turns numbers into ledger text and reads ledger lines back by index, comparing both with fixed
// strings. QtTest runs format() once for each row that format_data() adds, and each row is tried
// with a comma and with a point. The storage tests build their own local ledger, so they share
// nothing; only the default locale is process-wide, and the slot that changes it ends on the comma
// locale.
class TestLedger : public QObject
{
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("point");
        QTest::newRow("height 196 mm") << 0.196 << "0,196"
                                       << "0.196";
        QTest::newRow("fall time") << 0.2 << "0,200"
                                   << "0.200";
        QTest::newRow("zero") << 0.0 << "0,000"
                              << "0.000";
        // Four significant digits are kept first and the result is then padded to three decimals:
        // 14.6346 becomes 14.63 and prints as 14,630, not 14,635.
        QTest::newRow("four significant from 10 on") << 14.6346 << "14,630"
                                                     << "14.630";
        QTest::newRow("highest chute") << 0.21806 << "0,218"
                                       << "0.218";
        QTest::newRow("its error") << 0.021806 << "0,022"
                                   << "0.022";
        QTest::newRow("x at 0,1 s for 1,025 m/s") << 0.1025 << "0,103"
                                                  << "0.103";
        // The quotient and the product below may sit a hair off the exact half in binary, yet the
        // expected text is that of the decimal value: 0.0205 gives 0,021 and 0.1025 gives 0,103.
        QTest::newRow("0.205 / 10 is written as a person would") << 0.205 / 10 << "0,021"
                                                                 << "0.021";
        QTest::newRow("speed 1,025 times 0,1") << 1.025 * 0.1 << "0,103"
                                               << "0.103";
        QTest::newRow("half away from zero") << 0.0005 << "0,001"
                                             << "0.001";
        QTest::newRow("below half a thousandth") << 0.0004 << "0,000"
                                                 << "0.000";
        QTest::newRow("negative") << -0.196 << "-0,196"
                                  << "-0.196";
        QTest::newRow("negative half away from zero") << -0.1025 << "-0,103"
                                                      << "-0.103";
        // A negative value that rounds to zero loses its minus sign, so no "-0,000" can appear.
        QTest::newRow("negative rounding to zero") << -0.0001 << "0,000"
                                                   << "0.000";
        QTest::newRow("carry into a new digit") << 9.9996 << "10,000"
                                                << "10.000";
        QTest::newRow("hundreds") << 123.456 << "123,500"
                                  << "123.500";
        QTest::newRow("thousands, no group separator") << 1234.5 << "1235,000"
                                                       << "1235.000";
        // 123456 has six integer digits, more than the four kept, so the text turns to an exponent
        // of three digits; 1234.5 above still fits and rounds to 1235.
        QTest::newRow("past four integer digits") << 123456.0 << "1,235E+005"
                                                  << "1.235E+005";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, comma);
        QFETCH(QString, point);
        QCOMPARE(FormatLedgerValue(value, QLatin1Char(',')), comma);
        QCOMPARE(FormatLedgerValue(value, QLatin1Char('.')), point);
    }

    void formatUsesTheLocaleSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Without a separator argument the function takes the one of the default locale at the
        // time of the call.
        QCOMPARE(FormatLedgerValue(0.196), QStringLiteral("0,196"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatLedgerValue(0.196), QStringLiteral("0.196"));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void appendReadAndClear()
    {
        ResultsLedger ledger;
        QCOMPARE(ledger.count(), 0);
        QCOMPARE(ledger.line(0), QString());
        ledger.appendGroup(QStringLiteral(u"высота падения шарика,м"), QStringLiteral("0,196"), QStringLiteral("0,001"),
                           QString());
        ledger.appendGroup(QStringLiteral(u"время падения шарика,с"), QStringLiteral("0,200"), QStringLiteral("0,020"),
                           QStringLiteral("0,2"));
        QCOMPARE(ledger.count(), 8);
        QCOMPARE(ledger.line(3), QString());
        QCOMPARE(ledger.line(4), QStringLiteral(u"время падения шарика,с"));
        QCOMPARE(ledger.line(7), QStringLiteral("0,2"));
        QCOMPARE(ledger.line(8), QString()); // past the end reads empty
        QCOMPARE(ledger.line(-1), QString());
        ledger.clear();
        QCOMPARE(ledger.count(), 0);
        QCOMPARE(ledger.line(0), QString());
    }

    void answerStaysOneLine()
    {
        ResultsLedger ledger;
        const QString longAnswer(500, QLatin1Char('7'));
        ledger.appendGroup(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), longAnswer);
        ledger.appendGroup(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("x\ny"));
        ledger.appendGroup(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("2"), QString());
        QCOMPARE(ledger.count(), 12);
        QCOMPARE(ledger.line(3), longAnswer);
        QCOMPARE(ledger.line(7), QStringLiteral("x y"));
        QCOMPARE(ledger.line(8), QStringLiteral("c"));
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
