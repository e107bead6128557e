// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include "toolkit/accessibletext.h"
#include "toolkit/announcer.h"
#include "toolkit/lineeditaccessible.h"
#include "toolkit/paintedtext.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace {

const char *const kHiddenFromReaders = "lab2HiddenFromReaders";

std::function<void(QWidget *, const QString &)> &Watcher()
{
    static std::function<void(QWidget *, const QString &)> watcher;
    return watcher;
}

// A picture control or a text label (a link, or plain text).
class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public QAccessibleTextInterface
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
        // A spin box, not a slider: screen readers speak its text ("196 мм"), a slider's bare number.
        case PictureControl::Role::Slider: return QAccessible::SpinBox;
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
        if (t == QAccessible::TextInterface && isSlider())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The slider's value is read only: the chute moves by its keys and by the mouse.
    QVariant currentValue() const override { return picture()->sliderValue(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return picture()->sliderMaximum(); }
    QVariant minimumValue() const override { return picture()->sliderMinimum(); }
    QVariant minimumStepSize() const override { return 1; }

    // The slider's text, read only, for flat review and where-am-I: the value with its unit.
    void addSelection(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        accessible_text::WholeRun(shown(), offset, start, end);
        return QString();
    }
    int cursorPosition() const override { return 0; }
    // The text is not painted: its characters share the control's width, so that a reader reviewing
    // the screen by places (Orca's flat review) finds it where the chute stands.
    QRect characterRect(int offset) const override
    {
        const int n = int(shown().size());
        if (offset < 0 || offset >= n)
            return QRect();
        const QRect r = widget()->rect();
        const int left = r.width() * offset / n, right = r.width() * (offset + 1) / n;
        return QRect(widget()->mapToGlobal(QPoint(left, 0)), QSize(right - left, r.height()));
    }
    int selectionCount() const override { return 0; }
    int offsetAtPoint(const QPoint &point) const override
    {
        const int n = int(shown().size()), w = widget()->width();
        const int x = widget()->mapFromGlobal(point).x();
        return n == 0 || x < 0 || x >= w ? -1 : x * n / w;
    }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    QString text(int start, int end) const override
    {
        const QString t = shown();
        return start < 0 || end > t.size() || start > end ? QString() : t.mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int *start, int *end) const override
    {
        return accessible_text::Before(shown(), offset, b, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int *start, int *end) const override
    {
        return accessible_text::After(shown(), offset, b, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int *start, int *end) const override
    {
        return accessible_text::At(shown(), offset, b, start, end);
    }
    void removeSelection(int) override {}
    void setCursorPosition(int) override {}
    void setSelection(int, int, int) override {}
    int characterCount() const override { return int(shown().size()); }
    void scrollToSubstring(int, int) override {}

private:
    bool isSlider() const { return picture() && picture()->role() == PictureControl::Role::Slider; }
    bool isPressable() const { return link() ? link()->isLink() : picture()->role() == PictureControl::Role::Button; }
    QString shown() const { return isSlider() ? picture()->sliderText() : QString(); }
};

// A widget named by the text it holds: a painted text (static text), a screen's announcer (a
// notification).
template <class W> class NamedByTextAccessible : public QAccessibleWidget
{
public:
    NamedByTextAccessible(W *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<W *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A screen: its children less those hidden from readers; described by the texts it shows, so that a
// screen reader reads them when the screen comes up.
class ScreenAccessible : public QAccessibleWidget
{
public:
    explicit ScreenAccessible(ScreenForm *w) : QAccessibleWidget(w, QAccessible::Window) {}
    QAccessible::Role role() const override { return static_cast<ScreenForm *>(widget())->accessibleRole(); }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        QStringList texts;
        for (QWidget *w : shownChildren()) {
            QAccessibleInterface *c = QAccessible::queryAccessibleInterface(w);
            if (!c || !w->isVisibleTo(widget()) ||
                (c->role() != QAccessible::StaticText && c->role() != QAccessible::Graphic))
                continue;
            const QString name = c->text(QAccessible::Name).simplified();
            const QString what = c->text(QAccessible::Description).simplified();
            if (!name.isEmpty())
                texts << (what.isEmpty() ? name : what + QStringLiteral(": ") + name); // "число пусков: 0"
        }
        return texts.join(QLatin1Char(' '));
    }

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = shownChildren();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QObject *o = child ? child->object() : nullptr;
        return o && o->isWidgetType() ? int(shownChildren().indexOf(static_cast<QWidget *>(o))) : -1;
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !w->property(kHiddenFromReaders).toBool())
                list << w;
        }
        return list;
    }
};

// Lets screen readers hear an entry box's focus before its selection and caret: given the focus by Tab,
// a box selects its text first, and those events reach the reader before the focus event, which it then
// takes for a box focused already and never names. So the box first takes the focus as from no key,
// which moves nothing, and the Tab's own selection follows once the focus has been told.
class FocusFirst : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || passing_ || !QAccessible::isActive())
            return QObject::eventFilter(watched, event);
        auto *box = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!box ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
            return QObject::eventFilter(watched, event);
        pass(box, Qt::OtherFocusReason);
        QPointer<QLineEdit> later(box);
        QTimer::singleShot(0, box, [this, later, reason] {
            if (later && later->hasFocus())
                pass(later, reason);
        });
        return true;
    }

private:
    void pass(QLineEdit *box, Qt::FocusReason reason)
    {
        passing_ = true;
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(box, &in);
        passing_ = false;
    }
    bool passing_ = false;
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureControl"))
        return new ControlAccessible(static_cast<QWidget *>(object));
    // Every text label, link or not: a label may become a link after a screen reader first met it.
    if (className == QLatin1String("TextLabel"))
        return new ControlAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("PaintedText"))
        return new NamedByTextAccessible<PaintedText>(static_cast<PaintedText *>(object), QAccessible::StaticText);
    if (className == QLatin1String("ScreenForm"))
        return new ScreenAccessible(static_cast<ScreenForm *>(object));
    // In place of Qt's own, whose text interface never returns for some offsets at the end of the text.
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("Announcer"))
        return new NamedByTextAccessible<Announcer>(static_cast<Announcer *>(object), QAccessible::Notification);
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
    if (qApp)
        qApp->installEventFilter(new FocusFirst(qApp));
}

void HideFromReaders(QWidget *control)
{
    control->setProperty(kHiddenFromReaders, true);
}

void Announce(const QString &text)
{
    // The screen (a page, or a dialog) that holds the focus says it; so the lab window itself holds
    // nothing but its pages.
    QWidget *focus = QApplication::focusWidget();
    QWidget *screen = focus;
    while (screen && !qobject_cast<ScreenForm *>(screen))
        screen = screen->parentWidget();
    if (!screen)
        screen = ScreenForm::TopScreen();
    if (!screen || text.isEmpty())
        return;
    if (Watcher())
        Watcher()(focus ? focus : screen, text);
    Announcer::Of(screen)->say(text);
}

void SetAnnouncementWatcher(std::function<void(QWidget *, const QString &)> watcher)
{
    Watcher() = std::move(watcher);
}
