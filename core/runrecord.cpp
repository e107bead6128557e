// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/runrecord.h"

#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

// Judges answers against the permitted error, turns ledger lines into rows that carry the
// resulting marks, and supplies the user, computer and file names a report needs. RowsFromLedger
// takes the lines in fours and has MarkAnswer read them with their own separator before their
// decimals are changed to commas; the counts and points of a RunRecord then work on such rows.
// Text that is not a plain number yields an empty optional or the NotANumber mark. ReportFileStem
// builds its name from parts cleaned by SafeNamePart.
QString BandMarkText(BandMark mark)
{
    switch (mark) {
    case BandMark::Within: return QStringLiteral(u"да");
    case BandMark::Outside: return QStringLiteral(u"нет");
    case BandMark::NotANumber: break;
    }
    return QStringLiteral(u"—");
}

std::optional<BandMark> BandMarkFromText(const QString &text)
{
    // Compares with the very texts BandMarkText writes, so the two cannot drift apart; the match
    // is exact, and a different case or an added blank gives no mark.
    for (BandMark m : {BandMark::Within, BandMark::Outside, BandMark::NotANumber})
        if (text == BandMarkText(m))
            return m;
    return std::nullopt;
}

std::optional<double> ParseDecimalText(const QString &text, QChar separator)
{
    int digits = 0, separators = 0;
    QString plain;
    plain.reserve(text.size() + 1);
    for (QChar c : text) {
        // Only ASCII digits and one separator get through: signs, blanks, exponents and a second
        // separator, as in "1,2,3", all end in no value.
        if (c >= u'0' && c <= u'9') {
            ++digits;
            plain.append(c);
        } else if (c == separator && ++separators == 1) {
            plain.append(QLatin1Char('.'));
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // ",5" has become ".5" by now and is read as "0.5"; a separator without digits was refused
    // above.
    if (plain.startsWith(QLatin1Char('.')))
        plain.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString CommaDecimalText(const QString &text, QChar separator)
{
    // Text that does not parse, such as a word typed as an answer, is returned exactly as it was.
    if (separator == QChar(kReportDecimal) || !ParseDecimalText(text, separator))
        return text;
    QString out = text;
    return out.replace(separator, QChar(kReportDecimal));
}

BandMark MarkAnswer(const QString &value, const QString &error, const QString &answer, QChar separator)
{
    const auto v = ParseDecimalText(value, separator);
    const auto e = ParseDecimalText(error, separator);
    const auto a = ParseDecimalText(answer, separator);
    if (!v || !e || !a)
        return BandMark::NotANumber;
    // The texts carry at most a few decimals; the slack only absorbs binary noise at the band's edge.
    const double slack = 1e-9 * std::max({1.0, std::abs(*v), std::abs(*e)});
    // The edge belongs to the band. For value 0,3, error 0,1 and answer 0,4 the binary difference
    // comes out slightly above 0.1, and the slack keeps the answer within.
    return std::abs(*a - *v) <= *e + slack ? BandMark::Within : BandMark::Outside;
}

int RunRecord::withinCount() const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const ResultRow &r) { return r.mark == BandMark::Within; }));
}

int RunRecord::answeredCount() const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const ResultRow &r) { return !r.answer.isEmpty(); }));
}

QVector<QPointF> RunRecord::pupilPoints(QChar separator) const
{
    QVector<QPointF> points;
    // Rows go in pairs, X then Y. A pair with an unreadable half is skipped, so a point's index
    // need not be the number of its moment.
    for (int i = kFirstCoordinateRow; i + 1 < rows.size(); i += 2) {
        const auto x = ParseDecimalText(rows.at(i).answer, separator);
        const auto y = ParseDecimalText(rows.at(i + 1).answer, separator);
        if (x && y)
            points.append(QPointF(*x, *y));
    }
    return points;
}

