// The small toolkit layer the screens are written against: full screens, the canvas with its drawing
// conventions, picture controls, labels, the message-dispatching pause and program termination.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

// Client size of every full screen.
inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// The named colours of the screens.
namespace clr {
inline const QColor yellow{255, 255, 0};
inline const QColor white{255, 255, 255};
inline const QColor aqua{0, 255, 255};
inline const QColor lime{0, 255, 0};
inline const QColor fuchsia{255, 0, 255};
inline const QColor navy{0, 0, 128};
inline const QColor black{0, 0, 0};
inline const QColor red{255, 0, 0};
} // namespace clr

// Fonts are given by name and size in points at 96 dots per inch, whatever the display, so the layout
// is the same everywhere. Windows face names map onto their metric-compatible free faces.
int PointsToPixels(int points);
QFont MakeFont(const QString &name, int points, bool bold = false, bool italic = false);
QFont ScreenFont(); // "MS Sans Serif" 8 points: controls without a font of their own
void RegisterFontSubstitutes();

// Drawing with the conventions of the screens: texts by the top-left corner of their character cell,
// rectangles with exclusive right and bottom edges, lines that leave out their end point.
class Canvas
{
public:
    explicit Canvas(QPaintDevice *device);
    explicit Canvas(QPainter &painter); // draws through a painter someone else owns

    void setFont(const QString &name, int points, const QColor &color, bool bold = false);
    void setFontSize(int points);
    void setFontColor(const QColor &color);
    void setPen(const QColor &color, int width = 1);
    void setBrushClear();
    void setBrushSolid(const QColor &color);

    void textOut(int x, int y, const QString &text);
    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2) { moveTo(x1, y1); lineTo(x2, y2); }

    void draw(int x, int y, const QPixmap &picture);               // plain, opaque
    void draw(int x, int y, const QImage &picture);
    void stretchDraw(const QRect &target, const QPixmap &picture); // scaled to the rectangle
    // Draws a picture leaving out the pixels of its transparent colour (the bottom-left pixel's).
    void drawTransparent(int x, int y, const QPixmap &keyedPicture);

    QPainter &painter() { return *p_; }

private:
    void applyFont();
    QPainter own_;
    QPainter *p_;
    QFont font_;
    QColor fontColor_ = Qt::black;
    QColor penColor_ = Qt::black;
    int penWidth_ = 1;
    QPoint penPos_;
};

// A picture whose transparent colour is taken from its bottom-left pixel, turned into an alpha mask
// once so drawing it is a single blit.
QPixmap MaskedByBottomLeft(const QImage &picture);
QImage LoadPicture(const QString &name); // from the built-in assets, e.g. "fon.png"; decoded once

// Message-dispatching pause: waits the given milliseconds in a nested event loop ended by a timer
// (no polling, no busy core). With instant pauses switched on (tests), it dispatches what is pending
// once, moves the stepped clock of the screens' timers on by the pause (FormTimer) and returns at once,
// so animations run without real waiting and in the order real time would give them.
void PauseWithMessages(int milliseconds);
void SetInstantPauses(bool on);
bool InstantPauses();
void ProcessMessages();

// Ending the program: the flag animations look at to leave their loops, and the request itself.
void TerminateApplication();
bool ApplicationTerminating();
void ResetTerminating(); // tests only: allow a fresh run after a terminate request
// Tests only: what a terminate request does instead of quitting the application (the flag is still set).
void SetTerminateHook(std::function<void()> hook);

// A full screen (or the message window): a top-level window created hidden, shown centred at its
// client size, closed by hiding it. Subclasses override the Form* handlers.
class ScreenForm : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QSize clientSize{screenWidth, screenHeight};
        QColor formColor = clr::navy;
        bool alwaysOnTop = false;
        bool keyPreview = false;
        bool borderless = true;
        bool toolWindow = false;  // the calculator: narrow caption, close button only
        bool centred = true;      // centred on the display when shown, else placed at `position`
        QPoint position;
        QString caption;
    };

    explicit ScreenForm(const Options &options, QWidget *parent = nullptr);

    // Shows the screen: its show handler runs, it is centred at its size, made visible and brought
    // to the front. Showing a visible screen only brings it to the front.
    void ShowScreen();
    // Closes the screen: hides it; the main window instead ends the program.
    void CloseScreen();
    // Shows the screen modally above every other screen and returns when it has been closed.
    void ShowModal();
    bool IsModalShowing() const { return modalDepth_ > 0; }

    // Asks for a repaint of the whole screen; the screen's paint handler then runs in full.
    void Repaint();

    void setMainWindow(bool main) { mainWindow_ = main; }
    bool isMainWindow() const { return mainWindow_; }

    // The layer for drawings put straight onto the screen during animations: it lies above the
    // screen's painting and its picture controls (but below edit boxes and push buttons, which are
    // stacked above it by the screen). Drawings stay until cleared.
    QImage &overlayImage();
    void overlayChanged(const QRect &area = QRect());
    void clearOverlay();
    QWidget *overlayWidget();

protected:
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormPaint(Canvas &) {}
    virtual void FormActivate() {}
    // Key preview: the typed character reaches the screen first; set it to 0 to swallow it.
    virtual void FormKeyPress(QChar &) {}

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void hidden();

private:
    friend class ScreenActivation;
    void centreOnDisplay();
    Options options_;
    bool mainWindow_ = false;
    int modalDepth_ = 0;
    QImage overlay_;
    QWidget *overlayWidget_ = nullptr;
};

// A picture control: sized to its picture, optionally transparent by the bottom-left pixel's colour,
// optionally with the hand cursor; siblings stack in creation order over the parent's painting.
class PictureControl : public QWidget
{
    Q_OBJECT
public:
    PictureControl(QWidget *parent, int left, int top, int width = 0, int height = 0);

    void setPicture(const QImage &picture); // the control takes the picture's size (auto size)
    // A built-in picture, decoded the first time it is needed (start-up reads only its size).
    void setPictureFile(const QString &assetName);
    const QImage &picture() const;
    void copyPictureFrom(const PictureControl &other) { setPicture(other.picture()); }
    void setTransparent(bool on);
    bool isTransparent() const { return transparent_; }
    void setHandCursor(bool on);
    void setAutoSize(bool on) { autoSize_ = on; }
    // The picture as drawn: masked when transparent.
    const QPixmap &drawable() const;

signals:
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void decodePending() const;
    mutable QImage picture_;
    mutable QPixmap drawable_;
    mutable QString pendingAsset_;
    mutable bool drawableStale_ = false;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool leftDown_ = false;
};

// A text label on a clear background; with a click handler it serves as a link.
class TextLabel : public QLabel
{
    Q_OBJECT
public:
    TextLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font, const QColor &color);
    void setColor(const QColor &color);
    void setBackground(const QColor &color); // opaque background instead of the clear one
    void setHandCursor(bool on);
    void setAutoSize(bool on);
    void setCaption(const QString &text); // text, resized to it when auto size is on

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool autoSize_ = true;
};
