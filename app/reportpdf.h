// SPDX-License-Identifier: GPL-3.0-or-later
// The run's report and the class table as A4 PDF documents, drawn with QPdfWriter and QPainter.
#pragma once

#include "core/runcsv.h"
#include "core/runrecord.h"

#include <QByteArray>
#include <QChar>

// Heading (the work's title and theme, date and time, computer, user), the results table with the
// within-band column, and the true trajectory for the run's initial speed with the pupil's points.
// Numbers on the axes use `separator`, as the trajectory screen does.
QByteArray RunReportPdf(const RunRecord &record, QChar separator);

// The class table, one row per run, on landscape A4 pages.
QByteArray ClassTablePdf(const ClassTable &table, QChar separator);
