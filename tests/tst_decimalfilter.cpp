// The key filter of the numeric entry boxes, typed into a real box.
#include "core/keychars.h"
#include "support/labtest.h"
#include "toolkit/decimalkeyfilter.h"

#include <QLineEdit>
#include <QtTest>

class TestDecimalFilter : public QObject
{
    Q_OBJECT
private slots:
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
        labtest::Type(&box, QString(kBackspaceChar));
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
