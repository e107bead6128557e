// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per user and display: a second start brings the running copy to the front
// and ends. Used on a real window system only; offscreen starts (tests) are never hindered.
//
// The running copy listens on a Unix socket in a folder only its user can enter; a connection is the
// request to come to the front. A lock file beside the socket is held around "is a copy listening? else
// listen", so of starts at the same moment exactly one begins to serve.
#pragma once

#include <QObject>
#include <QString>
#include <sys/types.h>

class QSocketNotifier;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The folder of the socket and the lock: RUNTIME/lab2 where the runtime folder (XDG_RUNTIME_DIR) is
    // given and is the user's alone, else TEMP/lab2-UID. It is created with mode 0700 where missing.
    // Empty, with the reason in `problem` (Russian), when the folder is not a real folder (a symbolic
    // link, say), not the user's, or open to others.
    static QString Folder(const QString &runtimeDir, const QString &tempDir, uid_t uid, QString *problem);
    // The same for this process's user, XDG_RUNTIME_DIR and temporary folder.
    static QString Folder(QString *problem);

    // One name for each display: ":0", "unix:0", ":0.0" and "unix:0.0" are the same; "host:10.0" is
    // another; a Wayland display keeps its name. Safe as a file name.
    static QString DisplayKey(const QString &display);

    // Serves or asks in `folder` (from Folder()) for this display.
    SingleInstance(const QString &folder, const QString &display, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when a running copy listens: it has been asked to come to the front and this copy should
    // end. Otherwise this copy now serves (a socket left by a copy that died is taken over), or, where
    // that cannot be done, `problem()` says why and the program runs without the check.
    bool AnotherCopyRuns();
    QString problem() const { return problem_; }

    // Stops listening and removes the socket, as the program ends.
    void stopServing();

signals:
    void frontRequested();

private:
    bool lock();
    void unlock();
    void acceptAll();

    QString socketPath_;
    QString lockPath_;
    QString problem_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    dev_t socketDev_ = 0;
    ino_t socketIno_ = 0;
    QSocketNotifier *notifier_ = nullptr;
};
