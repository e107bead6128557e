// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/shell/frame.h"

#include "toolkit/fonts.h"
#include "toolkit/pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace {
// Function-local, so no pixmap exists before the application object does.
struct Background
{
    // The source is kept beside the scaled copy, so a change of pixel ratio can scale it afresh
    // without loading the file again.
    QImage picture;
    QPixmap scaled;
    // The pixel ratio `scaled` was made for; 0 until the first scaling.
    qreal ratio = 0;
};
Background &TheBackground()
{
    static Background bg;
    return bg;
}
} // namespace

void SetScreenBackgroundPicture(const QImage &picture)
{
    TheBackground().picture = picture;
    // Dropping the scaled copy makes the next ScreenBackground call rebuild it; without this the
    // old background would go on being painted.
    TheBackground().scaled = QPixmap();
}

const QPixmap &ScreenBackground()
{
    Background &bg = TheBackground();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // If no picture can be loaded, `scaled` stays null, so each later call tries the load again
    // and returns a null pixmap.
    if (bg.scaled.isNull() || bg.ratio != ratio) {
        if (bg.picture.isNull())
            bg.picture = LoadPicture(QStringLiteral("fon.png"));
        if (!bg.picture.isNull()) {
            // Scaled once (smoothly, at the display's pixel ratio) so a repaint is a single blit.
            const QSize target = QSize(screenWidth, screenHeight) * ratio;
            // At a ratio of 1.5 the pixmap has 1.5 times the screen's pixels each way; setting the
            // ratio on it makes it draw at the plain screen size again.
            bg.scaled = QPixmap::fromImage(bg.picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            bg.scaled.setDevicePixelRatio(ratio);
            bg.ratio = ratio;
        }
    }
    return bg.scaled;
}

void PaintScreenFrame::BackgroundStep(Canvas &canvas)
{
    const QPixmap &bg = ScreenBackground();
    QPainter &p = canvas.painter();
    if (!bg.isNull())
        p.drawPixmap(0, 0, bg);
    else if (const auto *screen = dynamic_cast<const QWidget *>(p.device()))
        p.fillRect(screen->rect(), screen->palette().window()); // the form colour shows without the picture
    canvas.setBrushClear();
}

void PaintScreenFrame::BorderStep(Canvas &canvas, int clientWidth, int clientHeight)
{
    // The outline must leave the inside alone, because screens call this step after their texts
    // and frames are painted.
    canvas.setBrushClear();
    canvas.setPen(clr::yellow, 1);
    canvas.rectangle(0, 0, clientWidth, clientHeight);
}

TextLabel *MakeCalculatorLink(QWidget *parent, int left, int top, bool opaque)
{
    auto *link = new TextLabel(parent, left, top, QStringLiteral(u"вызов калькулятора"),
                               MakeFont(QStringLiteral("Times New Roman"), 14), clr::aqua);
    link->setAutoSize(false);
    link->resize(161, 21);
    if (opaque)
        link->setBackground(clr::navy);
    link->setHandCursor(true);
    link->setLink(QStringLiteral(u"открывает калькулятор"));
    return link;
}

QImage NavButtonPicture(NavWord word)
{
    // There is no default case, so a compiler can warn when a new NavWord has no picture; a value
    // outside the enum gives a null image.
    switch (word) {
    case NavWord::Dalee: return LoadPicture(QStringLiteral("btn_dalee.png"));
    case NavWord::Nazad: return LoadPicture(QStringLiteral("btn_nazad.png"));
    case NavWord::Vyhod: return LoadPicture(QStringLiteral("btn_vyhod.png"));
    case NavWord::Zanovo: return LoadPicture(QStringLiteral("btn_zanovo.png"));
    }
    return QImage();
}

QString NavButtonText(NavWord word)
{
    switch (word) {
    case NavWord::Dalee: return QStringLiteral(u"далее");
    case NavWord::Nazad: return QStringLiteral(u"назад");
    case NavWord::Vyhod: return QStringLiteral(u"выход");
    case NavWord::Zanovo: return QStringLiteral(u"заново");
    }
    return QString();
}

// The caller still has to set the object name and connect clicked(), as the name window and the
// work plan do.
PictureControl *MakeNavButton(QWidget *parent, NavWord word, int left, int top)
{
    auto *button = new PictureControl(parent, left, top, 99, 22);
    button->setTransparent(true);
    button->setPicture(NavButtonPicture(word));
    button->setHandCursor(true);
    button->setButton(NavButtonText(word));
    return button;
}
