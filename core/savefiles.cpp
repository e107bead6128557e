// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/savefiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system calls below take bytes, so each path is encoded the way Qt encodes file names;
// QFile::decodeName is the way back.
QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// The error number is kept with its step because SaveFaultReason words some errors by both: ENOENT
// at CheckFolder means the folder was not found, at a later step that it vanished.
struct Fault
{
    int error = 0;
    SaveStep step = SaveStep::CheckFolder;
};

// This computer's name as a part of a file name: letters, digits and '-' only, so '.' splits the name.
QString HostPart()
{
    QString out;
    for (QChar c : QSysInfo::machineHostName())
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-')
            out.append(c);
    // The bound is 40 characters. A host name with no permitted character left becomes "host", so
    // this part of the prefix is never empty.
    return out.left(40).isEmpty() ? QStringLiteral("host") : out.left(40);
}

// Shared by TemporaryFileName and RemoveStaleTemporaryFiles, which must agree on it. A process
// number means something only on its own computer, hence the host part. The closing dot keeps user
// 100 from matching the files of user 1000: host "pc12" and user 1000 give ".lab2.pc12.1000.".
QString OwnTemporaryPrefix()
{
    return QStringLiteral(".lab2.%1.%2.").arg(HostPart()).arg(::getuid());
}

// One object serves one set: checkFolder, then writeTemporary for each item in order, then
// publish. A false return leaves the cause in fault_, and the destructor does the cleaning up, so
// the steps themselves need no undo code.
class Saver
{
public:
    Saver(const QString &folder, const SaveFaultHook &hook) : folder_(folder), hook_(hook) {}
    ~Saver()
    {
        // Whatever did not end up complete is removed: temporary files and claims always, renamed files
        // unless the set was kept. Each name removed here is one this set created itself.
        for (const Item &it : items_) {
            if (!it.renamed)
                ::unlink(it.temp.constData());
            // With two items and a failure at the second rename, this removes both the first
            // finished file and the second empty claim.
            if (!it.final.isEmpty() && (!keep_ || !it.renamed))
                ::unlink(it.final.constData());
        }
    }

    bool checkFolder()
    {
        if (injected(SaveStep::CheckFolder, folder_))
            return false;
        struct stat st;
        // stat follows symbolic links, so a link to a folder is accepted as the folder.
        if (::stat(Native(folder_).constData(), &st) != 0)
            return fail(SaveStep::CheckFolder, errno);
        if (!S_ISDIR(st.st_mode))
            return fail(SaveStep::CheckFolder, ENOTDIR);
        return true;
    }

    bool writeTemporary(const SaveItem &item)
    {
        QByteArray path;
        int fd = -1;
        // A name that already exists costs one attempt and a new random number; any other error
        // ends the loop at once. After 20 taken names the step fails with EEXIST.
        for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
            const QString full = QDir(folder_).filePath(
                TemporaryFileName(item.extension, QRandomGenerator::global()->generate(), ::getpid()));
            if (injected(SaveStep::OpenTemporary, full))
                return false;
            path = Native(full);
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST)
                return fail(SaveStep::OpenTemporary, errno);
        }
        if (fd < 0)
            return fail(SaveStep::OpenTemporary, EEXIST);
        // Recorded as soon as the file exists, before anything else can fail, so the destructor
        // knows of it. Appending in call order also makes items_[i] belong to item i, which
        // publish relies on.
        items_.append({path, QByteArray(), false});
        // The teacher's account reads what the pupil's wrote, whatever the pupil's umask.
        const bool ok = ::fchmod(fd, 0644) == 0 ? writeAll(fd, QString::fromLocal8Bit(path), item.bytes)
                                                : fail(SaveStep::OpenTemporary, errno);
        // Closed even after a failed write, so no descriptor leaks. The result matters because a
        // network file system may report a delayed write error only here; it is reported only if
        // nothing failed earlier, so the first fault stands.
        const int closeError = ::close(fd) == 0 ? 0 : errno;
        if (!ok || injected(SaveStep::Close, QString::fromLocal8Bit(path)))
            return false;
        return closeError ? fail(SaveStep::Close, closeError) : true;
    }

    // Claims the first stem whose names are all free, then renames the temporary files over the claims;
    // false with the fault set when that fails.
    bool publish(const QString &stem, const QVector<SaveItem> &items, std::atomic<SaveState> *state, QStringList *paths)
    {
        bool claimed = false;
        // The bare stem is tried first, then stem_2 up to stem_999.
        for (int n = 1; n < 1000 && !claimed; ++n) {
            const QString candidate = n == 1 ? stem : QStringLiteral("%1_%2").arg(stem).arg(n);
            claimed = true;
            for (int i = 0; i < items.size() && claimed; ++i) {
                const QString target = QDir(folder_).filePath(candidate + QLatin1Char('.') + items.at(i).extension);
                if (injected(SaveStep::Claim, target))
                    return false;
                const QByteArray to = Native(target);
                // O_EXCL makes the check and the creation one step: of two programs wanting the
                // same name, only one gets it.
                const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
                if (fd >= 0) {
                    ::close(fd);
                    // Noted at once, so the claim is released below or by the destructor if a
                    // later name fails.
                    items_[i].final = to;
                } else if (errno == EEXIST) {
                    // Also ends the inner loop through its condition. If the pdf name is free and
                    // the csv name taken, the pdf claim is dropped and both try the next suffix.
                    claimed = false;
                } else {
                    return fail(SaveStep::Claim, errno);
                }
            }
            if (!claimed) {
                // Another file holds one of the names: let go of this stem's claims, all empty and ours.
                for (Item &it : items_) {
                    if (!it.final.isEmpty())
                        ::unlink(it.final.constData());
                    // Forgotten once released: another program may take the name now, and the
                    // destructor must not remove that file.
                    it.final.clear();
                }
            }
        }
        if (!claimed)
            return fail(SaveStep::Claim, EEXIST);
        for (Item &it : items_) {
            // Only an early way out between renames; the exchange after the loop is what decides.
            if (state && state->load() == SaveState::Cancelled)
                return fail(SaveStep::Rename, ETIMEDOUT);
            if (injected(SaveStep::Rename, QFile::decodeName(it.final)))
                return false;
            // Over this set's own empty claim: nobody else's file can be there.
            if (::rename(it.temp.constData(), it.final.constData()) != 0)
                return fail(SaveStep::Rename, errno);
            it.renamed = true;
        }
        // The exchange needs a variable for the expected value. It moves Running to Committed in
        // one step, so a cancellation comes either before it, and the set is dropped, or too late
        // to count.
        SaveState running = SaveState::Running;
        if (state && !state->compare_exchange_strong(running, SaveState::Committed))
            return fail(SaveStep::Rename, ETIMEDOUT); // given up on meanwhile: the set goes again
        // From here on the destructor leaves the renamed files in place. Setting it any earlier
        // would let a cancelled set survive.
        keep_ = true;
        paths->clear();
        for (const Item &it : items_)
            paths->append(QFile::decodeName(it.final));
        return true;
    }

    Fault fault() const { return fault_; }

