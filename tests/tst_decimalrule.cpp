// SPDX-License-Identifier: GPL-3.0-or-later
// The key rule of the numeric entry boxes, character by character.
#include "core/decimalrule.h"
#include "core/keychars.h"

#include <QtTest>

// Calls the rule's two functions directly, with no box or key event: one decides what a typed
// character becomes, the other says which keys bypass that decision. Each test slot runs once for
// every row its _data slot adds and reads the row's columns by name. The rows share no state, so
// their order does not matter.
class TestDecimalRule : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("result");
        // A default QChar is U+0000; rows that expect it say the character is refused.
        const QChar drop;
        QTest::newRow("digit") << "12" << QChar('7') << QChar(',') << QChar('7');
        QTest::newRow("backspace") << "12" << kBackspaceChar << QChar(',') << kBackspaceChar;
        QTest::newRow("full stop becomes comma") << "0" << QChar('.') << QChar(',') << QChar(',');
        QTest::newRow("comma becomes full stop") << "0" << QChar(',') << QChar('.') << QChar('.');
        QTest::newRow("separator first in an empty box") << "" << QChar('.') << QChar(',') << QChar(',');
        QTest::newRow("second separator refused") << "0,5" << QChar('.') << QChar(',') << drop;
        QTest::newRow("second comma refused") << "0,5" << QChar(',') << QChar(',') << drop;
        // Only the separator passed in is looked for, so "0.5" still accepts a comma.
        QTest::newRow("other separator in text does not count") << "0.5" << QChar(',') << QChar(',') << QChar(',');
        QTest::newRow("minus") << "" << QChar('-') << QChar(',') << drop;
        QTest::newRow("letter") << "1" << QChar('a') << QChar(',') << drop;
        QTest::newRow("cyrillic letter") << "1" << QChar(u'б') << QChar(',') << drop;
        QTest::newRow("space") << "1" << QChar(' ') << QChar(',') << drop;
        QTest::newRow("enter") << "1" << kEnterChar << QChar(',') << drop;
        QTest::newRow("escape") << "1" << kEscapeChar << QChar(',') << drop;
        // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22, X is
        // 24.
        QTest::newRow("ctrl+c") << "1" << QChar(3) << QChar(',') << drop;
        QTest::newRow("ctrl+v") << "1" << QChar(22) << QChar(',') << drop;
        QTest::newRow("ctrl+x") << "1" << QChar(24) << QChar(',') << drop;
    }
    void rule()
    {
        // Names and types here must match the columns added in rule_data(), or the fetch fails at
        // run time.
        QFETCH(QString, text);
        QFETCH(QChar, typed);
        QFETCH(QChar, separator);
        QFETCH(QChar, result);
        QCOMPARE(DecimalKeyFilter(text, typed, separator), result);
    }

    // Keys that edit or move are the box's, never the rule's, whatever text they carry; keys that type
    // are the rule's.
    void editingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editing");
        for (const int k :
             {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
              Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::newRow(qPrintable(QString::number(k, 16))) << k << true;
        // The key is judged without its modifiers, so the answer for Insert holds for Shift+Insert
        // too. The "types " prefix tells these rows from the editing ones.
        for (const int k : {Qt::Key_0, Qt::Key_9, Qt::Key_Comma, Qt::Key_Period, Qt::Key_Minus, Qt::Key_A,
                            Qt::Key_Space, Qt::Key_C, Qt::Key_Insert})
            QTest::newRow(qPrintable(QStringLiteral("types ") + QString::number(k, 16))) << k << false;
    }
    void editingKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, editing);
        QCOMPARE(IsEditingKey(key), editing);
    }
};

// The class is declared in a source file, so its moc output is included below, after the full
// declaration.
QTEST_MAIN(TestDecimalRule)
#include "tst_decimalrule.moc"
