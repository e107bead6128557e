// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/runcsv.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "core/stagerules.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Turns the record of one run into CSV bytes and back, replays a complete run through the stage
// functions to get its ledger, and gathers many runs into a class table. Writing passes each row
// through CsvBytes, Quoted and Defused; reading passes through ParseCsv, which takes off the
// quoting before Undefused takes off the apostrophe. A class table is filled with AddToClassTable,
// ordered with SortClassTable and written by ClassTableCsvBytes in whatever order its runs then
// stand. Functions that can refuse their input return false and leave a Russian text in *reason.
const QByteArray kBom("\xEF\xBB\xBF");
// One pattern both writes and parses the time, to whole seconds; ReadRunCsv compares later rows
// with the first by this text.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int kRunColumns = 11;
constexpr int kOldRunColumns = 9; // before the pupil's name and class had their own columns

// A spreadsheet runs a cell that begins with = + - @ (or a tab or return) as a formula, and the pupil's
// texts come from outside. Such a cell, unless it is a plain signed number, is written behind an
// apostrophe, which spreadsheets show as text; a leading apostrophe of the text itself is doubled, so
// reading takes exactly one off again.
QString Defused(const QString &field)
{
    if (field.isEmpty())
        return field;
    const QChar first = field.front();
    static const QString kRisky = QStringLiteral("=+-@\t\r'");
    if (!kRisky.contains(first))
        return field;
    // Either decimal mark is accepted whatever the locale: "-0,5" stays as it is, while "-1+2" or
    // a lone "+" gets the apostrophe.
    static const QRegularExpression kSignedNumber(QStringLiteral("^[+-][0-9]+([.,][0-9]+)?$"));
    if ((first == u'+' || first == u'-') && kSignedNumber.match(field).hasMatch())
        return field;
    return QLatin1Char('\'') + field;
}

QString Undefused(const QString &field)
{
    // "=1" was written as '=1 and comes back whole. A cell that some other program began with an
    // apostrophe loses that one too.
    return field.startsWith(QLatin1Char('\'')) ? field.mid(1) : field;
}

QString Quoted(const QString &plain)
{
    // The apostrophe goes on before the quotes, so it ends up inside them: =1;2 becomes "'=1;2".
    // ParseCsv undoes the two in the opposite order.
    const QString field = Defused(plain);
    const bool needs = field.contains(QLatin1Char(kCsvSeparator)) || field.contains(QLatin1Char(',')) ||
                       field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!needs)
        return field;
    QString q = field;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QString CsvTimeText(const QDateTime &time)
{
    return time.toString(kTimeFormat);
}

QByteArray CsvBytes(const QVector<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &f : row)
            fields.append(Quoted(f));
        text += fields.join(QLatin1Char(kCsvSeparator)) + QStringLiteral("\r\n");
    }
    return kBom + text.toUtf8();
}

bool ParseCsv(const QByteArray &bytes, QVector<QStringList> *rows, QString *reason)
{
    // Old contents go at once. If the text ends inside quotes, *rows still holds the records
    // completed before that point, so callers must look at the result first.
    rows->clear();
    QByteArray body = bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of something
    // kept for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's result is converted only when it is assigned to a QString, so the type must be
    // spelled out here: with auto, hasError() would be asked before anything had been decoded.
    const QString text = decode(body);
    if (decode.hasError() || text.contains(QChar(0))) {
        *reason = QStringLiteral(u"файл не является текстом в кодировке UTF-8");
        return false;
    }
    QStringList row;
    QString field;
    // fieldStarted tells an empty last field from no field at all: "a;" at the end of the text
    // holds two fields, while "a" with a line break leaves nothing pending. An opening quote sets
    // it too, so a final "" counts as a field.
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one quote character; the second is skipped here, or
                // it would close the field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == u'"' && field.isEmpty()) {
            // Quoting opens only while the field is empty; the quote in ab"c falls through to the
            // last branch and is kept as text.
            quoted = fieldStarted = true;
        } else if (c == QLatin1Char(kCsvSeparator)) {
            row.append(Undefused(field));
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break, and a lone CR or LF ends a record as well. An empty line
            // therefore gives a record of one empty field, the form ReadRunCsv strips from the
            // end.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row.append(Undefused(field));
            rows->append(row);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    if (quoted) {
        *reason = QStringLiteral(u"файл обрывается внутри кавычек");
        return false;
    }
    // The last record may lack its line break; it is stored here.
    if (fieldStarted || !field.isEmpty()) {
        row.append(Undefused(field));
        rows->append(row);
    }
    return true;
}

