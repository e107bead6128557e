// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen calculator window: its picture keys, display box and error boxes.
#include "core/calcregisters.h"
#include "screens/calculator/calcUnit.h"
#include "screens/info/Unit1.h"
#include "support/labtest.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace labtest;

namespace {

// Closes every standard message box that comes up while it lives, recording its text and icon.
class BoxWatch
{
public:
    BoxWatch()
    {
        // A message box runs its own event loop inside the click that raised it, so the test code
        // after the click cannot close it. The timer keeps ticking in that loop and can.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The active modal widget may also be the calculator itself, or there may be none. The
            // cast gives null in both cases and the tick does nothing.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Text, icon and buttons are read before done(), since the box need not outlive
                // its closing.
                texts << box->text();
                icons << box->icon();
                buttons << int(box->buttons().size());
                // Ends the box as if OK had been pressed, and the key's handler then runs on.
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start();
    }
    // The three lists grow together, so the same index in each describes the same box.
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<int> buttons;

private:
    // Declared last and therefore destroyed first: the polling ends before the lists it writes to
    // are gone.
    QTimer timer_;
};

// This text appears in the calculator's display, while the range message below comes up in a
// message box. The tests look for each in its own place.
const QString kDivMessage = QStringLiteral(u"Делить на нуль нельзя");
const QString kRangeMessage = QStringLiteral(u"Превышен диапазон набора цифр");

// The key controls by their symbols, in face order.
PictureControl *Key(const QString &symbol)
{
    // The position in this list is the key's number, five to a row: "7" is 0, "5" is 6, "√" is 8,
    // "+" is 13 and ":" is 19. Minus and times are the typographic signs "−" and "×", so a plain
    // hyphen or the letter x finds no key.
    static const QStringList order = {
        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("Bk"), QStringLiteral("CE"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral(u"√"), QStringLiteral("1/x"),
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+"),  QStringLiteral(u"−"),
        QStringLiteral("0"), QStringLiteral(","), QStringLiteral("="), QStringLiteral(u"×"), QStringLiteral(":")};
    const int i = int(order.indexOf(symbol));
    // Null for an unknown symbol is an expected result: ClickKeys uses it to tell a key name from
    // a run of digits.
    return i < 0 ? nullptr : Control<PictureControl>(calcForm, TcalcForm::KeyName(i));
}

// Clicks the keys of the window at their places, as the pupil does.
void ClickKeys(const QString &keys)
{
    // Tokens are separated by blanks, and an empty string clicks nothing.
    for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The whole token is tried as a key first, so "Bk", "CE" and "1/x" are one click each.
        // "12" is no key and is clicked as "1" and then "2".
        if (PictureControl *k = Key(token)) {
            Click(k);
            continue;
        }
        for (const QChar c : token) {
            PictureControl *k = Key(QString(c));
            // A failed check returns from this helper alone. The test is marked as failed but goes
            // on with its next line.
            QVERIFY2(k, qPrintable(token));
            Click(k);
        }
    }
}

// Closes the window first if it is open, so the call is a true opening and the display starts from
// "0". The registers are not reset by this, and an operation left pending stays pending.
void OpenCalculator()
{
    if (calcForm->isVisible())
        calcForm->CloseScreen();
    calcForm->ShowScreen();
    // Lets the events of the opening, such as painting and focus changes, be handled before the
    // test looks at the window.
    QCoreApplication::processEvents();
}

} // namespace

