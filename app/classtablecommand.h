// SPDX-License-Identifier: GPL-3.0-or-later
// `lab2 --class-table DIR`: the class table from every run's CSV file in a folder.
#pragma once

#include <QChar>
#include <QString>
#include <QTextStream>

inline constexpr qint64 kMaxRunCsvBytes = 1 << 20; // a run's file is a few kilobytes

// Reads the run files of `folder`, skipping (and naming on `err`) the ones that are damaged or not
// ours, writes the table as CSV and PDF into the folder and prints their paths on `out`. Returns the
// exit code: 0 when the table was written, 1 when it could not be.
int RunClassTableCommand(const QString &folder, QTextStream &out, QTextStream &err, QChar separator);

// The files the command writes begin with this, and it leaves them alone when reading the folder.
QString ClassTableFilePrefix();