// "±", not the results screen's "+/-": a spreadsheet would take a cell beginning with "+" for a formula.
namespace {
// ReadRunCsv knows the nine-column form only by an exact match with this row, so changing a letter
// here makes such files unreadable.
QStringList OldRunCsvHeader()
{
    return {QStringLiteral(u"время"),
            QStringLiteral(u"компьютер"),
            QStringLiteral(u"пользователь"),
            QStringLiteral(u"учетная запись"),
            QStringLiteral(u"измеряемая величина"),
            QStringLiteral(u"размер"),
            QStringLiteral(u"± погрешность"),
            QStringLiteral(u"ваши расчеты"),
            QStringLiteral(u"в пределах погрешности")};
}
} // namespace

// The order is shared with the rows of RunCsvBytes and the fixed indexes in ReadRunCsv: 0 to 5
// describe the run, 6 to 9 the quantity, 10 the mark.
QStringList RunCsvHeader()
{
    return {QStringLiteral(u"время"),
            QStringLiteral(u"компьютер"),
            QStringLiteral(u"пользователь"),
            QStringLiteral(u"учетная запись"),
            QStringLiteral(u"ученик"),
            QStringLiteral(u"класс"),
            QStringLiteral(u"измеряемая величина"),
            QStringLiteral(u"размер"),
            QStringLiteral(u"± погрешность"),
            QStringLiteral(u"ваши расчеты"),
            QStringLiteral(u"в пределах погрешности")};
}

QByteArray RunCsvBytes(const RunRecord &record)
{
    // The six fields of the run are repeated on every row, and ReadRunCsv uses them to notice rows
    // mixed in from another run.
    QVector<QStringList> rows{RunCsvHeader()};
    const QString time = CsvTimeText(record.time);
    for (const ResultRow &r : record.rows)
        rows.append({time, record.computer, record.user, record.login, record.pupil, record.schoolClass, r.name,
                     r.value, r.error, r.answer, BandMarkText(r.mark)});
    return CsvBytes(rows);
}

bool ReadRunCsv(const QByteArray &bytes, RunRecord *record, QString *reason)
{
    QVector<QStringList> rows;
    if (!ParseCsv(bytes, &rows, reason))
        return false;
    // Blank lines at the end are what an editor may leave; they carry nothing.
    while (!rows.isEmpty() && rows.back() == QStringList{QString()})
        rows.removeLast();
    if (rows.isEmpty()) {
        *reason = QStringLiteral(u"файл пуст");
        return false;
    }
    const bool old = rows.first() == OldRunCsvHeader();
    if (!old && rows.first() != RunCsvHeader()) {
        *reason = QStringLiteral(u"это не файл результатов лабораторной работы: другая строка заголовка");
        return false;
    }
    const int columns = old ? kOldRunColumns : kRunColumns;
    // Everything is collected in a local record and copied out at the end, so a refused file
    // leaves *record unchanged.
    RunRecord run;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QStringList f = rows.at(i);
        // Counts records from 1 with the header as the first, so the first data row is reported as
        // 2.
        const int line = int(i) + 1;
        // Must come before the fixed indexes below, because at() may not be called outside the
        // list.
        if (f.size() != columns) {
            *reason = QStringLiteral(u"в строке %1 полей %2, а должно быть %3").arg(line).arg(f.size()).arg(columns);
            return false;
        }
        // Widens nine fields to eleven: the user name from column 2 stands in for the pupil, the
        // class is left empty, and the rest moves up by two to the new positions.
        if (old)
            f = f.mid(0, 4) + QStringList{f.at(2), QString()} + f.mid(4);
        if (i == 1) {
            run.time = QDateTime::fromString(f.at(0), kTimeFormat);
            run.computer = f.at(1);
            run.user = f.at(2);
            run.login = f.at(3);
            run.pupil = f.at(4);
            run.schoolClass = f.at(5);
            if (!run.time.isValid()) {
                *reason = QStringLiteral(u"в строке %1 неверное время «%2»").arg(line).arg(f.at(0));
                return false;
            }
        } else if (f.at(0) != CsvTimeText(run.time) || f.at(1) != run.computer || f.at(2) != run.user ||
                   f.at(3) != run.login || f.at(4) != run.pupil || f.at(5) != run.schoolClass) {
            *reason = QStringLiteral(u"строка %1 относится к другому запуску").arg(line);
            return false;
        }
        // The mark is taken from the file as written, not worked out again from the numbers.
        const auto mark = BandMarkFromText(f.at(10));
        if (!mark) {
            *reason = QStringLiteral(u"в строке %1 неверная отметка «%2»").arg(line).arg(f.at(10));
            return false;
        }
        // A file written under a locale with a decimal point reads as if written with the comma.
        const QChar point(u'.');
        // "0.196" becomes "0,196"; a text already written with a comma does not parse with a point
        // and passes through unchanged.
        run.rows.append({f.at(6), CommaDecimalText(f.at(7), point), CommaDecimalText(f.at(8), point),
                         CommaDecimalText(f.at(9), point), *mark});
    }
    // Also catches a file that has a header and no data rows.
    if (run.rows.size() != kCompleteRunQuantities) {
        *reason =
            QStringLiteral(u"записано величин: %1, а должно быть %2").arg(run.rows.size()).arg(kCompleteRunQuantities);
        return false;
    }
    *record = run;
    return true;
}

