// SPDX-License-Identifier: GPL-3.0-or-later
// The run's CSV file and the class table built from many of them. UTF-8 with a byte order mark and ';'
// between fields, as spreadsheet programs under Russian regional settings (decimal comma) expect.
// Qt Core only.
#pragma once

#include "core/runrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

inline constexpr char kCsvSeparator = ';';

// One CSV record per row; fields quoted where they hold the separator, a quote, a line break or edge
// blanks. Lines end with CR LF.
QByteArray CsvBytes(const QVector<QStringList> &rows);
// The rows of CSV text (byte order mark and quoting understood); false with a reason when the bytes
// are not UTF-8 or a quote is left open.
bool ParseCsv(const QByteArray &bytes, QVector<QStringList> *rows, QString *reason);

QStringList RunCsvHeader();
QByteArray RunCsvBytes(const RunRecord &record);
// Reads a run's CSV back; false with a plain reason when the file is damaged or not one of ours.
bool ReadRunCsv(const QByteArray &bytes, RunRecord *record, QString *reason);

// One row per run, in order of time: time, computer, user, login, each pupil value and its mark, and
// the count of values within their bands. Every run must have the same quantities; `names` are theirs.
struct ClassTable
{
    QStringList names;
    QVector<RunRecord> runs;
};
// Adds a run; false with a reason when its quantities differ from those already in the table.
bool AddToClassTable(ClassTable *table, const RunRecord &run, QString *reason);
void SortClassTable(ClassTable *table);
QStringList ClassTableHeader(const ClassTable &table);
QByteArray ClassTableCsvBytes(const ClassTable &table);

QString CsvTimeText(const QDateTime &time);
