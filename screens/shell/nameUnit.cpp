// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/shell/nameUnit.h"

#include "screens/shell/frame.h"
#include "toolkit/fonts.h"

#include <QLineEdit>

// Asks for a pupil's name and class in a modal window and hands them back only when both are
// filled. Ask loads the fields, clears accepted_ and waits in ShowModal. Image2Click checks the
// fields and either reports the first empty one or sets accepted_ and closes the window. Esc
// closes it with the flag still false, which is how Ask tells the two ways out apart.
ScreenSlot<TnameForm> nameForm;

namespace {
ScreenForm::Options NameOptions()
{
    ScreenForm::Options o;
    o.clientSize = QSize(320, 262);
    o.formColor = clr::navy;
    // A dialog of the lab window, as the message window is.
    o.dialog = true;
    o.keyPreview = true; // Esc from the fields too
    return o;
}

const QString kFace = QStringLiteral("Times New Roman");
const QString kHeading = QStringLiteral(u"Кто выполняет работу?");

QLineEdit *MakeEntry(QWidget *parent, const char *name, const QString &accessibleName, int left, int top, int width,
                     int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, 26);
    box->setFont(MakeFont(kFace, 14));
    box->setMaxLength(maxLength);
    box->setAccessibleName(accessibleName);
    return box;
}
} // namespace

TnameForm::TnameForm() : ScreenForm(NameOptions())
{
    Label1 = new TextLabel(this, 16, 58, QStringLiteral(u"Фамилия и имя:"), MakeFont(kFace, 14), clr::aqua);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = MakeEntry(this, "Edit1", QStringLiteral(u"Фамилия и имя"), 16, 82, 288, kNameLength);
    Label2 = new TextLabel(this, 16, 118, QStringLiteral(u"Класс:"), MakeFont(kFace, 14), clr::aqua);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = MakeEntry(this, "Edit2", QStringLiteral(u"Класс"), 16, 142, 90, kClassLength);
    Label3 = new TextLabel(this, 16, 176, QString(), MakeFont(QStringLiteral("Arial"), 12, true), clr::yellow);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAutoSize(false);
    Label3->setWordWrap(true);
    Label3->setGeometry(16, 176, 288, 40);

    Image2 = MakeNavButton(this, NavWord::Dalee, 110, 226);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TnameForm::Image2Click);
    // Enter in either field acts as the button: with the name typed and the class still empty, it
    // moves the focus to the class.
    for (QLineEdit *box : {Edit1, Edit2})
        connect(box, &QLineEdit::returnPressed, this, &TnameForm::Image2Click);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Image2);

    setAccessibleName(QStringLiteral(u"Ученик"));
    setAccessibleDescription(kHeading);
    setAccessibleRole(QAccessible::Dialog);
}

// `pupil` must not be null: it is read before the window opens and written after an accepted
// close.
bool TnameForm::Ask(PupilName *pupil)
{
    Edit1->setText(pupil->name);
    Edit2->setText(pupil->schoolClass);
    say(QString());
    // Cleared on every call, since a true left from an earlier one would turn Esc into an
    // acceptance.
    accepted_ = false;
    Edit1->setFocus();
    ShowModal();
    if (!accepted_)
        return false;
    // simplified() trims the ends and joins inner runs of blanks, so " 9  Б " is stored as "9 Б".
    pupil->name = Edit1->text().simplified();
    pupil->schoolClass = Edit2->text().simplified();
    return true;
}

void TnameForm::Image2Click()
{
    // A field holding only blanks counts as empty. The name is checked first, so with both fields
    // empty the message is about the name.
    if (Edit1->text().simplified().isEmpty()) {
        say(QStringLiteral(u"Введите фамилию и имя."));
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().simplified().isEmpty()) {
        say(QStringLiteral(u"Введите класс, например 9Б."));
        Edit2->setFocus();
        return;
    }
    // Must be set before the window closes, because Ask reads it as soon as ShowModal returns.
    accepted_ = true;
    CloseScreen();
}

// An empty text clears the message and leaves the heading alone as the description.
void TnameForm::say(const QString &text)
{
    Label3->setCaption(text);
    // A screen reader hears the window's description again: the heading, then what is missing.
    setAccessibleDescription(text.isEmpty() ? kHeading : kHeading + QLatin1Char(' ') + text);
}

void TnameForm::FormKeyPress(QChar &key)
{
    // Esc closes the window without going on; Enter in a field is the field's own (returnPressed).
    if (key.unicode() == 27) {
        key = QChar();
        CloseScreen();
    }
}

void TnameForm::FormPaint(Canvas &canvas)
{
    canvas.setFont(kFace, 18, clr::yellow, true);
    canvas.textOut(16, 14, kHeading);
    PaintScreenFrame::BorderStep(canvas, width(), height());
}