QStringList CompleteRunLedger(double fallHeight, const std::array<int, 10> &offsets, const QStringList &answers,
                              double *startSpeed)
{
    LabState state;
    ResultsLedger ledger;
    ResetRunState(state, ledger);
    state.fallHeight = fallHeight;
    // value() gives an empty text past the end of the list, so a short list of answers hands the
    // stage an empty answer instead of failing here.
    CompleteBenchStage1(state, ledger, answers.value(0));
    PrepareLaunchState(state);
    // No launch is played: the landing offsets are copied in and the counter is set to its full
    // count before the second stage is completed.
    std::copy(offsets.begin(), offsets.end(), state.landingOffsets.begin());
    state.puskCount = LabState::kLaunches;
    CompleteBenchStage2(state, ledger, answers.value(1));
    CompleteSpeedStage(state, ledger, answers.value(2));
    // The answers come in the ledger's order, X and Y of each moment; the entry fields hold the five X
    // first, then the five Y.
    std::array<QString, kCoordinateFields> coordinates;
    constexpr int kMoments = kCoordinateFields / 2;
    // With five moments, answers 3 and 4 go to fields 0 and 5, and answers 11 and 12 to fields 4
    // and 9.
    for (int i = 0; i < kMoments; ++i) {
        coordinates[size_t(i)] = answers.value(3 + 2 * i);
        coordinates[size_t(kMoments + i)] = answers.value(4 + 2 * i);
    }
    CompleteTrajectoryStage(state, ledger, coordinates);
    if (startSpeed)
        *startSpeed = state.startSpeed;
    return ledger.lines();
}

const QStringList &RunQuantityNames()
{
    // Built on the first call by replaying a run with arbitrary inputs, then kept for the life of
    // the program. Taking the names from the stages keeps them equal to what a real run writes.
    static const QStringList names = [] {
        // Every stage refuses an empty answer, so each gets one; the names do not depend on them.
        const QStringList lines = CompleteRunLedger(0.2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                    QStringList(kCompleteRunQuantities, QStringLiteral("1")));
        QStringList out;
        // Each quantity takes four ledger lines with its name first, so the names stand at 0, 4, 8
        // and so on.
        for (qsizetype i = 0; i < lines.size(); i += 4)
            out.append(lines.at(i));
        return out;
    }();
    return names;
}

QString ClassKey(const QString &schoolClass)
{
    QString key;
    for (QChar c : schoolClass)
        if (!c.isSpace())
            key.append(c == u'ё' || c == u'Ё' ? QChar(u'е') : c.toLower());
    return key;
}

