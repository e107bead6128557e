// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screenform.h"

#include "core/keychars.h"
#include "toolkit/accessibility.h"
#include "toolkit/caretrest.h"
#include "toolkit/focusframe.h"
#include "toolkit/fonts.h"
#include "toolkit/labwindow.h"
#include "toolkit/nativewindow.h"
#include "toolkit/pauses.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

// Screens in the order they were brought to the front; the last one is the active screen. Closing a
// screen activates the one beneath, as a window system does, but synchronously so that what a handler
// does right after a close (the finale switching off the title's timer) comes after the activation.
std::vector<QPointer<ScreenForm>> g_zorder;
QPointer<ScreenForm> g_lastActive;

void Raise(ScreenForm *s)
{
    g_zorder.erase(std::remove(g_zorder.begin(), g_zorder.end(), s), g_zorder.end());
    g_zorder.emplace_back(s);
}

void Drop(ScreenForm *s)
{
    g_zorder.erase(std::remove_if(g_zorder.begin(), g_zorder.end(),
                                  [s](const QPointer<ScreenForm> &p) { return p.isNull() || p == s; }),
                   g_zorder.end());
}

// The open page on top, other than `except`.
ScreenForm *TopPage(const ScreenForm *except = nullptr)
{
    for (auto it = g_zorder.rbegin(); it != g_zorder.rend(); ++it)
        if (!it->isNull() && *it != except && (*it)->isPage() && (*it)->isOpen())
            return *it;
    return nullptr;
}

// Brings a screen's window to the front and makes it the active one.
void Front(ScreenForm *s)
{
    if (s->isPage())
        s->raise();
    s->window()->raise();
    s->activateWindow();
}

class OverlayLayer : public QWidget
{
public:
    OverlayLayer(QWidget *parent, const QRect *area, const QImage *image, const QImage *transient, QRegion *ownUpdates,
                 const QRect *drawn, const QRect *transientDrawn)
        : QWidget(parent),
          area_(area),
          image_(image),
          transient_(transient),
          ownUpdates_(ownUpdates),
          drawn_(drawn),
          transientDrawn_(transientDrawn)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Only where something has been drawn, one rectangle at a time: the rest of the layer is clear,
        // and Qt blends an image through a region of many rectangles in its thread pool, where waking
        // the threads costs more than the blend.
        QPainter p(this);
        for (const QRect &r : event->region() & *drawn_ & *area_) {
            p.setClipRect(r);
            p.drawImage(area_->topLeft(), *image_);
        }
        for (const QRect &r : event->region() & *transientDrawn_ & *area_) {
            p.setClipRect(r);
            p.drawImage(area_->topLeft(), *transient_);
        }
        // The screen beneath is painted first in a pass: what the drawings asked for is done now.
        *ownUpdates_ -= event->region();
    }

private:
    const QRect *area_;
    const QImage *image_;
    const QImage *transient_;
    QRegion *ownUpdates_;
    const QRect *drawn_;
    const QRect *transientDrawn_;
};

} // namespace

// Runs the activation handler of the screen that became the active one, once per change of screen.
class ScreenActivation
{
public:
    static void Activated(ScreenForm *s)
    {
        if (g_lastActive == s)
            return;
        g_lastActive = s;
        s->FormActivate();
    }
};

ScreenForm::ScreenForm(const Options &options, QWidget *parent)
    : QWidget(parent ? parent : LabWindow::Instance(), options.dialog ? Qt::Dialog : Qt::Widget), options_(options)
{
    if (options_.dialog) {
        // A window of its own, transient for the lab window (its parent): window managers keep it
        // above the lab window and place it by it.
        Qt::WindowFlags flags = Qt::Dialog;
        if (options_.toolWindow)
            flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        else if (options_.borderless)
            flags |= Qt::FramelessWindowHint;
        setWindowFlags(flags);
        setAttribute(Qt::WA_QuitOnClose, false);
    } else {
        hide(); // a page shows only when it is shown as a screen, not with the lab window
    }
    setWindowTitle(options_.caption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, options_.formColor);
    setPalette(pal);
    setAutoFillBackground(true);
    // The screen fills its own background (see paintEvent), so Qt does not fill it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ScreenFont());
    setProperty(FocusFrame::ColourProperty(), options_.focusColor);
    InstallAccessibility();
    CaretRest::Install();
    resize(options_.clientSize / 2); // created smaller; the show handler sets the real size
}

void ScreenForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !uncovering_) {
        open_ = true;
        FormShow();
        // Every showing starts afresh, unless the show handler has placed the focus on the screen.
        if (focusWidget() != this)
            giveFirstFocus(true);
        else if (isPage())
            setFocus(Qt::OtherFocusReason); // from the page it covers: its window is not a new one
        setFixedSize(options_.clientSize);
        centreOnDisplay();
        if (windowTitle().isEmpty() && isWindow())
            ClearNativeWindowName(this); // the calculator: no caption at all, not the program's name
        if (options_.toolWindow && isWindow())
            OfferCloseButtonOnly(this);
        if (options_.keyPreview) {
            for (QWidget *w : findChildren<QWidget *>()) {
                w->removeEventFilter(this);
                w->installEventFilter(this);
            }
        }
    }
    if (!event->spontaneous() && isPage())
        QTimer::singleShot(0, this, &ScreenForm::tellArrival);
    QWidget::showEvent(event);
}

void ScreenForm::tellArrival()
{
    // A new page comes up in the same window, which screen readers do not read again. A page that holds
    // the focus itself is read with its description (its texts) as the focus comes to it; a page whose
    // entry field takes the focus, or one in a window not yet active, says its name and its texts once
    // its focus is placed.
    if (!isVisible() || TopScreen() != this || ApplicationTerminating())
        return;
    if (focusWidget() == this && window()->isActiveWindow())
        return;
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(this);
    const QString text = page ? page->text(QAccessible::Description) : QString();
    Announce(text.isEmpty() ? accessibleName() : accessibleName() + QStringLiteral(". ") + text);
}

void ScreenForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        // The paint that shows the screen again wipes every transient drawing, so their layer (800x600
        // pixels) is given back now and made afresh when next drawn into.
        transient_ = QImage();
        transientDrawn_ = QRect();
        transientOwnUpdates_ = QRegion();
    }
    if (!event->spontaneous() && !covering_) {
        open_ = false;
        // A hidden window's backing store is repainted in full when it is shown again, so its 800x600
        // pixels are not needed meanwhile; the backing store grows back to the window's size then.
        if (QBackingStore *store = backingStore(); store && isWindow())
            store->resize(QSize(1, 1));
        FormHide();
        emit hidden();
    }
}

void ScreenForm::setTabRound(std::initializer_list<QWidget *> controls)
{
    // The screen takes part while the order is set, so the round starts right after it: Qt leaves the
    // order alone when a control already follows the previous one round the end of the chain.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget *previous = this;
    for (QWidget *w : controls) {
        setTabOrder(previous, w);
        previous = w;
    }
    setFocusPolicy(own);
}

