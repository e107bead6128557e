// SPDX-License-Identifier: GPL-3.0-or-later
// The run's CSV file and the class table built from many of them. UTF-8 with a byte order mark and ';'
// between fields, as spreadsheet programs under Russian regional settings (decimal comma) expect; a
// field holding a comma or a tab is quoted too, because LibreOffice's import splits at Tab, comma and
// semicolon by default. Qt Core only.
#pragma once

#include "core/runrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

inline constexpr char kCsvSeparator = ';';

// One CSV record per row; fields quoted where they hold ';', ',', a tab, a quote, a line break or edge
// blanks. Lines end with CR LF.
QByteArray CsvBytes(const QVector<QStringList> &rows);
// The rows of CSV text (byte order mark and quoting understood); false with a reason when the bytes
// are not UTF-8 or a quote is left open.
bool ParseCsv(const QByteArray &bytes, QVector<QStringList> *rows, QString *reason);

QStringList RunCsvHeader();
// The ledger a complete run leaves, put through the stage rules: the chute at `fallHeight` metres, ten
// launches landing at `offsets`, the pupil's thirteen answers in the ledger's order; `startSpeed` gets
// the run's true speed.
QStringList CompleteRunLedger(double fallHeight, const std::array<int, 10> &offsets, const QStringList &answers,
                              double *startSpeed = nullptr);
// The quantities of a complete run, in the ledger's order, as this program names them.
const QStringList &RunQuantityNames();
QByteArray RunCsvBytes(const RunRecord &record);
// Reads a run's CSV back, numbers with a decimal comma or point (kept with the comma), files from before
// the pupil's name had its own columns too; false with a plain reason when the file is damaged or not
// one of ours.
bool ReadRunCsv(const QByteArray &bytes, RunRecord *record, QString *reason);

// One row per run, sorted by class, then pupil, then time: time, computer, class, pupil, login, for
// each quantity the pupil's answer, the run's own true value and band and the mark, and the count of
// answers within their bands; a last row gives each quantity's share of answers within the band.
struct ClassTable
{
    QStringList names = RunQuantityNames();
    QVector<RunRecord> runs;
};
// Adds a run; false with a reason when its quantities are not the program's.
bool AddToClassTable(ClassTable *table, const RunRecord &run, QString *reason);
void SortClassTable(ClassTable *table);
// A class as typed, for comparing: no blanks, one case, "ё" as "е" ("9 б" is "9Б").
QString ClassKey(const QString &schoolClass);
QStringList ClassTableHeader(const ClassTable &table);
QByteArray ClassTableCsvBytes(const ClassTable &table);

QString CsvTimeText(const QDateTime &time);