QVector<ResultRow> RowsFromLedger(const QStringList &lines, QChar separator)
{
    QVector<ResultRow> rows;
    // Past the end an empty text is read, so an incomplete last group still becomes a row, marked
    // NotANumber because its answer is missing.
    auto at = [&](qsizetype i) { return i < lines.size() ? lines.at(i) : QString(); };
    for (qsizetype i = 0; i < lines.size(); i += 4) {
        ResultRow r{at(i), at(i + 1), at(i + 2), at(i + 3)};
        // The mark must be set before the loop below changes the decimals: with a point as
        // separator, "0,196" would no longer parse.
        r.mark = MarkAnswer(r.value, r.error, r.answer, separator);
        for (QString *text : {&r.value, &r.error, &r.answer})
            *text = CommaDecimalText(*text, separator);
        rows.append(r);
    }
    return rows;
}

Identity CurrentIdentity()
{
    Identity id;
    // The entry belongs to the C library and may be overwritten by a later lookup, so its texts
    // are copied at once. With no entry, the login falls back to USER and the full name to the
    // login.
    if (const passwd *pw = getpwuid(getuid())) {
        id.login = QString::fromLocal8Bit(pw->pw_name);
        if (pw->pw_gecos)
            id.fullName = QString::fromUtf8(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    }
    if (id.login.isEmpty())
        id.login = qEnvironmentVariable("USER");
    if (id.fullName.isEmpty())
        id.fullName = id.login;
    return id;
}

QString CurrentComputer()
{
    return QSysInfo::machineHostName();
}

namespace {
// Russian letters in the common Latin spelling of names (ж zh, х kh, ц ts, щ shch, ю yu, я ya).
const char *Latin(char16_t c)
{
    // Indexed by the distance from "а", so all 32 places must stay filled in alphabet order; "ё"
    // lies outside that range and is handled apart. The two empty texts are the hard and soft
    // signs.
    static const char *lower[] = {"a",  "b",  "v",  "g",    "d", "e", "zh", "z", "i",  "y", "k",
                                  "l",  "m",  "n",  "o",    "p", "r", "s",  "t", "u",  "f", "kh",
                                  "ts", "ch", "sh", "shch", "",  "y", "",   "e", "yu", "ya"};
    if (c >= u'а' && c <= u'я')
        return lower[c - u'а'];
    if (c >= u'А' && c <= u'Я')
        return lower[c - u'А'];
    if (c == u'ё' || c == u'Ё')
        return "e";
    // Null means "not a Russian letter" and leads to a '-' in SafeNamePart, while an empty text
    // drops the letter without a trace.
    return nullptr;
}
} // namespace

QString SafeNamePart(const QString &text, int maxLength)
{
    QString out;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_') {
            out.append(ch);
        } else if (const char *latin = Latin(c)) {
            QString s = QString::fromLatin1(latin);
            // Only the first Latin letter is raised: "Щука 9" becomes "Shchuka-9".
            if (ch.isUpper() && !s.isEmpty())
                s[0] = s[0].toUpper();
            out.append(s);
        } else if (!out.endsWith(QLatin1Char('-'))) {
            out.append(QLatin1Char('-')); // a run of anything else becomes one '-'
        }
    }
    // No leading or trailing '-' or '_', nothing that could read as an option or a hidden file.
    while (!out.isEmpty() && (out.front() == u'-' || out.front() == u'_'))
        out.remove(0, 1);
    // Cutting can expose a new trailing '-', so the end is trimmed after it: "Ivanova-Anna" cut to
    // 8 is "Ivanova-" and then "Ivanova".
    out.truncate(maxLength);
    while (!out.isEmpty() && (out.back() == u'-' || out.back() == u'_'))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("x") : out;
}

QString ReportFileStem(const QDateTime &time, const QString &computer, const QString &login)
{
    return time.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QLatin1Char('_') + SafeNamePart(computer) +
           QLatin1Char('_') + SafeNamePart(login);
}

QString ReportFileStem(const RunRecord &record)
{
    QString stem = ReportFileStem(record.time, record.computer, record.login);
    // The class decides alone: without one the pupil's name is left out too, as for records read
    // from the nine-column files.
    if (!record.schoolClass.isEmpty())
        stem +=
            QLatin1Char('_') + SafeNamePart(record.schoolClass, 8) + QLatin1Char('_') + SafeNamePart(record.pupil, 40);
    return stem;
}