void ScreenForm::giveFirstFocus(bool afresh)
{
    if (!afresh && focusWidget())
        return;
    // The first entry field takes the focus, as the screens were designed; a screen without one keeps
    // it itself, so no button is pressed by an Enter before Tab has chosen it.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (qobject_cast<QLineEdit *>(w) && isAncestorOf(w) && !w->isHidden() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void ScreenForm::centreOnDisplay()
{
    if (isPage()) {
        move(0, 0);
        if (QWidget *lab = window(); lab->isVisible())
            static_cast<LabWindow *>(lab)->centreOnDisplay();
        return;
    }
    // The lab window opens this one, where it shows.
    LabWindow *opener = LabWindow::IfExists();
    if (opener && !opener->isVisible())
        opener = nullptr;
    const QScreen *scr = opener && opener->screen() ? opener->screen() : screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr)
        return;
    const QRect area = scr->geometry();
    if (!options_.centred) {
        // The position is that of the window with its frame, relative to the screen that opens it, and
        // the whole window stays on the desktop. Before the window is first mapped only the window
        // manager knows the frame, so the native window is told to place the frame there; a plain move
        // would put the client area there, and the calculator would open higher the first time than
        // afterwards.
        const QPoint origin = opener ? opener->geometry().topLeft() : area.topLeft();
        const QRect frame = frameGeometry();
        const QSize outer = frame.size().expandedTo(size());
        QPoint at = origin + options_.position;
        const QRect desk = scr->availableGeometry();
        at.setX(std::max(desk.left(), std::min(at.x(), desk.left() + desk.width() - outer.width())));
        at.setY(std::max(desk.top(), std::min(at.y(), desk.top() + desk.height() - outer.height())));
        move(at);
        if (QWindow *w = windowHandle())
            w->setFramePosition(at);
        return;
    }
    // Centred; on a desktop smaller than the window its top-left corner stays on the desktop, so the
    // buttons at the top ("выход", "назад", "заново") can be reached.
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
}

bool ScreenForm::isOpen() const
{
    return isPage() ? open_ : isVisible();
}

ScreenForm *ScreenForm::TopScreen()
{
    for (auto it = g_zorder.rbegin(); it != g_zorder.rend(); ++it)
        if (!it->isNull() && (*it)->isOpen())
            return *it;
    return nullptr;
}

void ScreenForm::cover()
{
    coveredFocus_ = focusWidget();
    covering_ = true;
    hide();
    covering_ = false;
}

void ScreenForm::uncover()
{
    uncovering_ = true;
    show();
    uncovering_ = false;
    // The control that had the focus when the page was covered takes it again, as a window's focus
    // comes back when the window is activated again.
    QWidget *f = coveredFocus_;
    coveredFocus_ = nullptr;
    if (f && (f == this || (isAncestorOf(f) && f->isVisibleTo(this) && f->isEnabled())))
        f->setFocus(Qt::ActiveWindowFocusReason);
    else
        giveFirstFocus(true);
}

void ScreenForm::ShowScreen()
{
    if (!isPage()) {
        if (!isVisible())
            show();
        Front(this);
        Raise(this);
        ScreenActivation::Activated(this);
        return;
    }
    auto *lab = static_cast<LabWindow *>(window());
    ScreenForm *beneath = TopPage(this);
    if (!open_) {
        open_ = true;
        show(); // the show handler runs now, or as the lab window shows below
    } else if (isHidden()) {
        uncover();
    }
    raise();
    // The page shown first, the one it covers hidden after: the window is painted once, with the new page.
    if (beneath && !beneath->isHidden())
        beneath->cover();
    if (!windowTitle().isEmpty())
        lab->setWindowTitle(windowTitle());
    if (!lab->isVisible()) {
        lab->centreOnDisplay();
        lab->show();
    }
    Front(this);
    Raise(this);
    ScreenActivation::Activated(this);
}

void ScreenForm::CloseScreen()
{
    if (mainWindow_) {
        TerminateApplication();
        return;
    }
    const bool wasOnTop = isVisible();
    if (isPage() && open_ && isHidden()) {
        // Closed while covered: nothing shows or hides, but its hide handler runs as for any close.
        open_ = false;
        coveredFocus_ = nullptr;
        FormHide();
        emit hidden();
    } else {
        hide();
    }
    Drop(this);
    if (wasOnTop) {
        if (ScreenForm *top = TopScreen()) {
            if (top->isPage() && top->isHidden())
                top->uncover();
            Front(top);
            ScreenActivation::Activated(top);
        }
    }
    if (isPage() && !TopPage())
        window()->hide(); // no page left to show
}

