#include "toolkit/toolkit.h"

#include "toolkit/formtimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVector>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// ---------------------------------------------------------------- fonts

int PointsToPixels(int points)
{
    // 96 dots per inch, rounded as the screens were designed: 36 pt -> 48 px, 14 pt -> 19 px.
    return int(std::lround(points * 96.0 / 72.0));
}

static QString FreeFace(const QString &name)
{
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return name;
}

QFont MakeFont(const QString &name, int points, bool bold, bool italic)
{
    QFont f(FreeFace(name));
    f.setPixelSize(PointsToPixels(points));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont ScreenFont()
{
    return MakeFont(QStringLiteral("MS Sans Serif"), 8);
}

void RegisterFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(QPaintDevice *device) : own_(device), p_(&own_)
{
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    font_ = MakeFont(QStringLiteral("Times New Roman"), 8);
    setBrushClear();
    setPen(Qt::black);
}

Canvas::Canvas(QPainter &painter) : p_(&painter)
{
    p_->setRenderHint(QPainter::Antialiasing, false);
    font_ = MakeFont(QStringLiteral("Times New Roman"), 8);
    setBrushClear();
    setPen(Qt::black);
}

void Canvas::setFont(const QString &name, int points, const QColor &color, bool bold)
{
    font_ = MakeFont(name, points, bold);
    fontColor_ = color;
}

void Canvas::setFontSize(int points)
{
    font_.setPixelSize(PointsToPixels(points));
}

void Canvas::setFontColor(const QColor &color)
{
    fontColor_ = color;
}

void Canvas::setPen(const QColor &color, int width)
{
    penColor_ = color;
    penWidth_ = std::max(1, width);
    QPen pen(penColor_);
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (penWidth_ == 1)
        pen.setCosmetic(true);
    p_->setPen(pen);
}

void Canvas::setBrushClear()
{
    p_->setBrush(Qt::NoBrush);
}

void Canvas::setBrushSolid(const QColor &color)
{
    p_->setBrush(color);
}

void Canvas::applyFont()
{
    p_->setFont(font_);
}

void Canvas::textOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    applyFont();
    const QPen saved = p_->pen();
    p_->setPen(fontColor_);
    const QFontMetrics fm(font_, p_->device());
    p_->drawText(x, y + fm.ascent(), text);
    p_->setPen(saved);
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    // The outline covers columns left .. right-1 and rows top .. bottom-1.
    if (p_->brush().style() != Qt::NoBrush)
        p_->fillRect(QRect(left, top, right - left, bottom - top), p_->brush());
    if (p_->pen().style() == Qt::NoPen)
        return;
    if (penWidth_ == 1) {
        // Whole logical pixels, so the outline keeps its weight at any device pixel ratio.
        const QColor color = p_->pen().color();
        p_->fillRect(QRect(left, top, right - left, 1), color);
        p_->fillRect(QRect(left, bottom - 1, right - left, 1), color);
        p_->fillRect(QRect(left, top, 1, bottom - top), color);
        p_->fillRect(QRect(right - 1, top, 1, bottom - top), color);
        return;
    }
    const QBrush savedBrush = p_->brush();
    p_->setBrush(Qt::NoBrush);
    p_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    p_->setBrush(savedBrush);
}

void Canvas::roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH)
{
    if (right <= left || bottom <= top)
        return;
    if (penWidth_ == 1 && ellipseW <= 6 && ellipseH <= 6 && right - left > 4 && bottom - top > 4) {
        // Small corners: straight edges stopping two pixels short of each corner, joined by one pixel
        // on the diagonal, in whole logical pixels like the plain rectangle.
        const QColor color = p_->pen().color();
        const int r = right - 1, b = bottom - 1;
        p_->fillRect(QRect(left + 2, top, r - left - 3, 1), color);
        p_->fillRect(QRect(left + 2, b, r - left - 3, 1), color);
        p_->fillRect(QRect(left, top + 2, 1, b - top - 3), color);
        p_->fillRect(QRect(r, top + 2, 1, b - top - 3), color);
        for (const QPoint corner : {QPoint(left + 1, top + 1), QPoint(r - 1, top + 1), QPoint(left + 1, b - 1),
                                    QPoint(r - 1, b - 1)})
            p_->fillRect(QRect(corner, QSize(1, 1)), color);
        return;
    }
    p_->drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), ellipseW / 2.0, ellipseH / 2.0);
}

