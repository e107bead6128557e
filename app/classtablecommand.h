// SPDX-License-Identifier: GPL-3.0-or-later
// `lab2 --class-table DIR`: the class table from every run's CSV file in a folder.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QTextStream>

inline constexpr qint64 kMaxRunCsvBytes = 1 << 20; // a run's file is a few kilobytes

// What the teacher asks for: the runs of `folder`, written into `output` (the folder itself when
// empty; a read-only share is common), only those of one class and from one day on, when given.
struct ClassTableRequest
{
    QString folder;
    QString output;
    QString schoolClass;
    QDate since;
};

// On long folders, a line of progress on `err` after every so many files.
inline constexpr int kClassTableProgressStep = 1000;

// Reads the run files of the folder, skipping (and naming on `err`) the ones that are damaged, not
// ours or not regular files, counting a copied run once (and naming the copies), writes the table as
// CSV and PDF and prints their paths on `out`. Returns the exit code: 0 when the table was written,
// 1 when it could not be.
int RunClassTableCommand(const ClassTableRequest &request, QTextStream &out, QTextStream &err, QChar separator);
int RunClassTableCommand(const QString &folder, QTextStream &out, QTextStream &err, QChar separator);

// The files the command writes begin with this, and it leaves them alone when reading the folder.
QString ClassTableFilePrefix();
