// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one top-level window: every full screen is a page of it, and the small modal windows
// are dialogs transient for it.
#pragma once

#include <QWidget>

class LabWindow : public QWidget
{
    Q_OBJECT
public:
    // The window, made on first use (hidden, 800x600, frameless).
    static LabWindow *Instance();
    static LabWindow *IfExists();
    // Deletes the window once no page or dialog is left in it (the end of the program).
    static void Release();

    // Centred on its display at its fixed size; on a desktop smaller than the window its top-left
    // corner stays on the desktop, so the buttons at the top ("выход", "назад", "заново") can be reached.
    void centreOnDisplay();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    LabWindow();
};