void Canvas::moveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = penPos_;
    const QPoint to(x, y);
    penPos_ = to;
    if (from == to)
        return;
    if (penWidth_ == 1) {
        // Bresenham, leaving out the end point. The pixels are filled as whole logical pixels, merged
        // into runs along a row or a column, so the line stays solid at any device pixel ratio.
        int x0 = from.x(), y0 = from.y();
        const int dx = std::abs(to.x() - x0), sx = x0 < to.x() ? 1 : -1;
        const int dy = -std::abs(to.y() - y0), sy = y0 < to.y() ? 1 : -1;
        int err = dx + dy;
        const QColor color = p_->pen().color(); // also when a caller set the painter's pen itself
        QRect run(x0, y0, 1, 1);
        auto extend = [&run](int x, int y) {
            if (run.height() == 1 && y == run.top() && (x == run.right() + 1 || x == run.left() - 1)) {
                run = run.united(QRect(x, y, 1, 1));
                return true;
            }
            if (run.width() == 1 && x == run.left() && (y == run.bottom() + 1 || y == run.top() - 1)) {
                run = run.united(QRect(x, y, 1, 1));
                return true;
            }
            return false;
        };
        for (;;) {
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
            if (x0 == to.x() && y0 == to.y())
                break;
            if (!extend(x0, y0)) {
                p_->fillRect(run, color);
                run = QRect(x0, y0, 1, 1);
            }
        }
        p_->fillRect(run, color);
        return;
    }
    // Wide pens: the stroke covers the pixels from the start point up to the one before the end point,
    // whole pixels along its direction; an even width grows to the right of, or below, the line.
    const double len = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    const QPointF u((to.x() - from.x()) / len, (to.y() - from.y()) / len);
    const QPointF centre(0.5, 0.5);
    const QPointF side = penWidth_ % 2 == 0 ? QPointF(std::abs(u.y()), std::abs(u.x())) * 0.5 : QPointF();
    p_->drawLine(QPointF(from) + centre - u * 0.5 + side, QPointF(to) + centre - u * 0.5 + side);
}

void Canvas::draw(int x, int y, const QPixmap &picture)
{
    p_->drawPixmap(x, y, picture);
}

void Canvas::draw(int x, int y, const QImage &picture)
{
    p_->drawImage(x, y, picture);
}