private:
    // Asked before the real call, so a fault from the hook takes its place and is recorded like a
    // system error. An empty hook never interferes.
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
    // Returns false in every case, so a caller can record the fault and leave in one statement.
    bool fail(SaveStep step, int error)
    {
        fault_ = {error, step};
        return false;
    }

    bool writeSpan(int fd, const char *data, qsizetype size)
    {
        // write may take fewer bytes than asked: if 60 of 100 are taken, the next call starts at
        // byte 60 with 40 left. A call interrupted by a signal is simply repeated.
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
        // Five bytes go as two and three. An empty item writes nothing, yet the hook is still
        // asked.
        if (!writeSpan(fd, bytes.constData(), half) || injected(SaveStep::Write, path) ||
            !writeSpan(fd, bytes.constData() + half, bytes.size() - half))
            return false;
        // Flushed before publish can give the file its final name. EINVAL and EROFS mean that the
        // descriptor does not support syncing, not that data was lost, so they are let through.
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            return fail(SaveStep::Write, errno);
        return true;
    }

    struct Item
    {
        QByteArray temp;  // its temporary name
        QByteArray final; // the name claimed for it, else empty
        bool renamed = false;
    };
    QString folder_;
    // A reference, not a copy: the caller's hook must outlive this object.
    const SaveFaultHook &hook_;
    QVector<Item> items_;
    bool keep_ = false;
    Fault fault_;
};

} // namespace

// The process number comes right after the prefix because the stale-file removal reads it from
// there. Process 4242, random 0x1a2b and "pdf" end the name with "4242.00001a2b.pdf.part".
QString TemporaryFileName(const QString &extension, quint32 random, qint64 pid)
{
    return OwnTemporaryPrefix() +
           QStringLiteral("%1.%2.%3.part").arg(pid).arg(random, 8, 16, QLatin1Char('0')).arg(extension);
}

// A folder that cannot be opened counts as nothing removed, since this is tidying and not part of
// the save's success.
int RemoveStaleTemporaryFiles(const QString &folder)
{
    const QByteArray dirPath = Native(folder);
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return 0;
    const QString prefix = OwnTemporaryPrefix();
    int removed = 0;
    while (const dirent *e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".part")))
            continue;
        bool ok = false;
        // The digits between the prefix and the next dot. Signal 0 below delivers nothing and only
        // asks whether the process exists; EPERM means it does, under another user, so ESRCH alone
        // marks the file as stale.
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
        // Only a process that is gone: a live one (this one's other writes too) is still writing it.
        if (!ok || pid <= 0 || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        const QByteArray path = dirPath + '/' + e->d_name;
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// ETIMEDOUT is also what publish reports for a cancelled set, so giving up on a save reads as a
// folder that did not answer in time.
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
    case SaveStep::Claim: return "claiming a name";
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
    // Every item is completely written before publish claims the first name, so a failed write
    // never touches a final name.
    for (int i = 0; ok && i < items.size(); ++i)
        ok = saver.writeTemporary(items.at(i));
    if (ok)
        ok = saver.publish(stem, items, state, &out.paths);
    // After the set is safe, so that listing a long folder never holds it up.
    if (ok)
        RemoveStaleTemporaryFiles(folder);
    out.ok = ok;
    if (!ok) {
        // The saver is destroyed on return, so by the time the caller reads this outcome the
        // clean-up has been attempted.
        const Fault f = saver.fault();
        out.reason = SaveFaultReason(f.error, f.step);
        out.detail = QStringLiteral("%1: %2: %3")
                         .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(StepName(f.step)),
                              QString::fromLocal8Bit(std::strerror(f.error)));
    }
    return out;
}
