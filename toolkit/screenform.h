// SPDX-License-Identifier: GPL-3.0-or-later
// A full screen of the program, or one of its modal windows.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/colours.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

// Client size of every full screen.
inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// A full screen, a page of the one lab window, created hidden and closed by hiding it; or one of the
// small modal windows (the message, the calculator), a dialog of the lab window. Subclasses override the
// Form* handlers.
class ScreenForm : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QSize clientSize{screenWidth, screenHeight};
        QColor formColor = clr::navy;
        // The paint handler covers every pixel (a full-screen picture), so the form colour is not
        // filled beneath it first.
        bool paintingCoversClient = false;
        // The paint handler draws the same picture at every paint, whatever happens on the screen: it
        // is drawn once into a picture the screen keeps (800x600 pixels, 1.9 MB), and every paint after
        // copies its part from there.
        bool paintingNeverChanges = false;
        // What the drawings on the layer above the painting (overlayImage, transientImage) can reach;
        // empty: the whole screen. The layer's images cover this area only.
        QRect drawingArea;
        // A small window of its own, transient for the lab window, instead of a page of it.
        bool dialog = false;
        bool keyPreview = false;
        bool borderless = true;
        bool toolWindow = false; // the calculator: narrow caption, close button only
        bool centred = true;     // centred on the display when shown, else placed at `position`
        QPoint position;
        QString caption;
        QColor focusColor = clr::yellow; // the keyboard's focus frame
    };

    explicit ScreenForm(const Options &options, QWidget *parent = nullptr);

    // Shows the screen: its show handler runs, it is centred at its size, made visible and brought
    // to the front. Showing an open screen only brings it to the front.
    void ShowScreen();
    // Closes the screen: hides it; the main window instead ends the program.
    void CloseScreen();
    // Shows the screen modally above every other screen and returns when it has been closed.
    void ShowModal();
    bool IsModalShowing() const { return modalDepth_ > 0; }
    // Shown and not closed since: on top, or a page covered by the screens opened after it (a covered
    // page is hidden, so it takes no focus, is not read out and is not painted).
    bool isOpen() const;
    bool isPage() const { return !options_.dialog; }
    // The open screen on top, the modal windows included.
    static ScreenForm *TopScreen();

    // Brings the lab window back from minimised, it and its open dialogs to the front and the screen on
    // top active (a second start of the program asks for this).
    static void BringProgramToFront();
    // The lab window has become the active window: the page on top takes it as its own activation.
    static void LabWindowActivated();
    // Tab's round through the screen's controls, in this order from the screen itself.
    void setTabRound(std::initializer_list<QWidget *> controls);

    // Asks for a repaint of the whole screen; the screen's paint handler then runs in full.
    void Repaint();

    // What screen readers call the window: a window, or a dialog for the small modal ones.
    QAccessible::Role accessibleRole() const { return accessibleRole_; }
    void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }

    void setMainWindow(bool main) { mainWindow_ = main; }
    bool isMainWindow() const { return mainWindow_; }

    // The layer for drawings put straight onto the screen during animations: it lies above the
    // screen's painting and its picture controls (but below edit boxes and push buttons, which are
    // stacked above it by the screen). Drawings stay until cleared; they show where overlayChanged()
    // reports them (no area: the whole layer). The image covers the drawing area: its pixel (0, 0) is
    // the area's top-left corner, and overlayChanged takes screen coordinates.
    QImage &overlayImage();
    void overlayChanged(const QRect &area = QRect());
    void clearOverlay();
    QWidget *overlayWidget();
    // Drawings on the same layer that vanish where the screen is next repainted for any other reason
    // than the drawing itself.
    QImage &transientImage();
    void transientChanged(const QRect &area);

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
    void giveFirstFocus(bool afresh);
    void windowActivated();
    void tellArrival();
    // A page covered by another page is hidden without its hide handler, and shown again without its
    // show handler, with the focus where it was.
    void cover();
    void uncover();
    bool open_ = false;
    bool covering_ = false;
    bool uncovering_ = false;
    QPointer<QWidget> coveredFocus_;
    bool mainWindow_ = false;
    QAccessible::Role accessibleRole_ = QAccessible::Window;
    int modalDepth_ = 0;
    QImage painted_; // the picture of a painting that never changes, once drawn
    QImage overlay_;
    QImage transient_;
    QRegion transientOwnUpdates_; // repaints asked for by the transient drawings themselves
    QRect overlayDrawn_;          // what overlayChanged has reported since the layer was last cleared
    QRect transientDrawn_;        // what transientChanged has reported since then, less what was wiped
    QWidget *overlayWidget_ = nullptr;
    QRect layerArea_; // where the layer's images lie on the screen
};
