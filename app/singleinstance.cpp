// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <unistd.h>

QString SingleInstance::SocketName(const QString &display)
{
    QString id = display;
    if (id.isEmpty())
        id = QStringLiteral("default");
    // ":1" and ":1.0" are the same display.
    static const QRegularExpression screenSuffix(QStringLiteral("(:\\d+)\\.\\d+$"));
    id.replace(screenSuffix, QStringLiteral("\\1"));
    for (QChar &c : id)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("lab2-%1").arg(id));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("lab2-%1-%2").arg(getuid()).arg(id));
}

SingleInstance::SingleInstance(const QString &socketName, QObject *parent) : QObject(parent), name_(socketName)
{
}

bool SingleInstance::askRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("front\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::AnotherCopyRuns()
{
    if (askRunningCopy())
        return true;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Another copy may have started at the same moment; else the socket is a dead copy's.
        if (askRunningCopy())
            return true;
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false; // no socket to be had: run anyway
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit frontRequested();
        }
    });
    return false;
}
