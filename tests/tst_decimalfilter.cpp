// SPDX-License-Identifier: GPL-3.0-or-later
// The key filter of the numeric entry boxes, typed into a real box.
#include "core/keychars.h"
#include "support/labtest.h"
#include "toolkit/decimalkeyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with two boxes that counts the keys its boxes leave to it.
class KeyWindow : public QWidget
{
public:
    explicit KeyWindow(bool filtered)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(next);
        if (filtered)
            DecimalKeyFilterAttachment::AttachTo(box);
        box->setText(QStringLiteral("12,5"));
        box->setCursorPosition(2);
        show();
        activateWindow();
        box->setFocus();
    }
    QLineEdit *box = new QLineEdit(this);
    QLineEdit *next = new QLineEdit(this);
    int keysReached = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keysReached; }
};

} // namespace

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

    // Editing and moving keys do in a filtered box exactly what they do in a plain one, whatever text
    // the window system gives them.
    void editingKeysLeftAlone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        for (const labtest::EditingKey &k : labtest::EditingKeys())
            QTest::newRow(qPrintable(k.name)) << int(k.key) << k.text << k.after;
    }
    void editingKeysLeftAlone()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KeyWindow plain(false), filtered(true);
        QSignalSpy plainReturns(plain.box, &QLineEdit::returnPressed);
        QSignalSpy filteredReturns(filtered.box, &QLineEdit::returnPressed);
        for (KeyWindow *w : {&plain, &filtered}) {
            QApplication::setActiveWindow(w);
            w->box->setFocus();
            labtest::SendKey(w->box, Qt::Key(key), text);
        }
        QCOMPARE(filtered.box->text(), plain.box->text());
        QCOMPARE(filtered.box->cursorPosition(), plain.box->cursorPosition());
        QCOMPARE(filtered.keysReached, plain.keysReached);
        QCOMPARE(filteredReturns.count(), plainReturns.count());
        QCOMPARE(filtered.focusWidget() == filtered.next, plain.focusWidget() == plain.next);
        labtest::Type(filtered.box, QStringLiteral("7"));
        QCOMPARE(filtered.box->text(), after);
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

    // A paste by any key is dropped as Ctrl+V is; the context menu's paste is left unfiltered.
    void keyboardPastesDropped_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }
    void keyboardPastesDropped()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QApplication::clipboard()->setText(QStringLiteral("x-7"));
        KeyWindow filtered(true);
        QTest::keyClick(filtered.box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(filtered.box->text(), QStringLiteral("12,5"));
        // The same key pastes into a box without the rule, so the key is one that pastes.
        KeyWindow plain(false);
        QTest::keyClick(plain.box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(plain.box->text(), QStringLiteral("12x-7,5"));
        filtered.box->paste(); // what the context menu's "Paste" does
        QCOMPARE(filtered.box->text(), QStringLiteral("12x-7,5"));
    }
};

QTEST_MAIN(TestDecimalFilter)
#include "tst_decimalfilter.moc"
