// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/shell/errUnit.h"

#include "screens/shell/frame.h"
#include "toolkit/fonts.h"

#include <QKeyEvent>

ScreenSlot<TerrForm> errForm;

namespace {
ScreenForm::Options ErrOptions()
{
    ScreenForm::Options o;
    o.clientSize = QSize(210, 281);
    o.formColor = clr::navy;
    // A dialog of the lab window: every window manager keeps it above the screen that called it.
    o.dialog = true;
    return o;
}
} // namespace

TerrForm::TerrForm() : ScreenForm(ErrOptions())
{
    Image1 = new PictureControl(this, 8, 8, 195, 124);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPictureFile(QStringLiteral("err_pero.png"));

    Label1 = new TextLabel(this, 8, 136, QString(), MakeFont(QStringLiteral("Arial"), 14, true), clr::aqua);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoSize(false);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 136, 193, 145);

    Image2 = MakeNavButton(this, NavWord::Dalee, 56, 248);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TerrForm::Image2Click);

    setAccessibleName(QStringLiteral(u"Сообщение"));
    setAccessibleRole(QAccessible::Dialog);
}

void TerrForm::Image2Click()
{
    CloseScreen();
}

void TerrForm::FormKeyPress(QChar &key)
{
    // Enter, Space and Esc close the window, as its "далее" does.
    if (key.unicode() == 13 || key.unicode() == 32 || key.unicode() == 27) {
        key = QChar();
        Image2Click();
    }
}

void TerrForm::keyPressEvent(QKeyEvent *event)
{
    // A held key's repeats close nothing: the Enter that opened the message would close it at once and
    // then, reaching the screen beneath, open it again.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    ScreenForm::keyPressEvent(event);
}

void TerrForm::FormPaint(Canvas &canvas)
{
    PaintScreenFrame::BorderStep(canvas, width(), height());
}

void TerrForm::ShowMessage(const QString &text)
{
    Label1->setCaption(text);
    setAccessibleDescription(text);
    ShowModal();
}

void ShowErr(const QString &text)
{
    errForm->ShowMessage(text);
}