void Canvas::stretchDraw(const QRect &target, const QPixmap &picture)
{
    if (picture.isNull())
        return;
    if (picture.size() == target.size() * picture.devicePixelRatio()) {
        p_->drawPixmap(target.topLeft(), picture);
        return;
    }
    p_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_->drawPixmap(target, picture);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void Canvas::drawTransparent(int x, int y, const QPixmap &keyedPicture)
{
    p_->drawPixmap(x, y, keyedPicture);
}

// ---------------------------------------------------------------- pictures

QPixmap MaskedByBottomLeft(const QImage &picture)
{
    if (picture.isNull())
        return QPixmap();
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = img.pixel(0, img.height() - 1) & 0xffffff;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xffffff) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

QImage LoadPicture(const QString &name)
{
    // Decoded once; later loads share the same pixels.
    static QHash<QString, QImage> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QImage img(QStringLiteral(":/assets/") + name);
    if (img.isNull())
        qWarning("picture %s is missing from the built-in assets", qPrintable(name));
    cache.insert(name, img);
    return img;
}

// ---------------------------------------------------------------- pauses and termination

static bool g_instantPauses = false;
static bool g_terminating = false;

void SetInstantPauses(bool on)
{
    if (g_instantPauses == on)
        return;
    g_instantPauses = on;
    FormTimer::ClockModeChanged();
}

bool InstantPauses()
{
    return g_instantPauses;
}

void ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PauseWithMessages(int milliseconds)
{
    if (g_terminating)
        return;
    if (g_instantPauses) {
        // What is pending first, then the timers that come due while the pause would last.
        ProcessMessages();
        FormTimer::AdvanceClock(milliseconds);
        return;
    }
    // A nested loop ended by a precise one-shot timer: input and repaints are handled while the
    // animation waits, and the core sleeps in the event dispatcher instead of spinning.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(std::max(0, milliseconds));
    loop.exec();
}

static std::function<void()> g_terminateHook;

void SetTerminateHook(std::function<void()> hook)
{
    g_terminateHook = std::move(hook);
}

void TerminateApplication()
{
    g_terminating = true;
    if (g_terminateHook)
        g_terminateHook();
    else
        // exit, not quit: quit first asks every visible window to close, and the screens refuse a close
        // (they hide instead), which would cancel the request.
        QCoreApplication::exit(0);
}

bool ApplicationTerminating()
{
    return g_terminating;
}

void ResetTerminating()
{
    g_terminating = false;
}

// ---------------------------------------------------------------- screens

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

ScreenForm *TopScreen()
{
    for (auto it = g_zorder.rbegin(); it != g_zorder.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible())
            return *it;
    return nullptr;
}

class OverlayLayer : public QWidget
{
public:
    OverlayLayer(QWidget *parent, const QImage *image) : QWidget(parent), image_(image)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setClipRegion(event->region());
        p.drawImage(0, 0, *image_);
    }

private:
    const QImage *image_;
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
    : QWidget(parent, Qt::Window), options_(options)
{
    Qt::WindowFlags flags = Qt::Window;
    if (options_.toolWindow)
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else if (options_.borderless)
        flags |= Qt::FramelessWindowHint;
    if (options_.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(options_.caption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, options_.formColor);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(ScreenFont());
    resize(options_.clientSize / 2); // created smaller; the show handler sets the real size
}

void ScreenForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FormShow();
        setFixedSize(options_.clientSize);
        centreOnDisplay();
        if (options_.keyPreview) {
            for (QWidget *w : findChildren<QWidget *>()) {
                w->removeEventFilter(this);
                w->installEventFilter(this);
            }
        }
    }
    QWidget::showEvent(event);
}

void ScreenForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        FormHide();
        emit hidden();
    }
}

void ScreenForm::centreOnDisplay()
{
    if (!options_.centred) {
        // The position is that of the window with its frame. Before the window is first mapped only the
        // window manager knows the frame, so the native window is told to place the frame there; a
        // plain move would put the client area there, and the calculator would open higher the first
        // time than afterwards.
        move(options_.position);
        if (QWindow *w = windowHandle())
            w->setFramePosition(options_.position);
        return;
    }
    const QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!scr)
        return;
    const QRect area = scr->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void ScreenForm::ShowScreen()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
    Raise(this);
    ScreenActivation::Activated(this);
}

void ScreenForm::CloseScreen()
{
    if (mainWindow_) {
        TerminateApplication();
        return;
    }
    const bool wasVisible = isVisible();
    hide();
    Drop(this);
    if (wasVisible) {
        if (ScreenForm *top = TopScreen()) {
            top->raise();
            top->activateWindow();
            ScreenActivation::Activated(top);
        }
    }
}

void ScreenForm::ShowModal()
{
    if (ApplicationTerminating())
        return;
    if (!isVisible()) {
        setWindowModality(Qt::ApplicationModal);
        // Parent to the calling screen so the window system keeps it above that screen.
        if (ScreenForm *caller = TopScreen(); caller && caller != this && parentWidget() != caller) {
            const Qt::WindowFlags keep = windowFlags();
            setParent(caller, keep);
        }
        show();
    }
    raise();
    activateWindow();
    Raise(this);
    ScreenActivation::Activated(this);
    ++modalDepth_;
    QEventLoop loop;
    connect(this, &ScreenForm::hidden, &loop, &QEventLoop::quit);
    if (isVisible() && !ApplicationTerminating())
        loop.exec();
    --modalDepth_;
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
    QPainter painter(this);
    painter.setClipRegion(event->region());
    Canvas canvas(painter);
    FormPaint(canvas);
}

void ScreenForm::keyPressEvent(QKeyEvent *event)
{
    QChar c = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (event->key() == Qt::Key_Escape)
        c = QChar(27);
    if (!c.isNull())
        FormKeyPress(c);
    QWidget::keyPressEvent(event);
}

