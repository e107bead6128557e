// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/runcsv.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int kRunColumns = 9;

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
    static const QRegularExpression kSignedNumber(QStringLiteral("^[+-][0-9]+([.,][0-9]+)?$"));
    if ((first == u'+' || first == u'-') && kSignedNumber.match(field).hasMatch())
        return field;
    return QLatin1Char('\'') + field;
}

QString Undefused(const QString &field)
{
    return field.startsWith(QLatin1Char('\'')) ? field.mid(1) : field;
}

QString Quoted(const QString &plain)
{
    const QString field = Defused(plain);
    const bool needs = field.contains(QLatin1Char(kCsvSeparator)) || field.contains(QLatin1Char('"')) ||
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
    rows->clear();
    QByteArray body = bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(body);
    if (decode.hasError() || text.contains(QChar(0))) {
        *reason = QStringLiteral(u"файл не является текстом в кодировке UTF-8");
        return false;
    }
    QStringList row;
    QString field;
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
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
            quoted = fieldStarted = true;
        } else if (c == QLatin1Char(kCsvSeparator)) {
            row.append(Undefused(field));
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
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
    if (fieldStarted || !field.isEmpty()) {
        row.append(Undefused(field));
        rows->append(row);
    }
    return true;
}

// "±", not the results screen's "+/-": a spreadsheet would take a cell beginning with "+" for a formula.
QStringList RunCsvHeader()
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

QByteArray RunCsvBytes(const RunRecord &record)
{
    QVector<QStringList> rows{RunCsvHeader()};
    const QString time = CsvTimeText(record.time);
    for (const ResultRow &r : record.rows)
        rows.append({time, record.computer, record.user, record.login, r.name, r.value, r.error, r.answer,
                     BandMarkText(r.mark)});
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
    if (rows.first() != RunCsvHeader()) {
        *reason = QStringLiteral(u"это не файл результатов лабораторной работы: другая строка заголовка");
        return false;
    }
    RunRecord run;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList &f = rows.at(i);
        const int line = int(i) + 1;
        if (f.size() != kRunColumns) {
            *reason =
                QStringLiteral(u"в строке %1 полей %2, а должно быть %3").arg(line).arg(f.size()).arg(kRunColumns);
            return false;
        }
        if (i == 1) {
            run.time = QDateTime::fromString(f.at(0), kTimeFormat);
            run.computer = f.at(1);
            run.user = f.at(2);
            run.login = f.at(3);
            if (!run.time.isValid()) {
                *reason = QStringLiteral(u"в строке %1 неверное время «%2»").arg(line).arg(f.at(0));
                return false;
            }
        } else if (f.at(0) != CsvTimeText(run.time) || f.at(1) != run.computer || f.at(2) != run.user ||
                   f.at(3) != run.login) {
            *reason = QStringLiteral(u"строка %1 относится к другому запуску").arg(line);
            return false;
        }
        const auto mark = BandMarkFromText(f.at(8));
        if (!mark) {
            *reason = QStringLiteral(u"в строке %1 неверная отметка «%2»").arg(line).arg(f.at(8));
            return false;
        }
        run.rows.append({f.at(4), f.at(5), f.at(6), f.at(7), *mark});
    }
    if (run.rows.size() != kCompleteRunQuantities) {
        *reason =
            QStringLiteral(u"записано величин: %1, а должно быть %2").arg(run.rows.size()).arg(kCompleteRunQuantities);
        return false;
    }
    *record = run;
    return true;
}

namespace {
QStringList Names(const RunRecord &run)
{
    QStringList names;
    for (const ResultRow &r : run.rows)
        names.append(r.name);
    return names;
}
} // namespace

bool AddToClassTable(ClassTable *table, const RunRecord &run, QString *reason)
{
    const QStringList names = Names(run);
    if (table->runs.isEmpty() && table->names.isEmpty())
        table->names = names;
    else if (names != table->names) {
        *reason = QStringLiteral(u"в нем другой набор величин, чем в остальных файлах");
        return false;
    }
    table->runs.append(run);
    return true;
}

void SortClassTable(ClassTable *table)
{
    std::stable_sort(table->runs.begin(), table->runs.end(), [](const RunRecord &a, const RunRecord &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.computer < b.computer;
    });
}

QStringList ClassTableHeader(const ClassTable &table)
{
    QStringList h{QStringLiteral(u"время"), QStringLiteral(u"компьютер"), QStringLiteral(u"пользователь"),
                  QStringLiteral(u"учетная запись")};
    for (const QString &name : table.names) {
        h.append(name);
        h.append(name + QStringLiteral(u": в пределах"));
    }
    h.append(QStringLiteral(u"ответов в пределах погрешности"));
    return h;
}

QByteArray ClassTableCsvBytes(const ClassTable &table)
{
    QVector<QStringList> rows{ClassTableHeader(table)};
    for (const RunRecord &run : table.runs) {
        QStringList row{CsvTimeText(run.time), run.computer, run.user, run.login};
        for (const ResultRow &r : run.rows) {
            row.append(r.answer);
            row.append(BandMarkText(r.mark));
        }
        row.append(QString::number(run.withinCount()));
        rows.append(row);
    }
    return CsvBytes(rows);
}
