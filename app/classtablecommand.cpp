// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/classtablecommand.h"

#include "app/reportpdf.h"
#include "core/runcsv.h"
#include "core/savefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A run's file, read only when it is a regular file (a symbolic link to one too) and never beyond the
// size limit: a FIFO, a device or a link to either is named and skipped without ever being read, so
// nothing a pupil puts into the folder can make the table hang or grow without end.
bool ReadRunFile(const QString &path, QByteArray *bytes, QString *reason)
{
    // The system calls below take the path as bytes in the file system's encoding.
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // stat follows links, so ENOENT for a name that was just listed usually means a link whose
    // target is missing.
    if (::stat(native.constData(), &st) != 0) {
        *reason = errno == ENOENT
                      ? QStringLiteral(u"ссылка никуда не ведет")
                      : QStringLiteral(u"файл нельзя прочитать (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Checked before opening, because the mere opening of a device can have an effect.
    if (!S_ISREG(st.st_mode)) {
        *reason = QStringLiteral(u"это не обычный файл (канал, устройство или ссылка на них)");
        return false;
    }
    // Non-blocking, so a FIFO put in its place since the look above cannot block the opening.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = errno == EACCES
                      ? QStringLiteral(u"нет права читать файл")
                      : QStringLiteral(u"файл нельзя прочитать (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The look is repeated on the descriptor, since the name may point to something else by now,
    // while the descriptor stays with what was opened.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        *reason = QStringLiteral(u"это не обычный файл (канал, устройство или ссылка на них)");
    // After a failure this may hold part of the file, so the caller may use it only when the
    // result is true.
    bytes->clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no error; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = QStringLiteral(u"файл нельзя прочитать (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes->size() + n > kMaxRunCsvBytes) {
            *reason = QStringLiteral(u"файл слишком велик для файла результатов");
            ok = false;
        } else {
            // The limit is tested before appending, so a file of exactly 1048576 bytes is accepted
            // and one more byte refuses it, without the array ever growing past the limit.
            bytes->append(buffer, n);
        }
    }
    ::close(fd);
    return ok;
}
} // namespace

// Both the naming of new tables and the skipping of old ones go through this function, so a
// changed prefix makes tables already lying in a folder be read as run files.
QString ClassTableFilePrefix()
{
    return QStringLiteral("class-table_");
}

namespace {
// The folder exists and is one; else the message, and false.
bool FolderThere(const QString &folder, QTextStream &err)
{
    const QString where = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    // For a link this asks about its target, so a link to nowhere is reported as not found.
    if (!info.exists()) {
        err << QStringLiteral(u"Папка «%1» не найдена.").arg(where) << Qt::endl;
        return false;
    }
    if (!info.isDir()) {
        err << QStringLiteral(u"«%1» не является папкой.").arg(where) << Qt::endl;
        return false;
    }
    return true;
}
} // namespace

int RunClassTableCommand(const QString &folder, QTextStream &out, QTextStream &err, QChar separator)
{
    // The empty output means the folder itself, and the empty class and null date switch both
    // filters off.
    return RunClassTableCommand(ClassTableRequest{folder, QString(), QString(), QDate()}, out, err, separator);
}

int RunClassTableCommand(const ClassTableRequest &request, QTextStream &out, QTextStream &err, QChar separator)
{
    const QString &folder = request.folder;
    const QString output = request.output.isEmpty() ? folder : request.output;
    const QString where = QDir::toNativeSeparators(folder);
    // The first failing check ends the condition, so just one message is printed. An output
    // spelled the same as the folder is not checked twice.
    if (!FolderThere(folder, err) || (output != folder && !FolderThere(output, err)))
        return 1;
    const QDir dir(folder);
    if (!dir.isReadable()) {
        err << QStringLiteral(u"Папку «%1» нельзя прочитать.").arg(where) << Qt::endl;
        return 1;
    }

    ClassTable table;
    int skipped = 0, copies = 0, other = 0;
    QHash<QByteArray, QString> seen; // a run's content, the first file that held it
    // The wanted class and each run's class are compared as keys from the same function. An empty
    // key means no class filter.
    const QString wantedClass = ClassKey(request.schoolClass);
    // Every entry by that name, whatever it is, so that nothing is passed over without a word.
    const QStringList files = dir.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")},
                                            QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    int read = 0;
    for (const QString &name : files) {
        // The count covers every listed name, also the tables skipped below, so it matches the
        // total: 2500 names give a line at 1000 and one at 2000.
        if (++read % kClassTableProgressStep == 0)
            err << QStringLiteral(u"Прочитано файлов: %1 из %2.").arg(read).arg(files.size()) << Qt::endl;
        // The output goes to this same folder by default, so tables from earlier runs turn up in
        // the list. They are left out silently and enter none of the counters.
        if (name.startsWith(ClassTableFilePrefix()))
            continue;
        QString reason;
        RunRecord run;
        QByteArray bytes;
        // Parsing starts only when the whole file was read; both steps report through the same
        // reason.
        if (!ReadRunFile(dir.filePath(name), &bytes, &reason) || !ReadRunCsv(bytes, &run, &reason)) {
            ++skipped;
            err << QStringLiteral(u"Пропущен файл «%1»: %2.").arg(name, reason) << Qt::endl;
            continue;
        }
        // The first day itself is included. Filtering comes before the search for copies, so two
        // copies of a run from another class count as two others and no copies.
        if ((!wantedClass.isEmpty() && ClassKey(run.schoolClass) != wantedClass) ||
            (request.since.isValid() && run.time.date() < request.since)) {
            ++other;
            continue;
        }
        // The same run under another name (a pupil's copy, a teacher's backup) counts once.
        const QByteArray content = RunCsvBytes(run);
        // The key is the parsed run written out again, not the file's own bytes, so files that
        // differ only in what parsing drops still match.
        if (const auto first = seen.constFind(content); first != seen.constEnd()) {
            ++copies;
            err << QStringLiteral(u"Файл «%1» — копия файла «%2»: запуск учтен один раз.").arg(name, *first)
                << Qt::endl;
            continue;
        }
        if (!AddToClassTable(&table, run, &reason)) {
            ++skipped;
            err << QStringLiteral(u"Пропущен файл «%1»: %2.").arg(name, reason) << Qt::endl;
            continue;
        }
        // Remembered only once the table has taken the run; a refused one must not be named as the
        // original of a later copy. The list is sorted by name, so the original is the first in
        // that order.
        seen.insert(content, name);
    }
    // One filtered run is enough for this message, even when other files were damaged; the next
    // message is for a folder where nothing was filtered out.
    if (table.runs.isEmpty() && other > 0) {
        err << QStringLiteral(u"В папке «%1» нет запусков нужного класса или даты: сводная таблица не составлена.")
                   .arg(where)
            << Qt::endl;
        return 1;
    }
    if (table.runs.isEmpty()) {
        err << QStringLiteral(u"В папке «%1» нет ни одного файла результатов: сводная таблица не составлена.")
                   .arg(where)
            << Qt::endl;
        return 1;
    }
    // Sorted before either format is made, so the CSV and the PDF show the same order.
    SortClassTable(&table);

    // The time down to the second keeps tables of successive calls apart and makes the names sort
    // by age.
    QString stem =
        ClassTableFilePrefix() + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (!wantedClass.isEmpty())
        stem += QLatin1Char('_') + SafeNamePart(request.schoolClass, 8);
    const SaveOutcome saved = SaveFileSet(
        output, stem,
        {{QStringLiteral("csv"), ClassTableCsvBytes(table)}, {QStringLiteral("pdf"), ClassTablePdf(table, separator)}});
    if (!saved.ok) {
        err << QStringLiteral(u"Сводную таблицу не удалось сохранить (%1).").arg(saved.detail) << Qt::endl;
        return 1;
    }
    out << QStringLiteral(u"Сводная таблица: запусков %1, пропущено файлов %2, копий %3, других классов и дат %4.")
               .arg(table.runs.size())
               .arg(skipped)
               .arg(copies)
               .arg(other)
        << Qt::endl;
    // Paths are printed only after the whole set was saved; complaints went to the other stream.
    for (const QString &p : saved.paths)
        out << QDir::toNativeSeparators(p) << Qt::endl;
    return 0;
}