namespace {
QStringList Names(const RunRecord &run)
{
    QStringList names;
    for (const ResultRow &r : run.rows)
        names.append(r.name);
    return names;
}

// "9Б" before "10А": the number first, then the rest.
int CompareClasses(const QString &a, const QString &b)
{
    // Splits a key into its leading number and the rest: "10а" gives 10 and "а". A key without
    // leading digits gives -1 and so sorts before the numbered classes.
    auto number = [](const QString &key, QString *rest) {
        qsizetype i = 0;
        while (i < key.size() && key.at(i).isDigit())
            ++i;
        *rest = key.mid(i);
        return i ? key.left(i).toLongLong() : -1;
    };
    QString restA, restB;
    const QString ka = ClassKey(a), kb = ClassKey(b);
    const qint64 na = number(ka, &restA), nb = number(kb, &restB);
    if (na != nb)
        return na < nb ? -1 : 1;
    return restA.compare(restB);
}

QString NameKey(const QString &name)
{
    // Lower case comes first, so that "Ё" has become "ё" by the time it is replaced; names with it
    // then sort among those with "е".
    QString key = name.toLower();
    return key.replace(u'ё', u'е');
}

QString Share(int within, int answered)
{
    // Without answers there is nothing to divide by, so a dash is shown. Otherwise 2 of 3 gives
    // "0,67".
    if (answered == 0)
        return QStringLiteral(u"—");
    return QString::number(double(within) / answered, 'f', 2).replace(QLatin1Char('.'), QChar(kReportDecimal));
}
} // namespace

bool AddToClassTable(ClassTable *table, const RunRecord &run, QString *reason)
{
    // The comparison includes the order, because ClassTableCsvBytes matches a run's rows to the
    // columns by position alone.
    if (Names(run) != table->names) {
        *reason = QStringLiteral(u"в нем другой набор величин, чем у этой программы");
        return false;
    }
    table->runs.append(run);
    return true;
}

void SortClassTable(ClassTable *table)
{
    // Each key decides only when the ones before it are equal; runs equal in all four keep the
    // order in which they were added.
    std::stable_sort(table->runs.begin(), table->runs.end(), [](const RunRecord &a, const RunRecord &b) {
        if (const int c = CompareClasses(a.schoolClass, b.schoolClass))
            return c < 0;
        if (const int c = NameKey(a.pupil).compare(NameKey(b.pupil)))
            return c < 0;
        if (a.time != b.time)
            return a.time < b.time;
        return a.computer < b.computer;
    });
}

QStringList ClassTableHeader(const ClassTable &table)
{
    // Five columns for the run, four for each quantity and one count: 58 with thirteen quantities.
    // The rows and the share line in ClassTableCsvBytes must keep this layout.
    QStringList h{QStringLiteral(u"время"), QStringLiteral(u"компьютер"), QStringLiteral(u"класс"),
                  QStringLiteral(u"ученик"), QStringLiteral(u"учетная запись")};
    for (const QString &name : table.names) {
        h.append(name + QStringLiteral(u": ответ"));
        h.append(name + QStringLiteral(u": размер"));
        h.append(name + QStringLiteral(u": ± погрешность"));
        h.append(name + QStringLiteral(u": в пределах"));
    }
    h.append(QStringLiteral(u"ответов в пределах погрешности"));
    return h;
}

QByteArray ClassTableCsvBytes(const ClassTable &table)
{
    QVector<QStringList> rows{ClassTableHeader(table)};
    // Both start at zero and are indexed by a run's row number, so no run may have more rows than
    // the table has names; AddToClassTable ensures this for the runs it accepts.
    QVector<int> within(table.names.size()), answered(table.names.size());
    int allWithin = 0, allAnswered = 0;
    for (const RunRecord &run : table.runs) {
        QStringList row{CsvTimeText(run.time), run.computer, run.schoolClass, run.pupil, run.login};
        for (qsizetype q = 0; q < run.rows.size(); ++q) {
            const ResultRow &r = run.rows.at(q);
            row << r.answer << r.value << r.error << BandMarkText(r.mark);
            // An empty answer is left out of the share, but a text that is not a number counts as
            // answered and lowers it.
            if (!r.answer.isEmpty()) {
                ++answered[q];
                within[q] += r.mark == BandMark::Within;
            }
        }
        row.append(QString::number(run.withinCount()));
        allWithin += run.withinCount();
        allAnswered += run.answeredCount();
        rows.append(row);
    }
    QStringList shares{QStringLiteral(u"доля ответов в пределах погрешности"), QString(), QString(), QString(),
                       QString()};
    // Three blanks put the share under the last of the quantity's four columns, the one with the
    // marks.
    for (qsizetype q = 0; q < table.names.size(); ++q)
        shares << QString() << QString() << QString() << Share(within.at(q), answered.at(q));
    // The overall share comes from the summed counts, not from averaging the shares: 1 of 1 and 1
    // of 3 give 2 of 4, "0,50".
    shares.append(Share(allWithin, allAnswered));
    rows.append(shares);
    return CsvBytes(rows);
}