void ScreenForm::ShowModal()
{
    if (ApplicationTerminating())
        return;
    if (!isVisible()) {
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    Front(this);
    Raise(this);
    ScreenActivation::Activated(this);
    ++modalDepth_;
    QEventLoop loop;
    connect(this, &ScreenForm::hidden, &loop, &QEventLoop::quit);
    if (isVisible() && !ApplicationTerminating())
        loop.exec();
    --modalDepth_;
}

void ScreenForm::BringProgramToFront()
{
    if (LabWindow *lab = LabWindow::IfExists(); lab && lab->isVisible()) {
        if (lab->windowState() & Qt::WindowMinimized)
            lab->setWindowState(lab->windowState() & ~Qt::WindowMinimized);
        lab->raise();
    }
    for (const QPointer<ScreenForm> &s : g_zorder)
        if (!s.isNull() && !s->isPage() && s->isVisible())
            s->raise();
    if (ScreenForm *top = TopScreen())
        top->activateWindow();
}

void ScreenForm::LabWindowActivated()
{
    if (ScreenForm *page = TopPage())
        page->windowActivated();
}

void ScreenForm::windowActivated()
{
    // Before Qt gives the focus to the first control that takes it: a screen whose focused control has
    // gone (hidden) would otherwise wake with a button chosen for Enter.
    giveFirstFocus(false);
    if (!isVisible() || ApplicationTerminating())
        return;
    ScreenForm *top = TopScreen();
    if (top && top != this) {
        // The window manager activated a window beneath the one on top (its focus fallback, a window
        // switcher): the one on top stays the active one, and the one beneath runs no activation handler
        // (the title would start its strip unseen).
        Front(top);
    } else {
        Raise(this);
        ScreenActivation::Activated(this);
    }
}

void ScreenForm::Repaint()
{
    update();
}

void ScreenForm::closeEvent(QCloseEvent *event)
{
    // A close request from the system hides the screen like its own close (and ends the program on the
    // main window).
    event->ignore();
    CloseScreen();
}

void ScreenForm::paintEvent(QPaintEvent *event)
{
    // A repaint the transient drawings did not ask for wipes them where it reaches; the overlay layer is
    // painted after this in the same pass, so the area then shows what lies beneath them.
    // Only where they have been drawn: wiping the whole layer would cost a full-screen fill a repaint.
    if (!transientDrawn_.isNull()) {
        const QRegion foreign = (event->region() - transientOwnUpdates_) & transientDrawn_;
        if (!foreign.isEmpty()) {
            QPainter wipe(&transient_);
            wipe.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect &r : foreign)
                wipe.fillRect(r.translated(-layerArea_.topLeft()), Qt::transparent);
            if ((QRegion(transientDrawn_) - foreign).isEmpty())
                transientDrawn_ = QRect();
        }
    }
    QPainter painter(this);
    if (options_.paintingNeverChanges) {
        // At the pixel ratio of what is painted on: a screen rendered sharper than it is shown (a
        // picture for a high-density display) gets its picture drawn afresh at that ratio.
        const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
        if (painted_.isNull() || painted_.devicePixelRatio() != ratio || painted_.size() != size() * ratio) {
            // The whole screen as its paint handler draws it, on the form colour, as a paint would.
            painted_ = QImage(size() * ratio, QImage::Format_RGB32);
            painted_.setDevicePixelRatio(ratio);
            QPainter whole(&painted_);
            whole.setFont(font());
            if (!options_.paintingCoversClient)
                whole.fillRect(rect(), palette().brush(backgroundRole()));
            Canvas canvas(whole);
            FormPaint(canvas);
        }
        // One rectangle at a time, as below.
        for (const QRect &r : event->region()) {
            painter.setClipRect(r);
            painter.drawImage(0, 0, painted_);
        }
        return;
    }
    if (!options_.paintingCoversClient) {
        // The form colour, one rectangle at a time: Qt fills a region of many rectangles through its
        // thread pool, and waking the pool's threads costs more than the fill of a screen.
        const QBrush &brush = palette().brush(backgroundRole());
        for (const QRect &r : event->region()) {
            painter.setClipRect(r);
            painter.fillRect(r, brush);
        }
    }
    painter.setClipRegion(event->region());
    Canvas canvas(painter);
    FormPaint(canvas);
}