bool ScreenForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (isVisible() && !ApplicationTerminating()) {
            ScreenForm *top = TopScreen();
            if (top && top != this) {
                // The window manager activated a screen that lies beneath the one on top (its focus
                // fallback, a window switcher, the screens above minimised): the screen on top stays the
                // active one, and the one beneath runs no activation handler (the title would start its
                // strip unseen).
                top->raise();
                top->activateWindow();
            } else {
                Raise(this);
                ScreenActivation::Activated(this);
            }
        }
    } else if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // The screens are never minimised. The window manager minimises a screen with the calculator
        // when the calculator's caption button is used; left so, the calculator's modal loop would wait
        // for a window out of the pupil's reach. Restored at once, both come back as they were.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized)) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                if (ScreenForm *top = TopScreen()) {
                    top->raise();
                    top->activateWindow();
                }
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
            c = QChar(27);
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
        overlay_ = QImage(options_.clientSize * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        overlay_.setDevicePixelRatio(devicePixelRatioF());
        overlay_.fill(Qt::transparent);
        overlayWidget_ = new OverlayLayer(this, &overlay_);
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
    if (area.isNull())
        w->update();
    else
        w->update(area);
}

void ScreenForm::clearOverlay()
{
    if (!overlayWidget_)
        return;
    overlay_.fill(Qt::transparent);
    overlayWidget_->update();
}

// ---------------------------------------------------------------- picture controls

PictureControl::PictureControl(QWidget *parent, int left, int top, int width, int height) : QWidget(parent)
{
    setGeometry(left, top, width, height);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(const QImage &picture)
{
    pendingAsset_.clear();
    picture_ = picture;
    rebuild();
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void PictureControl::setPictureFile(const QString &assetName)
{
    const QImageReader reader(QStringLiteral(":/assets/") + assetName);
    const QSize size = reader.size();
    if (!size.isValid()) {
        setPicture(LoadPicture(assetName)); // reports the missing picture
        return;
    }
    pendingAsset_ = assetName;
    picture_ = QImage();
    drawableStale_ = true;
    if (autoSize_)
        resize(size);
    update();
}

void PictureControl::decodePending() const
{
    if (!pendingAsset_.isEmpty()) {
        picture_ = LoadPicture(pendingAsset_);
        pendingAsset_.clear();
        drawableStale_ = true;
    }
    if (drawableStale_) {
        drawable_ = transparent_ ? MaskedByBottomLeft(picture_) : QPixmap::fromImage(picture_);
        drawableStale_ = false;
    }
}

const QImage &PictureControl::picture() const
{
    decodePending();
    return picture_;
}

const QPixmap &PictureControl::drawable() const
{
    decodePending();
    return drawable_;
}

void PictureControl::setTransparent(bool on)
{
    transparent_ = on;
    rebuild();
}

void PictureControl::setHandCursor(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PictureControl::rebuild()
{
    drawableStale_ = true;
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    const QPixmap &pixmap = drawable();
    if (pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mouseDown(event->button(), event->position().toPoint());
}

void PictureControl::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    QPointer<PictureControl> self(this);
    if (click)
        emit clicked();
    if (self)
        emit mouseUp(event->button(), pos);
}

// ---------------------------------------------------------------- labels

TextLabel::TextLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font,
                     const QColor &color)
    : QLabel(parent)
{
    setFont(font);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setColor(color);
    move(left, top);
    setCaption(text);
}

void TextLabel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void TextLabel::setBackground(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TextLabel::setHandCursor(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TextLabel::setAutoSize(bool on)
{
    autoSize_ = on;
}

void TextLabel::setCaption(const QString &text)
{
    setText(text);
    if (autoSize_)
        adjustSize();
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    if (wordWrap() || !isEnabled() || text().contains(QLatin1Char('\n'))) {
        QLabel::paintEvent(event);
        return;
    }
    // A one-line caption is drawn like every canvas text, by the top-left corner of its cell, so it
    // lands on the same pixels at any device pixel ratio.
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(0, QFontMetrics(font(), this).ascent(), text());
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
