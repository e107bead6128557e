// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/classtablecommand.h"

#include "app/reportpdf.h"
#include "core/runcsv.h"
#include "core/savefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ClassTableFilePrefix()
{
    return QStringLiteral("class-table_");
}

int RunClassTableCommand(const QString &folder, QTextStream &out, QTextStream &err, QChar separator)
{
    const QString where = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (!info.exists()) {
        err << QStringLiteral(u"Папка «%1» не найдена.").arg(where) << Qt::endl;
        return 1;
    }
    if (!info.isDir()) {
        err << QStringLiteral(u"«%1» не является папкой.").arg(where) << Qt::endl;
        return 1;
    }
    const QDir dir(folder);
    if (!dir.isReadable()) {
        err << QStringLiteral(u"Папку «%1» нельзя прочитать.").arg(where) << Qt::endl;
        return 1;
    }

    ClassTable table;
    int skipped = 0;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &f : files) {
        if (f.fileName().startsWith(ClassTableFilePrefix()))
            continue;
        QString reason;
        RunRecord run;
        QFile file(f.filePath());
        if (f.size() > kMaxRunCsvBytes)
            reason = QStringLiteral(u"файл слишком велик для файла результатов");
        else if (!file.open(QIODevice::ReadOnly))
            reason = QStringLiteral(u"файл нельзя прочитать (%1)").arg(file.errorString());
        else if (ReadRunCsv(file.readAll(), &run, &reason) && AddToClassTable(&table, run, &reason))
            continue;
        ++skipped;
        err << QStringLiteral(u"Пропущен файл «%1»: %2.").arg(f.fileName(), reason) << Qt::endl;
    }
    if (table.runs.isEmpty()) {
        err << QStringLiteral(u"В папке «%1» нет ни одного файла результатов: сводная таблица не составлена.")
                   .arg(where)
            << Qt::endl;
        return 1;
    }
    SortClassTable(&table);

    const QString stem =
        ClassTableFilePrefix() + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const SaveOutcome saved = SaveFileSet(
        folder, stem,
        {{QStringLiteral("csv"), ClassTableCsvBytes(table)}, {QStringLiteral("pdf"), ClassTablePdf(table, separator)}});
    if (!saved.ok) {
        err << QStringLiteral(u"Сводную таблицу не удалось сохранить (%1).").arg(saved.detail) << Qt::endl;
        return 1;
    }
    out << QStringLiteral(u"Сводная таблица: запусков %1, пропущено файлов %2.").arg(table.runs.size()).arg(skipped)
        << Qt::endl;
    for (const QString &p : saved.paths)
        out << QDir::toNativeSeparators(p) << Qt::endl;
    return 0;
}
