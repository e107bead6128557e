// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per user and display: a second start brings the running copy to the front
// and ends. Used on a real window system only; offscreen starts (tests) are never hindered.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The socket for this user and display ("wayland-0", ":1" or "host:10.0"), in the user's runtime
    // folder where there is one.
    static QString SocketName(const QString &display);

    explicit SingleInstance(const QString &socketName, QObject *parent = nullptr);

    // True when a running copy answered on the socket: it has been asked to come to the front and this
    // copy should end. Otherwise this copy now serves the socket (a stale one left by a crash is taken
    // over).
    bool AnotherCopyRuns();

signals:
    void frontRequested();

private:
    bool askRunningCopy() const;
    QString name_;
    QLocalServer *server_ = nullptr;
};