void ScreenForm::keyPressEvent(QKeyEvent *event)
{
    // With key preview, a key that a focused control left alone comes up here after the preview has
    // already seen it.
    if (options_.keyPreview) {
        if (QWidget *f = focusWidget(); f && f != this && isAncestorOf(f)) {
            QWidget::keyPressEvent(event);
            return;
        }
    }
    QChar c = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (event->key() == Qt::Key_Escape)
        c = kEscapeChar;
    if (!c.isNull())
        FormKeyPress(c);
    QWidget::keyPressEvent(event);
}

bool ScreenForm::event(QEvent *event)
{
    // A page has no window events of its own: the lab window passes its activation on (above).
    if (event->type() == QEvent::WindowActivate && isWindow()) {
        windowActivated();
    } else if (event->type() == QEvent::WindowStateChange && isWindow() && (windowState() & Qt::WindowMinimized)) {
        // A modal window is never left minimised: its modal loop would wait for a window out of the
        // pupil's reach. Restored at once, it comes back as it was.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized)) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                if (ScreenForm *top = TopScreen())
                    Front(top);
            }
        });
    }
    return QWidget::event(event);
}

bool ScreenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (options_.keyPreview && event->type() == QEvent::KeyPress && watched != this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        QChar c = ke->text().isEmpty() ? QChar() : ke->text().at(0);
        if (ke->key() == Qt::Key_Escape)
            c = kEscapeChar;
        if (!c.isNull()) {
            FormKeyPress(c);
            if (c.isNull())
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *ScreenForm::overlayWidget()
{
    if (!overlayWidget_) {
        const QRect screen(QPoint(0, 0), options_.clientSize);
        layerArea_ = options_.drawingArea.isEmpty() ? screen : options_.drawingArea & screen;
        overlay_ = QImage(layerArea_.size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        overlay_.setDevicePixelRatio(devicePixelRatioF());
        overlay_.fill(Qt::transparent);
        overlayDrawn_ = QRect();
        overlayWidget_ = new OverlayLayer(this, &layerArea_, &overlay_, &transient_, &transientOwnUpdates_,
                                          &overlayDrawn_, &transientDrawn_);
        overlayWidget_->setGeometry(QRect(QPoint(0, 0), options_.clientSize));
        overlayWidget_->show();
        overlayWidget_->raise();
        // Edit boxes and push buttons are windows of their own in the design: they stay above drawings.
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w))
                w->raise();
    }
    return overlayWidget_;
}

QImage &ScreenForm::overlayImage()
{
    overlayWidget();
    return overlay_;
}

void ScreenForm::overlayChanged(const QRect &area)
{
    QWidget *w = overlayWidget();
    overlayDrawn_ |= area.isNull() ? w->rect() : area;
    if (area.isNull())
        w->update();
    else
        w->update(area);
}

QImage &ScreenForm::transientImage()
{
    overlayWidget();
    // Made when first drawn into: most screens with a drawing layer never draw transient marks.
    if (transient_.isNull()) {
        transient_ = QImage(overlay_.size(), QImage::Format_ARGB32_Premultiplied);
        transient_.setDevicePixelRatio(overlay_.devicePixelRatio());
        transient_.fill(Qt::transparent);
    }
    return transient_;
}

void ScreenForm::transientChanged(const QRect &area)
{
    transientOwnUpdates_ += area;
    transientDrawn_ |= area;
    overlayWidget()->update(area);
}

void ScreenForm::clearOverlay()
{
    if (!overlayWidget_)
        return;
    overlay_.fill(Qt::transparent);
    if (!transient_.isNull())
        transient_.fill(Qt::transparent);
    transientOwnUpdates_ = QRegion();
    overlayDrawn_ = QRect();
    transientDrawn_ = QRect();
    overlayWidget_->update();
}
