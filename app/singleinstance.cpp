// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString Refused(const QString &reason)
{
    return reason + QStringLiteral(u"; программа запускается без проверки, не запущена ли она уже.");
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool PrivateFolderOf(const QByteArray &path, uid_t uid)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

// A start waits this long for another start's check; past it (a copy stopped in the middle) it runs.
constexpr int kLockWaitMs = 10000;

bool UnixAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= qsizetype(sizeof(address->sun_path)))
        return false;
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

QString SingleInstance::Folder(const QString &runtimeDir, const QString &tempDir, uid_t uid, QString *problem)
{
    // A runtime folder that is not the user's alone (a session's left over by su) gives no protection.
    const QString folder = !runtimeDir.isEmpty() && PrivateFolderOf(QFile::encodeName(runtimeDir), uid)
                               ? QDir(runtimeDir).filePath(QStringLiteral("lab2"))
                               : QDir(tempDir).filePath(QStringLiteral("lab2-%1").arg(uid));
    const QByteArray path = QFile::encodeName(folder);
    QString reason;
    struct stat st;
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        reason = QStringLiteral(u"Не удалось создать папку %1: %2").arg(folder, SystemError());
    else if (::lstat(path.constData(), &st) != 0)
        reason = QStringLiteral(u"Не удалось открыть папку %1: %2").arg(folder, SystemError());
    else if (S_ISLNK(st.st_mode))
        reason = QStringLiteral(u"%1 — символическая ссылка, а не папка").arg(folder);
    else if (!S_ISDIR(st.st_mode))
        reason = QStringLiteral(u"%1 — не папка").arg(folder);
    else if (st.st_uid != uid)
        reason = QStringLiteral(u"Папка %1 принадлежит другому пользователю").arg(folder);
    else if ((st.st_mode & 077) != 0)
        reason = QStringLiteral(u"Папка %1 открыта другим пользователям (права %2, нужны 700)")
                     .arg(folder, QString::number(st.st_mode & 0777, 8));
    if (reason.isEmpty())
        return folder;
    if (problem)
        *problem = Refused(reason);
    return QString();
}

QString SingleInstance::Folder(QString *problem)
{
    return Folder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), ::getuid(), problem);
}

QString SingleInstance::DisplayKey(const QString &display)
{
    QString d = display.trimmed();
    // [host]:display[.screen]; "unix" as the host is the local display too.
    static const QRegularExpression x11(QStringLiteral("^(.*):(\\d+)(\\.\\d+)?$"));
    if (const QRegularExpressionMatch m = x11.match(d); m.hasMatch()) {
        const QString host = m.captured(1) == QLatin1String("unix") ? QString() : m.captured(1);
        d = host + QLatin1Char(':') + m.captured(2);
    }
    if (d.isEmpty())
        d = QStringLiteral("default");
    // Escaped rather than replaced, so two displays never share a name.
    return QString::fromLatin1(QUrl::toPercentEncoding(d, QByteArrayLiteral("-_.")));
}

SingleInstance::SingleInstance(const QString &folder, const QString &display, QObject *parent) : QObject(parent)
{
    if (folder.isEmpty())
        return;
    const QString key = DisplayKey(display);
    socketPath_ = QDir(folder).filePath(key + QStringLiteral(".socket"));
    lockPath_ = QDir(folder).filePath(key + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    stopServing();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

bool SingleInstance::lock()
{
    if (lockFd_ < 0)
        lockFd_ = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        return false;
    const QDeadlineTimer deadline(kLockWaitMs);
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

void SingleInstance::unlock()
{
    ::flock(lockFd_, LOCK_UN);
}

bool SingleInstance::AnotherCopyRuns()
{
    if (socketPath_.isEmpty())
        return false;
    sockaddr_un address;
    if (!UnixAddress(socketPath_, &address)) {
        problem_ = Refused(QStringLiteral(u"Путь %1 слишком длинен для сокета").arg(socketPath_));
        return false;
    }
    if (!lock()) {
        problem_ =
            Refused(lockFd_ < 0 ? QStringLiteral(u"Нет доступа к файлу блокировки %1: %2").arg(lockPath_, SystemError())
                                : QStringLiteral(u"Файл блокировки %1 занят другим запуском дольше %2 с")
                                      .arg(lockPath_)
                                      .arg(kLockWaitMs / 1000));
        return false;
    }
    const auto *sa = reinterpret_cast<const sockaddr *>(&address);
    // Never blocks: a copy too busy to take the connection at once (a full queue) still runs.
    const int ask = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool answered = ask >= 0 && (::connect(ask, sa, sizeof(address)) == 0 || errno == EAGAIN);
    if (ask >= 0)
        ::close(ask);
    if (answered) {
        unlock();
        return true;
    }

    // Nobody listens: what is left at the name is a dead copy's socket, ours to take over (the lock is
    // held, so no other start is doing the same).
    struct stat st;
    if (::lstat(address.sun_path, &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(address.sun_path);
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, sa, sizeof(address)) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::stat(address.sun_path, &st) != 0) {
        problem_ = Refused(QStringLiteral(u"Не удалось открыть сокет %1: %2").arg(socketPath_, SystemError()));
        if (listenFd_ >= 0)
            ::close(listenFd_);
        listenFd_ = -1;
        unlock();
        return false;
    }
    socketDev_ = st.st_dev;
    socketIno_ = st.st_ino;
    unlock();

    notifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
    // A start that comes while the program ends must not find it listening.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SingleInstance::stopServing);
    return false;
}

void SingleInstance::acceptAll()
{
    bool asked = false;
    int fd;
    while ((fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        // The folder lets no one else in; the peer's account is checked all the same.
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid())
            asked = true;
        ::close(fd);
    }
    if (asked)
        emit frontRequested();
}

void SingleInstance::stopServing()
{
    if (listenFd_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    // Under the lock, and only our own socket: a copy that has just taken over keeps its.
    const bool locked = lock();
    ::close(listenFd_);
    listenFd_ = -1;
    const QByteArray path = QFile::encodeName(socketPath_);
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && st.st_dev == socketDev_ && st.st_ino == socketIno_)
        ::unlink(path.constData());
    if (locked)
        unlock();
}
