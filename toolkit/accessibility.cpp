// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include "toolkit/paintedtext.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>

namespace {

// A picture control or a text label (a link, or plain text).
class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ControlAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Graphic) {}

    PictureControl *picture() const { return qobject_cast<PictureControl *>(widget()); }
    TextLabel *link() const { return qobject_cast<TextLabel *>(widget()); }

    QAccessible::Role role() const override
    {
        if (link())
            return link()->isLink() ? QAccessible::PushButton : QAccessible::StaticText;
        switch (picture()->role()) {
        case PictureControl::Role::Button: return QAccessible::PushButton;
        case PictureControl::Role::Slider: return QAccessible::Slider;
        case PictureControl::Role::Picture: break;
        }
        return QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && link() && widget()->accessibleName().isEmpty())
            return link()->text();
        if (t == QAccessible::Value && isSlider())
            return picture()->sliderText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (isPressable())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && isPressable()) {
            // Queued: the screen reader's call returns at once, even when the press opens a modal window.
            if (link())
                QMetaObject::invokeMethod(link(), &TextLabel::press, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(picture(), &PictureControl::press, Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && isSlider())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The slider's value is read only: the chute moves by its keys and by the mouse.
    QVariant currentValue() const override { return picture()->sliderValue(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return picture()->sliderMaximum(); }
    QVariant minimumValue() const override { return picture()->sliderMinimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    bool isSlider() const { return picture() && picture()->role() == PictureControl::Role::Slider; }
    bool isPressable() const { return link() ? link()->isLink() : picture()->role() == PictureControl::Role::Button; }
};

class PaintedTextAccessible : public QAccessibleWidget
{
public:
    explicit PaintedTextAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<PaintedText *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

class ScreenAccessible : public QAccessibleWidget
{
public:
    explicit ScreenAccessible(ScreenForm *w) : QAccessibleWidget(w, QAccessible::Window) {}
    QAccessible::Role role() const override { return static_cast<ScreenForm *>(widget())->accessibleRole(); }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureControl"))
        return new ControlAccessible(static_cast<QWidget *>(object));
    // Every text label, link or not: a label may become a link after a screen reader first met it.
    if (className == QLatin1String("TextLabel"))
        return new ControlAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("PaintedText"))
        return new PaintedTextAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("ScreenForm"))
        return new ScreenAccessible(static_cast<ScreenForm *>(object));
    // The one top-level window of the screens, named by its caption.
    if (className == QLatin1String("LabWindow"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
}
