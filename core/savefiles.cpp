// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/savefiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

struct Fault
{
    int error = 0;
    SaveStep step = SaveStep::CheckFolder;
};

// A rename that never replaces an existing file: atomically where the file system can, else by a
// hard link, else (shares without either) by a check just before the rename.
int RenameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT || errno == EACCES || errno == ENOSPC || errno == EROFS)
        return errno;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

class Saver
{
public:
    Saver(const QString &folder, const SaveFaultHook &hook) : folder_(folder), hook_(hook) {}
    ~Saver()
    {
        // Whatever did not end up complete is removed: temporary files always, renamed ones unless kept.
        for (int i = 0; i < temp_.size(); ++i) {
            if (final_.at(i).isEmpty())
                ::unlink(temp_.at(i).constData());
            else if (!keep_)
                ::unlink(final_.at(i).constData());
        }
    }

    bool checkFolder()
    {
        if (injected(SaveStep::CheckFolder, folder_))
            return false;
        struct stat st;
        if (::stat(Native(folder_).constData(), &st) != 0)
            return fail(SaveStep::CheckFolder, errno);
        if (!S_ISDIR(st.st_mode))
            return fail(SaveStep::CheckFolder, ENOTDIR);
        return true;
    }

    bool writeTemporary(const QString &stem, const SaveItem &item)
    {
        QByteArray path;
        int fd = -1;
        for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
            const QString name = QStringLiteral(".%1.%2.%3.part")
                                     .arg(stem, item.extension)
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            const QString full = QDir(folder_).filePath(name);
            if (injected(SaveStep::OpenTemporary, full))
                return false;
            path = Native(full);
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST)
                return fail(SaveStep::OpenTemporary, errno);
        }
        if (fd < 0)
            return fail(SaveStep::OpenTemporary, EEXIST);
        temp_.append(path);
        final_.append(QByteArray());
        const bool ok = writeAll(fd, QString::fromLocal8Bit(path), item.bytes);
        const int closeError = ::close(fd) == 0 ? 0 : errno;
        if (!ok || injected(SaveStep::Close, QString::fromLocal8Bit(path)))
            return false;
        return closeError ? fail(SaveStep::Close, closeError) : true;
    }

    // Renames the temporaries to the first free stem; false with the fault set when that fails.
    bool publish(const QString &stem, const QVector<SaveItem> &items, std::atomic<SaveState> *state, QStringList *paths)
    {
        for (int n = 1; n < 1000; ++n) {
            const QString candidate = n == 1 ? stem : QStringLiteral("%1_%2").arg(stem).arg(n);
            bool taken = false;
            for (int i = 0; i < items.size() && !taken; ++i) {
                if (state && state->load() == SaveState::Cancelled)
                    return fail(SaveStep::Rename, ETIMEDOUT);
                const QString target = QDir(folder_).filePath(candidate + QLatin1Char('.') + items.at(i).extension);
                if (injected(SaveStep::Rename, target))
                    return false;
                const QByteArray to = Native(target);
                const int e = RenameNoReplace(temp_.at(i), to);
                if (e == EEXIST)
                    taken = true;
                else if (e)
                    return fail(SaveStep::Rename, e);
                else
                    final_[i] = to;
            }
            if (!taken) {
                SaveState running = SaveState::Running;
                if (state && !state->compare_exchange_strong(running, SaveState::Committed))
                    return fail(SaveStep::Rename, ETIMEDOUT); // given up on meanwhile: the set goes again
                keep_ = true;
                paths->clear();
                for (const QByteArray &f : final_)
                    paths->append(QFile::decodeName(f));
                return true;
            }
            // Another file holds this name: give back what this set took and try the next suffix.
            for (int i = 0; i < final_.size(); ++i) {
                if (final_.at(i).isEmpty())
                    continue;
                if (::rename(final_.at(i).constData(), temp_.at(i).constData()) != 0)
                    return fail(SaveStep::Rename, errno);
                final_[i].clear();
            }
        }
        return fail(SaveStep::Rename, EEXIST);
    }

    Fault fault() const { return fault_; }

private:
    bool injected(SaveStep step, const QString &path)
    {
        if (!hook_)
            return false;
        if (const int e = hook_(step, path)) {
            fault_ = {e, step};
            return true;
        }
        return false;
    }
    bool fail(SaveStep step, int error)
    {
        fault_ = {error, step};
        return false;
    }

    bool writeSpan(int fd, const char *data, qsizetype size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(SaveStep::Write, errno);
            }
            data += n;
            size -= n;
        }
        return true;
    }

    bool writeAll(int fd, const QString &path, const QByteArray &bytes)
    {
        // The hook is asked halfway, so a fault can strike with part of the file on disk.
        const qsizetype half = bytes.size() / 2;
        if (!writeSpan(fd, bytes.constData(), half) || injected(SaveStep::Write, path) ||
            !writeSpan(fd, bytes.constData() + half, bytes.size() - half))
            return false;
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            return fail(SaveStep::Write, errno);
        return true;
    }

    QString folder_;
    const SaveFaultHook &hook_;
    QVector<QByteArray> temp_;  // per item: its temporary name
    QVector<QByteArray> final_; // per item: its name in the folder once renamed, else empty
    bool keep_ = false;
    Fault fault_;
};

} // namespace

QString SaveFaultReason(int error, SaveStep step)
{
    switch (error) {
    case ETIMEDOUT: return QStringLiteral(u"папка отчетов не ответила вовремя");
    case ENOSPC:
    case EDQUOT: return QStringLiteral(u"на диске нет места");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral(u"нет права записи в папку отчетов");
    case ENOTDIR: return QStringLiteral(u"папка отчетов указана неверно");
    case ENOENT:
    case ESTALE:
    case ENODEV:
    case ENXIO:
        return step == SaveStep::CheckFolder ? QStringLiteral(u"папка отчетов не найдена")
                                             : QStringLiteral(u"папка отчетов пропала во время записи");
    case EIO:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET: return QStringLiteral(u"папка отчетов недоступна");
    default: break;
    }
    return QStringLiteral(u"ошибка записи в папку отчетов");
}

namespace {
const char *StepName(SaveStep step)
{
    switch (step) {
    case SaveStep::CheckFolder: return "looking for the folder";
    case SaveStep::OpenTemporary: return "creating a file";
    case SaveStep::Write: return "writing";
    case SaveStep::Close: return "closing a file";
    case SaveStep::Rename: return "naming a file";
    }
    return "";
}
} // namespace

SaveOutcome SaveFileSet(const QString &folder, const QString &stem, const QVector<SaveItem> &items,
                        const SaveFaultHook &hook, std::atomic<SaveState> *state)
{
    SaveOutcome out;
    Saver saver(folder, hook);
    bool ok = saver.checkFolder();
    for (int i = 0; ok && i < items.size(); ++i)
        ok = saver.writeTemporary(stem, items.at(i));
    if (ok)
        ok = saver.publish(stem, items, state, &out.paths);
    out.ok = ok;
    if (!ok) {
        const Fault f = saver.fault();
        out.reason = SaveFaultReason(f.error, f.step);
        out.detail = QStringLiteral("%1: %2: %3")
                         .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(StepName(f.step)),
                              QString::fromLocal8Bit(std::strerror(f.error)));
    }
    return out;
}