// The tests share the one calcForm of the program. They click its picture keys or type into its
// display Memo1, then read the display, the faces and the beep count. The registers last from test
// to test, so most tests begin with a complete calculation or a fresh number.
class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitProgram();
        // The expected texts are written with a decimal comma. If another separator were in force,
        // this stops the run with a clear cause instead of many failed displays.
        QCOMPARE(CalcSeparator(), QStringLiteral(","));
    }

    void cleanup()
    {
        // Runs after a failed test as well, so a window left open does not reach the next one.
        if (calcForm->isVisible())
            calcForm->CloseScreen();
    }

    // ------------------------------------------------------------ the window

    void windowPlacement()
    {
        OpenCalculator();
        QCOMPARE(calcForm->size(), calc_layout::kClient);
        // At 232, 116 of the lab window that opens it, which is where the display puts it on an 800x600
        // desktop.
        QCOMPARE(calcForm->pos(), Form1->window()->pos() + calc_layout::kPosition);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->geometry(), calc_layout::kDisplay);
        QCOMPARE(Control<TextLabel>(calcForm, "Label1")->text(), QStringLiteral("2005,Rulta"));
        QVERIFY(!Control<TextLabel>(calcForm, "Label1")->isEnabled());
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->palette().color(QPalette::Base), QColor(220, 230, 248));
        QCOMPARE(Pixel(calcForm, 20, 40), QColor(220, 230, 248)); // the display's background
        // Each key has to be at its place and of the common size. The face checks and the clicks
        // depend on that.
        for (int i = 0; i < TcalcForm::kKeys; ++i)
            QCOMPARE(Control<PictureControl>(calcForm, TcalcForm::KeyName(i))->geometry(),
                     QRect(TcalcForm::KeyPlace(i), QSize(TcalcForm::kKeyWidth, TcalcForm::kKeyHeight)));
    }

    // Every key shows its normal face at its place; pressing shows the pressed face until release.
    // Wherever the lab window stands, the calculator stays wholly on the desktop.
    void windowKeptOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("opener");
        // Both distances are far beyond an ordinary desktop, so following the lab window without a
        // limit would put the calculator out of sight.
        QTest::newRow("far right and low") << QPoint(5000, 5000);
        QTest::newRow("far left and high") << QPoint(-5000, -5000);
    }
    void windowKeptOnTheDesktop()
    {
        QFETCH(QPoint, opener);
        QWidget *lab = Form1->window();
        const QPoint home = lab->pos();
        lab->move(opener);
        OpenCalculator();
        const QRect desk = calcForm->screen()->availableGeometry();
        // The lab window goes back before the check, because a failed QVERIFY2 leaves the function
        // at once and later placement checks would start from the wrong spot.
        lab->move(home);
        // The frame is checked and not just the client area, so the title bar has to stay within
        // reach too.
        QVERIFY2(desk.contains(calcForm->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(calcForm->x()).arg(calcForm->y())));
    }

    void keyFaces()
    {
        OpenCalculator();
        // The picture is a strip of faces 25 pixels apart. The normal ones are in the upper 18
        // rows and the pressed ones in the 18 rows below. Fixed formats keep the colours
        // comparable with the grab.
        const QImage faces = LoadPicture(QStringLiteral("calc_keys.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage body = LoadPicture(QStringLiteral("calc_body.png")).convertToFormat(QImage::Format_RGB32);
        const QImage shown = calcForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor frame(0, 60, 116);
        for (int i = 0; i < TcalcForm::kKeys; ++i) {
            // Five keys to a row, 32 pixels apart across and 24 down, starting at 20, 80. Key 7 is
            // in column 2 of row 1, at 84, 104.
            const int x = 20 + 32 * (i % 5), y = 80 + 24 * (i / 5);
            QCOMPARE(shown.pixelColor(x + 2, y + 2), faces.pixelColor(25 * i + 2, 2));
            QCOMPARE(shown.pixelColor(x + 2, y + 15), faces.pixelColor(25 * i + 2, 15));
            // The middle of the left edge and, next, of the bottom edge (row 17 of 18) belong to
            // the key's dark frame.
            QCOMPARE(shown.pixelColor(x, y + 9), frame);
            QCOMPARE(shown.pixelColor(x + 12, y + 17), frame);
            // Masked corners: the body shows through.
            QCOMPARE(shown.pixelColor(x, y), body.pixelColor(x, y));
            QCOMPARE(shown.pixelColor(x + 24, y + 17), body.pixelColor(x + 24, y + 17));
        }
        // The normal face is lighter at the top, the pressed one darker.
        QVERIFY(faces.pixelColor(2, 2).lightness() > faces.pixelColor(2, 18 + 2).lightness());

        // A sample from different rows and columns: "7", "√", "=" and ":".
        for (int i : {0, 8, 17, 19}) {
            PictureControl *key = Control<PictureControl>(calcForm, TcalcForm::KeyName(i));
            const int x = key->x(), y = key->y();
            QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
            // Numbers from 20 up stand for pressed faces: key 8 shows face 28 while held and face
            // 8 after the release.
            QCOMPARE(calcForm->shownFace(i), 20 + i);
            QCOMPARE(Pixel(calcForm, x + 2, y + 2), faces.pixelColor(25 * i + 2, 18 + 2));
            QCOMPARE(Pixel(calcForm, x + 2, y + 15), faces.pixelColor(25 * i + 2, 18 + 15));
            QTest::mouseRelease(key, Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
            QCOMPARE(calcForm->shownFace(i), i);
            QCOMPARE(Pixel(calcForm, x + 2, y + 2), faces.pixelColor(25 * i + 2, 2));
        }
        // Any button shows the pressed face, but only a left click acts.
        const QString before = Control<CalcDisplayBox>(calcForm, "Memo1")->text();
        QTest::mousePress(Key(QStringLiteral("5")), Qt::RightButton, Qt::NoModifier, QPoint(12, 9));
        // Key "5" is number 6, so its pressed face is 26.
        QCOMPARE(calcForm->shownFace(6), 26);
        QTest::mouseRelease(Key(QStringLiteral("5")), Qt::RightButton, Qt::NoModifier, QPoint(12, 9));
        QCOMPARE(calcForm->shownFace(6), 6);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), before);
    }

    // A release away from the key restores its face and does nothing.
    void releaseOutsideKey()
    {
        OpenCalculator();
        PictureControl *seven = Key(QStringLiteral("7"));
        QTest::mousePress(seven, Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
        // A key is 25 pixels wide, so x = 40 is outside it. The release still goes to the key that
        // was pressed, which is how its face gets restored.
        QTest::mouseRelease(seven, Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
        QCOMPARE(calcForm->shownFace(0), 0);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        // 12 + 3 = 15, and the operation after the equals sign goes on with that result: 15 × 2 =
        // 30.
        QTest::newRow("chain") << QStringLiteral(u"12 + 3 = × 2 =") << QStringLiteral("30");
        QTest::newRow("fractions") << QStringLiteral(u"1,5 × 1,5 =") << QStringLiteral("2,25");
        // Division by zero puts its message into the display, with no box to close.
        QTest::newRow("division message") << QStringLiteral("5 : 0 =") << kDivMessage;
        // Results are shown with at most four decimals: 0,3333 here, and 1,4142 for the root of 2
        // below.
        QTest::newRow("reciprocal") << QStringLiteral("3 1/x") << QStringLiteral("0,3333");
        // Bk takes the last digit off 45, leaving 4, the 6 makes it 46, CE clears it and the 8
        // starts again.
        QTest::newRow("backspace and clear") << QStringLiteral("45 Bk 6 CE 8") << QStringLiteral("8");
        QTest::newRow("root") << QStringLiteral(u"2 √") << QStringLiteral("1,4142");
    }

    void clicks()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        OpenCalculator();
        ClickKeys(keys);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), display);
    }

    void refusedKeyBeeps()
    {
        OpenCalculator();
        // The count is compared with its value before the clicks, since earlier tests may have
        // raised it.
        const int before = calcForm->beepCount();
        // The second equals sign has nothing to work on. It is answered with one beep and leaves
        // 15 in the display.
        ClickKeys(QStringLiteral("7 + 8 = ="));
        QCOMPARE(calcForm->beepCount(), before + 1);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("15"));
    }

    // The caret stays out of the display until the pupil clicks into it.
    void focusOnOpening()
    {
        OpenCalculator();
        QVERIFY(!Control<CalcDisplayBox>(calcForm, "Memo1")->hasFocus());
        QVERIFY(QApplication::focusWidget() != Control<CalcDisplayBox>(calcForm, "Memo1"));
        QVERIFY(!Control<QPushButton>(calcForm, "BitBtn_none")->isVisible());
        // The key is sent to the window and not to the display, so it must have no effect while
        // the display has no focus.
        QTest::keyClicks(calcForm, QStringLiteral("5"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
        calcForm->CloseScreen();
        // isVisible() would be false for any control of a closed window. isHidden() tells whether
        // the button itself is hidden, which it no longer is.
        QVERIFY(!Control<QPushButton>(calcForm, "BitBtn_none")->isHidden()); // back for the next opening
        OpenCalculator();
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        QVERIFY(Control<CalcDisplayBox>(calcForm, "Memo1")->hasFocus());
    }

    void keyboard_data()
    {
        // The typing goes in after the "0" of a fresh display, and nothing replaces that zero.
        // This is why the expected texts begin with it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("display");
        QTest::newRow("digits after the zero") << QStringLiteral("5") << QStringLiteral("05");
        QTest::newRow("full stop becomes comma") << QStringLiteral("1.5") << QStringLiteral("01,5");
        // A refused character is dropped alone and the typing goes on: of "1,2.3," the first comma
        // and all the digits stay.
        QTest::newRow("second separator refused") << QStringLiteral("1,2.3,") << QStringLiteral("01,23");
        QTest::newRow("letters refused") << QStringLiteral("7abc") << QStringLiteral("07");
        QTest::newRow("signs and blank refused") << QStringLiteral("-+ 1") << QStringLiteral("01");
        // Three backspaces remove the 2, the 1 and the opening zero, so the display can become
        // empty.
        QTest::newRow("backspace") << QStringLiteral("12\b\b\b") << QString();
        // The display holds 18 characters. With the zero already there, 17 of the 20 typed digits
        // fit and the rest are refused.
        QTest::newRow("eighteen characters")
            << QStringLiteral("12345678901234567890") << QStringLiteral("012345678901234567");
        QTest::newRow("Cyrillic refused") << QStringLiteral(u"б1ю") << QStringLiteral("01");
    }

    void keyboard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, display);
        OpenCalculator();
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        // The click puts the caret where the mouse was, so it is moved to the end, with no
        // selection, before typing.
        Control<CalcDisplayBox>(calcForm, "Memo1")->end(false);
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), typed);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), display);
    }

    void keyboardRefusesEnterAndPaste()
    {
        OpenCalculator();
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        Control<CalcDisplayBox>(calcForm, "Memo1")->end(false);
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Return);
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Enter);
        // The text is too long and ends in letters, so a paste by either shortcut would be plain
        // to see in the display.
        QApplication::clipboard()->setText(QStringLiteral("12345678901234567890abc"));
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
        // Keys without a character edit as in any text box.
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("12"));
        // From "012", Home and Delete leave "12", Right puts the caret after the 1, and the 9 goes
        // in there: "192".
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Home);
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Delete);
        QTest::keyClick(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Right);
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("9"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("192"));
    }

    // Editing and moving keys edit the display as in any box, whatever text X11 gives them; Enter types
    // nothing and leaves the calculator open, Esc types nothing and closes it, as its close button does.
    void keyboardEditingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // The rows come from the shared table of editing keys, each with the text that is sent
        // along with the key and the display expected afterwards.
        for (const labtest::EditingKey &k : labtest::EditingKeys())
            QTest::newRow(qPrintable(k.name)) << int(k.key) << k.text << k.after;
    }
    void keyboardEditingKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, after);
        OpenCalculator();
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        Control<CalcDisplayBox>(calcForm, "Memo1")->setText(QStringLiteral("12,5"));
        // The caret stands between the 2 and the comma, with characters on both sides, so deleting
        // and moving to the left or right give different results.
        Control<CalcDisplayBox>(calcForm, "Memo1")->setCursorPosition(2);
        SendKey(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key(key), text);
        // Esc closes the window, so there is no caret left to probe. The number must be unchanged.
        if (key == Qt::Key_Escape) {
            QVERIFY(!calcForm->isVisible());
            QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("12,5"));
            return;
        }
        QVERIFY(calcForm->isVisible());
        // The 7 makes the caret's position visible: a key that neither edits nor moves would give
        // "127,5".
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("7"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), after);
    }

    // What is typed on the keyboard is the number the next key works on, as if typed with the digit keys;
    // reached by Tab, the display's number is selected, so the typing replaces it.
    void typedNumbersAreKept_data()
    {
        QTest::addColumn<QString>("before"); // keys clicked first
        QTest::addColumn<QString>("typed");  // then typed into the display
        QTest::addColumn<QString>("after");  // then clicked
        QTest::addColumn<QString>("display");
        QTest::newRow("left operand") << QString() << QStringLiteral("12") << QStringLiteral("+ 3 =")
                                      << QStringLiteral("15");
        QTest::newRow("right operand") << QStringLiteral("7 +") << QStringLiteral("5") << QStringLiteral("=")
                                       << QStringLiteral("12");
        // After the equals sign the display shows 5. The typed 4 takes its place as a new number,
        // so 4 × 2 = 8.
        QTest::newRow("after equals, anew")
            << QStringLiteral("2 + 3 =") << QStringLiteral("4") << QStringLiteral(u"× 2 =") << QStringLiteral("8");
        // Pressing × first works out the waiting sum, 9 + 0,5 = 9,5, and then 9,5 × 4 = 38. There
        // is no precedence of × over +.
        QTest::newRow("a fraction") << QStringLiteral("9 +") << QStringLiteral("0,5") << QStringLiteral(u"× 4 =")
                                    << QStringLiteral("38");
    }
    void typedNumbersAreKept()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, display);
        OpenCalculator();
        ClickKeys(before);
        // The Tab reason matters: it makes the display select its number, so the typing replaces
        // it and the text afterwards equals what was typed.
        Control<CalcDisplayBox>(calcForm, "Memo1")->setFocus(Qt::TabFocusReason);
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), typed);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), typed);
        ClickKeys(after);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), display);
    }

    // Keyboard editing at the caret goes on the number shown; the root reads the display.
    void keyboardTextAndRegisters()
    {
        OpenCalculator();
        ClickKeys(QStringLiteral("7"));
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        Control<CalcDisplayBox>(calcForm, "Memo1")->end(false);
        // The 5 goes in after the clicked 7, so the next operation has to work on 75, and 75 + 1 =
        // 76.
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("5"));
        ClickKeys(QStringLiteral("+ 1 ="));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("76"));

        Control<CalcDisplayBox>(calcForm, "Memo1")->setFocus();
        // The focus is given here without the Tab reason, so the number is selected explicitly for
        // the 16 to replace it.
        Control<CalcDisplayBox>(calcForm, "Memo1")->selectAll();
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("16"));
        ClickKeys(QStringLiteral(u"√"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("4"));
    }

    void emptiedDisplayShowsRangeBox()
    {
        OpenCalculator();
        ClickKeys(QStringLiteral("7"));
        Click(Control<CalcDisplayBox>(calcForm, "Memo1"));
        Control<CalcDisplayBox>(calcForm, "Memo1")->end(false);
        // The clicked 7 has replaced the opening zero, so the first backspace empties the display
        // and the second finds nothing to delete.
        Type(Control<CalcDisplayBox>(calcForm, "Memo1"), QStringLiteral("\b\b"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QString());
        // The watch has to be alive before the click, because the click does not return while a
        // box is open.
        BoxWatch watch;
        ClickKeys(QStringLiteral("+"));
        QCOMPARE(watch.texts, QStringList{kRangeMessage});
        QCOMPARE(watch.icons.value(0), QMessageBox::Critical);
        QCOMPARE(watch.buttons.value(0), 1);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QString());
        // The refused operation leaves the typing state on, so the digit clicked next continues
        // the entry.
        QVERIFY(calcForm->registers().calcTyping());
        // Still usable: a digit goes on typing, the operation key now reads it.
        ClickKeys(QStringLiteral("3 + 4 ="));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("7"));
        // Still one box in all: the calculation that followed raised none.
        QCOMPARE(watch.texts.size(), 1);
    }

    void sixteenDigitsShowRangeBox()
    {
        OpenCalculator();
        // The display itself takes sixteen digits. The range is checked when the operation key has
        // to read the number.
        ClickKeys(QStringLiteral("1234567890123456"));
        BoxWatch watch;
        ClickKeys(QStringLiteral("+"));
        QCOMPARE(watch.texts, QStringList{kRangeMessage});
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("1234567890123456"));
        // The box comes up while the "+" key's click is being handled, so this makes sure that key
        // 13 did not stay in its pressed face.
        QCOMPARE(calcForm->shownFace(13), 13); // the key is up again after the box
    }

    void rootOfNegativeReported()
    {
        OpenCalculator();
        BoxWatch watch;
        // 1 − 5 = -4, and the root of that raises a box. The display then has to show the number
        // as it was, with a plain hyphen for its sign.
        ClickKeys(QStringLiteral(u"1 − 5 = √"));
        QCOMPARE(watch.texts.size(), 1);
        // The wording is left open. It is enough that the box says something.
        QVERIFY(!watch.texts.first().isEmpty());
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("-4"));
        // After the failed root no operand is held, so 2 + 3 starts a new calculation and is not
        // mixed with the -4.
        QVERIFY(!calcForm->registers().operandHeld());
        ClickKeys(QStringLiteral("2 + 3 ="));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("5"));
        QCOMPARE(watch.texts.size(), 1);
    }

    // The registers outlive the window; every opening starts from "0" with the pending operation kept.
    void reopening()
    {
        OpenCalculator();
        ClickKeys(QStringLiteral("7 +"));
        calcForm->CloseScreen();
        // Read while the window is closed: the pending plus belongs to the registers and not to
        // the display.
        QCOMPARE(calcForm->registers().calcPendingOp(), CalcOperation::Plus);
        OpenCalculator();
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
        const int before = calcForm->beepCount();
        // The plus from before the closing is still waiting and no number has been entered since,
        // so another operation key is refused with a beep.
        ClickKeys(QStringLiteral(u"×"));
        QCOMPARE(calcForm->beepCount(), before + 1);
        // Leaves the division message in the display, and the next opening has to replace that
        // text with "0" as well.
        ClickKeys(QStringLiteral("5 : 0 ="));
        calcForm->CloseScreen();
        OpenCalculator();
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("0"));
    }

    void modalFromTheScreens()
    {
        bool wasModal = false;
        QString shown;
        // Queued before ShowCalculator(), which does not return until the window is closed. The
        // timer fires in the window's own event loop, reads its state and closes it. Without it
        // the test would wait forever.
        QTimer::singleShot(0, [&] {
            wasModal = calcForm->isVisible() && calcForm->isModal();
            shown = Control<CalcDisplayBox>(calcForm, "Memo1")->text();
            calcForm->CloseScreen();
        });
        ShowCalculator();
        QVERIFY(wasModal);
        QCOMPARE(shown, QStringLiteral("0"));
        QVERIFY(!calcForm->isVisible());
    }
};

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
