// The key rule of the numeric entry boxes.
#include "app/decimalfilter.h"
#include "support/labtest.h"

#include <QLineEdit>
#include <QtTest>

class TestDecimalFilter : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("result");
        const QChar drop;
        QTest::newRow("digit") << "12" << QChar('7') << QChar(',') << QChar('7');
        QTest::newRow("backspace") << "12" << QChar(8) << QChar(',') << QChar(8);
        QTest::newRow("full stop becomes comma") << "0" << QChar('.') << QChar(',') << QChar(',');
        QTest::newRow("comma becomes full stop") << "0" << QChar(',') << QChar('.') << QChar('.');
        QTest::newRow("separator first in an empty box") << "" << QChar('.') << QChar(',') << QChar(',');
        QTest::newRow("second separator refused") << "0,5" << QChar('.') << QChar(',') << drop;
        QTest::newRow("second comma refused") << "0,5" << QChar(',') << QChar(',') << drop;
        QTest::newRow("other separator in text does not count") << "0.5" << QChar(',') << QChar(',') << QChar(',');
        QTest::newRow("minus") << "" << QChar('-') << QChar(',') << drop;
        QTest::newRow("letter") << "1" << QChar('a') << QChar(',') << drop;
        QTest::newRow("cyrillic letter") << "1" << QChar(u'б') << QChar(',') << drop;
        QTest::newRow("space") << "1" << QChar(' ') << QChar(',') << drop;
        QTest::newRow("enter") << "1" << QChar(13) << QChar(',') << drop;
        QTest::newRow("escape") << "1" << QChar(27) << QChar(',') << drop;
        QTest::newRow("ctrl+c") << "1" << QChar(3) << QChar(',') << drop;
        QTest::newRow("ctrl+v") << "1" << QChar(22) << QChar(',') << drop;
        QTest::newRow("ctrl+x") << "1" << QChar(24) << QChar(',') << drop;
    }
    void rule()
    {
        QFETCH(QString, text);
        QFETCH(QChar, typed);
        QFETCH(QChar, separator);
        QFETCH(QChar, result);
        QCOMPARE(DecimalKeyFilter(text, typed, separator), result);
    }

    void typingIntoABox()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QLineEdit box;
        DecimalKeyFilterAttachment::AttachTo(&box);
        box.show();
        labtest::Type(&box, QStringLiteral("0.2"));
        QCOMPARE(box.text(), QStringLiteral("0,2"));
        labtest::Type(&box, QStringLiteral(",5.x-"));
        QCOMPARE(box.text(), QStringLiteral("0,25"));
        labtest::Type(&box, QStringLiteral(u"мм"));
        QCOMPARE(box.text(), QStringLiteral("0,25"));
        labtest::Type(&box, QString(QChar(8)));
        QCOMPARE(box.text(), QStringLiteral("0,2"));
        // Unlimited digits.
        labtest::Type(&box, QStringLiteral("12345678901234567890"));
        QCOMPARE(box.text(), QStringLiteral("0,212345678901234567890"));
    }

    void secondSeparatorRefusedEvenWhenSelected()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QLineEdit box;
        DecimalKeyFilterAttachment::AttachTo(&box);
        box.setText(QStringLiteral("1,5"));
        box.setSelection(1, 1); // the comma is selected; typing would replace it
        labtest::Type(&box, QStringLiteral("."));
        QCOMPARE(box.text(), QStringLiteral("1,5"));
    }

    void shortcutsDoNothing()
    {
        QLineEdit box;
        DecimalKeyFilterAttachment::AttachTo(&box);
        box.setText(QStringLiteral("12"));
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("12"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("12"));
        // Keys that type nothing still edit.
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestDecimalFilter)
#include "tst_decimalfilter.moc"
