// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's reports, pure logic: the pupil's numbers and their marks, safe file names, the run's
// CSV and reading it back, the class table, and where the program's options and settings come from.
#include "app/programoptions.h"
#include "core/runcsv.h"
#include "core/runrecord.h"

#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

// Feeds small hand-made runs through the report code and compares the results with fixed texts.
// Run() builds a record whose rows and marks come from RowsFromLedger; the CSV tests write that
// record to bytes, sometimes damage them, and read them back, while the class table test gathers
// several records, sorts them and parses the written table. The options tests write settings files
// into a temporary folder and point the XDG environment variables at it before the settings are
// read. Those variables belong to the whole process, and settingsPlaces() removes them at its end.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Passed explicitly wherever a text is parsed, so these results do not hang on the default locale
// of the machine.
const QChar kComma(u',');

// A complete run's ledger: fourteen quantities with simple values, the pupil's answers as given.
QStringList Ledger(const QStringList &answers)
{
    QStringList lines;
    // Quantity i gets the value 0,(100 + i), from 0,100 to 0,113, so a row that lands in the wrong
    // place shows by its number. A list shorter than the loop gives empty answers, because
    // value(i) past the end returns an empty string.
    for (int i = 0; i < kCompleteRunQuantities; ++i)
        lines << RunQuantityNames().at(i) << QStringLiteral("0,%1").arg(100 + i) << QStringLiteral("0,010")
              << answers.value(i);
    return lines;
}

// The marks are computed from the answers here, not set by hand. Account name and pupil name start
// out equal; a test that must tell them apart changes one afterwards.
RunRecord Run(const QString &time, const QString &computer, const QStringList &answers)
{
    RunRecord r;
    r.time = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.computer = computer;
    r.login = QStringLiteral("ivanov");
    r.user = QStringLiteral(u"Иванов Иван");
    r.pupil = QStringLiteral(u"Иванов Иван");
    r.schoolClass = QStringLiteral(u"9Б");
    r.rows = RowsFromLedger(Ledger(answers), kComma);
    return r;
}

// Puts the same three bytes in front that RunCsvBytes writes, so a hand-made text differs from a
// real file only in the damage under test.
QByteArray Utf8Bom(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// QFile does not create missing folders, hence mkpath first. Opening for writing empties an
// existing file, which settingsPlaces() relies on when it replaces the same settings file several
// times. A failed QVERIFY returns from this helper only, not from the test that called it.
void WriteFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        // A test column needs a type known to Qt's meta-type system, which the declaration at the
        // top provides for this optional.
        QTest::addColumn<std::optional<double>>("expected");
        const std::optional<double> none;
        QTest::newRow("comma") << "0,196" << kComma << std::optional(0.196);
        QTest::newRow("integer") << "12" << kComma << std::optional(12.0);
        // Digits on one side of the separator are enough, before or after it; the separator alone,
        // further down, is no number.
        QTest::newRow("separator first") << ",5" << kComma << std::optional(0.5);
        QTest::newRow("separator last") << "5," << kComma << std::optional(5.0);
        QTest::newRow("point under comma locale") << "0.2" << kComma << none;
        QTest::newRow("point under point locale") << "0.2" << QChar(u'.') << std::optional(0.2);
        QTest::newRow("empty") << "" << kComma << none;
        QTest::newRow("separator alone") << "," << kComma << none;
        QTest::newRow("two separators") << "1,2,3" << kComma << none;
        QTest::newRow("sign") << "-1" << kComma << none;
        QTest::newRow("blank") << " 1" << kComma << none;
        QTest::newRow("exponent") << "1e3" << kComma << none;
        // Unicode counts this character as a decimal digit, so a check by QChar::isDigit would let
        // it through; only 0 to 9 are accepted.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral(u"١") << kComma << none;
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(std::optional<double>, expected);
        const auto got = ParseDecimalText(text, separator);
        // A mismatch here ends the slot, so both optionals hold a value when they are dereferenced
        // below. An empty optional must not be dereferenced.
        QCOMPARE(got.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*got, *expected);
    }

    void marks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("mark");
        QTest::newRow("exact") << "0,200"
                               << "0,020"
                               << "0,2" << QStringLiteral(u"да");
        // The edges belong to the band: 0,200 + 0,020 is exactly 0,22, and in the next row 0,196 -
        // 0,020 is exactly 0,176. A plain comparison of binary sums could miss either one.
        QTest::newRow("upper edge") << "0,200"
                                    << "0,020"
                                    << "0,22" << QStringLiteral(u"да");
        QTest::newRow("lower edge") << "0,196"
                                    << "0,020"
                                    << "0,176" << QStringLiteral(u"да");
        // One ten-thousandth past the edge of 0,220 is already outside, so any tolerance for
        // binary rounding must stay smaller than that.
        QTest::newRow("just above") << "0,200"
                                    << "0,020"
                                    << "0,2201" << QStringLiteral(u"нет");
        QTest::newRow("far below") << "1,025"
                                   << "0,103"
                                   << "0,5" << QStringLiteral(u"нет");
        // An error of 0,000 leaves a band of a single value, which only an answer equal to it
        // meets.
        QTest::newRow("zero band, zero answer") << "0,000"
                                                << "0,000"
                                                << "0" << QStringLiteral(u"да");
        QTest::newRow("zero band, off") << "0,000"
                                        << "0,000"
                                        << "0,001" << QStringLiteral(u"нет");
        // An empty answer and a text that is not a number share one mark, the dash, which is kept
        // apart from a wrong number.
        QTest::newRow("no answer") << "0,196"
                                   << "0,001"
                                   << "" << QStringLiteral(u"—");
        QTest::newRow("pasted text") << "0,196"
                                     << "0,001" << QStringLiteral(u"около 0,2") << QStringLiteral(u"—");
        QTest::newRow("point instead of comma") << "0,196"
                                                << "0,001"
                                                << "0.196" << QStringLiteral(u"—");
    }
    void marks()
    {
        QFETCH(QString, value);
        QFETCH(QString, error);
        QFETCH(QString, answer);
        QFETCH(QString, mark);
        QCOMPARE(BandMarkText(MarkAnswer(value, error, answer, kComma)), mark);
    }

    void rowsAndPoints()
    {
        // x0 .. y4 are rows 4 .. 13; a pair with a text that is no number gives no point.
        QStringList answers(kCompleteRunQuantities);
        answers[1] = "0,101";
        // The texts alternate x and y: (0; 0), (0,05; 0,012), (0,1; x), (0,15; 0,11), (0,2;
        // 0,196).
        const QStringList xy = {"0", "0", "0,05", "0,012", "0,1", "x", "0,15", "0,11", "0,2", "0,196"};
        for (int i = 0; i < xy.size(); ++i)
            answers[kFirstCoordinateRow + i] = xy.at(i);
        const RunRecord r = Run("2026-12-20 10:42:07", "pc12", answers);
        QCOMPARE(r.rows.size(), kCompleteRunQuantities);
        QCOMPARE(r.rows.at(0).mark, BandMark::NotANumber);
        QCOMPARE(r.rows.at(1).mark, BandMark::Within);
        // One answer in row 1 and ten coordinate texts make 11. The "x" is counted, since a text
        // was entered, although it is no number.
        QCOMPARE(r.answeredCount(), 11);
        // The third pair falls out whole, its good 0,1 included, and the four others keep their
        // order.
        QCOMPARE(r.pupilPoints(kComma), QVector<QPointF>({{0, 0}, {0.05, 0.012}, {0.15, 0.11}, {0.2, 0.196}}));
        // A ledger cut short reads its missing lines as empty.
        const QVector<ResultRow> cut = RowsFromLedger({"a", "0,1", "0,01", "0,1", "b", "0,2"}, kComma);
        // Six lines are one full group and half of another, and the half still makes a row: name
        // and value present, error and answer empty.
        QCOMPARE(cut.size(), 2);
        QCOMPARE(cut.at(1), (ResultRow{"b", "0,2", "", "", BandMark::NotANumber}));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("login") << "ivanov"
                               << "ivanov";
        QTest::newRow("Cyrillic") << QStringLiteral(u"Иванов Иван") << "Ivanov-Ivan";
        // A run of unusable characters, such as the comma and blank here, becomes one dash, and
        // one letter may become several.
        QTest::newRow("hard letters") << QStringLiteral(u"щука, ёж, Юля") << "shchuka-ezh-Yulya";
        QTest::newRow("host name") << "pc12.school.local"
                                   << "pc12-school-local";
        // Leading dots and slashes leave no dash behind, so the result can neither climb out of a
        // folder nor start like an option, as the next row shows for a plain dash.
        QTest::newRow("path") << "../../etc/passwd"
                              << "etc-passwd";
        QTest::newRow("option-like") << "-rf"
                                     << "rf";
        // A part is never empty: with nothing left to use, "x" stands in, which keeps the number
        // of parts in a file name fixed.
        QTest::newRow("nothing usable") << QStringLiteral(u"€€") << "x";
        QTest::newRow("empty") << ""
                               << "x";
        QTest::newRow("long") << QString(100, u'a') << QString(32, u'a');
        // The blank becomes a dash at position 32, the cut at 32 characters would leave it last,
        // and a dash at the end is dropped, leaving 31.
        QTest::newRow("cut at a dash") << QString(31, u'a') + " b" << QString(31, u'a');
    }
    void fileNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(SafeNamePart(text), safe);
    }

    void fileStem()
    {
        const QDateTime t = QDateTime::fromString("2026-12-20 10:42:07", "yyyy-MM-dd HH:mm:ss");
        QCOMPARE(ReportFileStem(t, "pc12", "ivanov"), QStringLiteral("2026-12-20_10-42-07_pc12_ivanov"));
        const QString odd = ReportFileStem(t, QString(200, u'я'), QStringLiteral(u"Пётр/..\\:*?\"<>|"));
        // The limit adds up as 19 characters of date and time with an underscore, 32 for the
        // computer, another underscore and 32 for the login. The 200 letters would exceed it, as
        // each is written with two.
        QVERIFY(odd.size() <= 20 + 32 + 1 + 32);
        QVERIFY2(QRegularExpression("^[A-Za-z0-9_-]+$").match(odd).hasMatch(), qPrintable(odd));
    }

    void identity()
    {
        const Identity id = CurrentIdentity();
        const passwd *pw = getpwuid(getuid());
        QVERIFY(pw);
        QCOMPARE(id.login, QString::fromLocal8Bit(pw->pw_name));
        // The full name is the first comma-separated field of the account's GECOS text; the fields
        // after it may hold such things as a room or telephone. An empty name falls back to the
        // login.
        const QString gecos = QString::fromUtf8(pw->pw_gecos).section(',', 0, 0).trimmed();
        QCOMPARE(id.fullName, gecos.isEmpty() ? id.login : gecos);
    }

    void csvRoundTrip()
    {
        QStringList answers(kCompleteRunQuantities, "0,1");
        answers[0] = "";
        // Separator and quotes in one cell force quoting with doubled quotes. The empty answer
        // above and the leading blank below must also come back unchanged, so reading may not
        // trim.
        answers[3] = QStringLiteral(u"0;1 \"пять\"");
        answers[5] = " 0,105";
        RunRecord r = Run("2026-12-20 10:42:07", QStringLiteral(u"pc;12"), answers);
        r.user = QStringLiteral(u"Иванов Иван, 9 \"Б\"");
        const QByteArray bytes = RunCsvBytes(r);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.startsWith(QString::fromUtf8(CsvBytes({RunCsvHeader()}).mid(3))));
        // The last row ends with a line break too, so the breaks equal the rows: one header and
        // fourteen quantities. No cell here holds a break of its own.
        QCOMPARE(text.count("\r\n"), 1 + kCompleteRunQuantities);

        RunRecord back;
        QString reason;
        QVERIFY2(ReadRunCsv(bytes, &back, &reason), qPrintable(reason));
        QCOMPARE(back.time, r.time);
        QCOMPARE(back.computer, r.computer);
        QCOMPARE(back.user, r.user);
        QCOMPARE(back.login, r.login);
        // Comparing whole rows covers the marks as well as the texts.
        QCOMPARE(back.rows, r.rows);
    }

    void formulaCellsAreWrittenAsText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        // The apostrophe goes in first, then the cell is quoted because it contains quotes, and
        // the inner quotes are doubled.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1+2"
                              << "'+1+2";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("minus word") << "-x"
                                    << "'-x";
        // A text that already starts with an apostrophe before a formula sign gets a second one.
        // Reading takes one off, so "'=1" and "=1" stay distinct after the round trip.
        QTest::newRow("apostrophe") << "'=1"
                                    << "''=1";
        // A signed number is data, not a formula, and gets no apostrophe; the quotes are there
        // only for its decimal comma.
        QTest::newRow("negative number") << "-0,5"
                                         << "\"-0,5\"";
        QTest::newRow("signed number") << "+12"
                                       << "+12";
        QTest::newRow("decimal comma") << "0,21"
                                       << "\"0,21\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\tb\"";
        QTest::newRow("plain") << "021"
                               << "021";
    }

    // A pupil's text that a spreadsheet would run as a formula is written as text, and read back as typed.
    void formulaCellsAreWrittenAsText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        const QByteArray bytes = CsvBytes({{cell}});
        // The three leading bytes are skipped and a single cell must fill the whole line, so an
        // extra separator or blank would show.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)), written + "\r\n");
        QVector<QStringList> rows;
        QString reason;
        QVERIFY(ParseCsv(bytes, &rows, &reason));
        QCOMPARE(rows, (QVector<QStringList>{{cell}}));
    }

    void damagedCsv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QStringList answers(kCompleteRunQuantities, "0,1");
        const QByteArray good = RunCsvBytes(Run("2026-12-20 10:42:07", "pc12", answers));
        const QString goodText = QString::fromUtf8(good.mid(3));
        // The header is element 0 and the quantities are 1 to 14. The text ends with a break, so
        // split() adds an empty last element, and joining the list restores that break.
        const QStringList lines = goodText.split("\r\n");

        QTest::newRow("empty") << QByteArray() << QStringLiteral(u"пуст");
        QTest::newRow("foreign") << Utf8Bom("name;score\r\nivanov;5\r\n") << QStringLiteral(u"другая строка заголовка");
        // The length is given because the bytes contain zeros, at which a constructor without it
        // would stop.
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12) << QStringLiteral(u"UTF-8");
        // Six elements are the header and five quantities, hence the five in the message; the rows
        // that remain are whole, so only the count gives the cut away.
        QTest::newRow("cut short") << Utf8Bom(lines.mid(0, 6).join("\r\n")) << QStringLiteral(u"величин: 5");
        // The text is kept up to the start of its last field, where a quote then opens and never
        // closes.
        QTest::newRow("cut in a quote") << Utf8Bom(goodText.left(goodText.lastIndexOf(';') + 1) + "\"0,1")
                                        << QStringLiteral(u"кавычек");
        QStringList fewer = lines;
        fewer[3] = fewer[3].section(';', 0, 7);
        QTest::newRow("a field missing") << Utf8Bom(fewer.join("\r\n")) << QStringLiteral(u"в строке 4 полей 8");
        QStringList mark = lines;
        // The pattern takes the last semicolon and what follows it, so only the final field, the
        // mark, is replaced.
        mark[2].replace(QRegularExpression(";[^;]*$"), ";may be");
        QTest::newRow("bad mark") << Utf8Bom(mark.join("\r\n")) << QStringLiteral(u"неверная отметка");
        QStringList other = lines;
        other[5].replace("pc12", "pc13");
        QTest::newRow("two runs mixed") << Utf8Bom(other.join("\r\n"))
                                        << QStringLiteral(u"строка 6 относится к другому запуску");
        QStringList time = lines;
        // The time is changed in each data row; changed in one alone, the file would also count as
        // two mixed runs and could fail for that reason instead.
        for (int i = 1; i < time.size(); ++i)
            time[i].replace("2026-12-20 10:42:07", "20.12.2026");
        QTest::newRow("bad time") << Utf8Bom(time.join("\r\n")) << QStringLiteral(u"неверное время");
    }
    void damagedCsv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        RunRecord r;
        QString why;
        QVERIFY(!ReadRunCsv(bytes, &r, &why));
        // Only a telling fragment is looked for, so a failure for the wrong reason is caught while
        // the rest of the message may be reworded.
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    void classTable()
    {
        QStringList allRight(kCompleteRunQuantities);
        // Each answer equals its value, so thirteen of the fourteen are within the band; the
        // height, index 0, stays unanswered.
        for (int i = 1; i < kCompleteRunQuantities; ++i)
            allRight[i] = QStringLiteral("0,%1").arg(100 + i);
        QStringList someWrong = allRight;
        // 5 is far outside 0,102 ± 0,010, and "x" below is no number: this run has 11 answers
        // within the band instead of 13.
        someWrong[2] = "5";
        someWrong[7] = "x";
        ClassTable table;
        QString reason;
        // A foreign file read first does not set the quantities: the program's own do.
        RunRecord foreign = Run("2026-12-20 10:43:00", "pc01", allRight);
        foreign.rows[3].name = QStringLiteral(u"другая величина");
        // The table is still empty, yet the record is refused, so the first file read cannot
        // impose its own quantities.
        QVERIFY(!AddToClassTable(&table, foreign, &reason));
        QVERIFY(reason.contains(QStringLiteral(u"другой набор величин")));
        RunRecord b = Run("2026-12-20 10:50:00", "pc07", someWrong);
        b.pupil = QStringLiteral(u"Петрова Анна");
        RunRecord a = Run("2026-12-20 10:55:00", "pc12", allRight);
        a.pupil = QStringLiteral(u"Ёлкин Пётр"); // "Ё" sorts as "Е", before "П"
        RunRecord older = Run("2026-12-20 10:40:00", "pc03", allRight);
        older.schoolClass = QStringLiteral(u"10А"); // after 9Б
        for (const RunRecord &r : {older, b, a})
            QVERIFY2(AddToClassTable(&table, r, &reason), qPrintable(reason));
        a.rows[1].value = "0,5"; // each run's own true value goes beside its answer
        // Index 2 is the run added third, the copy of `a`, and holds only until the sort moves the
        // runs. The mark is not computed again: the table shows 0,5 beside 0,101 and still says
        // "да".
        table.runs[2].rows[1].value = "0,5";
        SortClassTable(&table);

        QVector<QStringList> rows;
        QVERIFY(ParseCsv(ClassTableCsvBytes(table), &rows, &reason));
        QCOMPARE(rows.size(), 1 + 3 + 1);
        const QStringList header = rows.at(0);
        // Five columns describe the run, each quantity takes four and the count of good answers is
        // last: 5 + 56 + 1 = 62. Quantity q thus starts at column 5 + 4q with answer, value, error
        // and mark.
        QCOMPARE(header.size(), 5 + 4 * kCompleteRunQuantities + 1);
        QCOMPARE(header.mid(0, 5),
                 QStringList({QStringLiteral(u"время"), QStringLiteral(u"компьютер"), QStringLiteral(u"класс"),
                              QStringLiteral(u"ученик"), QStringLiteral(u"учетная запись")}));
        const QString first = RunQuantityNames().at(1);
        QCOMPARE(header.mid(5 + 4, 4),
                 QStringList({first + QStringLiteral(u": ответ"), first + QStringLiteral(u": размер"),
                              first + QStringLiteral(u": ± погрешность"), first + QStringLiteral(u": в пределах")}));
        QCOMPARE(rows.at(1).mid(1, 3), QStringList({"pc12", QStringLiteral(u"9Б"), QStringLiteral(u"Ёлкин Пётр")}));
        QCOMPARE(rows.at(1).mid(5 + 4, 4), QStringList({"0,101", "0,5", "0,010", QStringLiteral(u"да")}));
        QCOMPARE(rows.at(1).last(), "13");
        QCOMPARE(rows.at(2).at(1), "pc07");
        QCOMPARE(rows.at(2).mid(5 + 4 * 2, 4), QStringList({"5", "0,102", "0,010", QStringLiteral(u"нет")}));
        QCOMPARE(rows.at(2).at(5 + 4 * 7 + 3), QStringLiteral(u"—"));
        QCOMPARE(rows.at(2).last(), "11");
        // Classes are compared by their number, so 9 comes before 10; compared as plain text,
        // "10А" would come first.
        QCOMPARE(rows.at(3).at(2), QStringLiteral(u"10А"));
        // The last row: each quantity's share of answers within the band; the height has no answers.
        const QStringList shares = rows.at(4);
        QCOMPARE(shares.size(), header.size());
        QCOMPARE(shares.at(0), QStringLiteral(u"доля ответов в пределах погрешности"));
        // With no answers there is nothing to divide by, so a dash is written instead of a share.
        QCOMPARE(shares.at(5 + 3), QStringLiteral(u"—"));
        QCOMPARE(shares.at(5 + 4 + 3), "1,00");
        // Two of three runs are within the band for this quantity: 2 / 3 rounds to 0,67.
        QCOMPARE(shares.at(5 + 4 * 2 + 3), "0,67");
        // Three runs with thirteen answers each make 39. The 5 and the "x" both count as answers
        // given but not as good ones, which leaves 37, and 37 / 39 = 0,949 rounds to 0,95.
        QCOMPARE(shares.last(), "0,95"); // 37 of 39
    }

    void decimalCommaWhateverTheLocale()
    {
        // A ledger written under a locale with a decimal point: the files still carry commas, and a file
        // from such a locale reads back with commas. The height's fixed "0,001" is left as it is.
        QStringList lines = Ledger(QStringList(kCompleteRunQuantities, "0,1"));
        lines[2] = "0,001";
        for (int i = 0; i < lines.size(); ++i)
            if (i % 4 && i != 2)
                lines[i].replace(',', '.');
        RunRecord r = Run("2026-12-20 10:42:07", "pc12", {});
        r.rows = RowsFromLedger(lines, QChar(u'.'));
        // The mark is worked out from the texts with points, 0.1 lying within 0.101 ± 0.010, while
        // the row keeps them with commas.
        QCOMPARE(r.rows.at(1), (ResultRow{RunQuantityNames().at(1), "0,101", "0,010", "0,1", BandMark::Within}));
        QCOMPARE(r.rows.at(0).error, "0,001");
        const QByteArray bytes = RunCsvBytes(r);
        QVERIFY(!QRegularExpression("[0-9][.][0-9]").match(QString::fromUtf8(bytes)).hasMatch());

        RunRecord back;
        QString reason;
        QByteArray pointed = bytes;
        // The quotes go together with the comma, since a number with a point is written without
        // them.
        pointed.replace("\"0,101\"", "0.101").replace("\"0,1\"", "0.1");
        // Makes sure the replacement took place; otherwise the file would be read unaltered and
        // the comparison below would prove nothing.
        QVERIFY(pointed.contains("0.101"));
        QVERIFY2(ReadRunCsv(pointed, &back, &reason), qPrintable(reason));
        QCOMPARE(back.rows, r.rows);
    }

    void oldFilesStillRead()
    {
        // A file from before the pupil's name had its own columns: the account's name stands for the pupil.
        const RunRecord r = Run("2026-12-20 10:42:07", "pc12", QStringList(kCompleteRunQuantities, "0,1"));
        QVector<QStringList> rows;
        QString reason;
        QVERIFY(ParseCsv(RunCsvBytes(r), &rows, &reason));
        for (QStringList &row : rows)
            row.remove(4, 2);
        RunRecord back;
        QVERIFY2(ReadRunCsv(CsvBytes(rows), &back, &reason), qPrintable(reason));
        QCOMPARE(back.pupil, r.user);
        QCOMPARE(back.schoolClass, QString());
        QCOMPARE(back.rows, r.rows);
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");     // the reports folder, or the error's words
        QTest::addColumn<QString>("classTable"); // the class-table folder, if any
        QTest::addColumn<bool>("ok");
        // The folder here and in the class table rows comes from the user's settings file that
        // options() writes, not from the command line.
        QTest::newRow("settings only") << QStringList() << "/srv/user"
                                       << "" << true;
        QTest::newRow("results dir wins") << QStringList{"--results-dir", "/tmp/r"} << "/tmp/r"
                                          << "" << true;
        QTest::newRow("with equals") << QStringList{"--results-dir=/tmp/r"} << "/tmp/r"
                                     << "" << true;
        QTest::newRow("class table") << QStringList{"--class-table", "/tmp/c"} << "/srv/user"
                                     << "/tmp/c" << true;
        QTest::newRow("unknown") << QStringList{"--result-dir", "/tmp"}
                                 << QStringLiteral(u"Неизвестный параметр «--result-dir»") << "" << false;
        QTest::newRow("no value") << QStringList{"--results-dir"}
                                  << QStringLiteral(u"После «--results-dir» нужна папка") << "" << false;
        QTest::newRow("stray") << QStringList{"file.txt"} << QStringLiteral(u"Лишний аргумент «file.txt»") << ""
                               << false;
        QTest::newRow("the teacher's choices")
            << QStringList{"--class-table",       "/tmp/c",  "--output=/tmp/o", "--class",
                           QStringLiteral(u"9Б"), "--since", "2026-12-21"}
            << "/srv/user"
            << "/tmp/c" << true;
        QTest::newRow("bad date") << QStringList{"--class-table", "/tmp/c", "--since", "21.12.2026"}
                                  << QStringLiteral(u"Неверная дата «21.12.2026»") << "" << false;
        QTest::newRow("no class") << QStringList{"--class-table", "/tmp/c", "--class"}
                                  << QStringLiteral(u"После «--class» нужен класс") << "" << false;
        // The option is well formed and has its value; it is refused because it only selects runs
        // for a class table, and none was asked for.
        QTest::newRow("class without the table")
            << QStringList{"--class", QStringLiteral(u"9Б")}
            << QStringLiteral(u"«--class» действует только вместе с «--class-table»") << "" << false;
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, classTable);
        QFETCH(bool, ok);
        QTemporaryDir home;
        const QString user = home.filePath("user"), system1 = home.filePath("sys1"), system2 = home.filePath("sys2");
        // Three different folders, so the result tells which file was used: the user's goes before
        // the system ones.
        WriteFile(user + "/lab2/lab2.conf", "[Reports]\nFolder=/srv/user\n");
        WriteFile(system1 + "/lab2/lab2.conf", "[Reports]\nFolder=/srv/system\n");
        WriteFile(system2 + "/lab2/lab2.conf", "[Reports]\nFolder=/srv/other\n");
        // Both variables are set before the settings are read, so the files of the account running
        // the tests have no influence.
        qputenv("XDG_CONFIG_HOME", user.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (system1 + ":" + system2).toLocal8Bit());

        ProgramOptions o;
        QString error;
        // The first element stands for the program's own name, as in argv, and is not treated as
        // an argument.
        QCOMPARE(o.parseCommandLine(QStringList{"lab2"} + arguments, &error), ok);
        if (!ok) {
            // In a row that must fail, the folder column holds the words expected in the error.
            QVERIFY2(error.contains(folder), qPrintable(error));
            return;
        }
        // The settings are read after the command line, yet a folder given there must survive; the
        // rows with /tmp/r depend on it.
        o.readSettings();
        QCOMPARE(o.reportsFolder(), folder);
        QCOMPARE(o.classTableFolder().value_or(QString()), classTable);
        // Only the row with the teacher's choices carries this argument, and it alone has values
        // for these three getters.
        if (arguments.contains("--output=/tmp/o")) {
            QCOMPARE(o.outputFolder(), "/tmp/o");
            QCOMPARE(o.schoolClass(), QStringLiteral(u"9Б"));
            QCOMPARE(o.since(), QDate(2026, 12, 21));
        }
    }

    void settingsPlaces()
    {
        QTemporaryDir home;
        const QString user = home.filePath("user"), system = home.filePath("sys");
        qputenv("XDG_CONFIG_HOME", user.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", system.toLocal8Bit());
        // The order is the order of precedence: the user's file first, then the computer's.
        QCOMPARE(ProgramOptions::SettingsFiles(), QStringList({user + "/lab2/lab2.conf", system + "/lab2/lab2.conf"}));
        // One object reads the settings again after each change of the files, so a value from an
        // earlier reading must not linger.
        ProgramOptions o;
        o.readSettings();
        QCOMPARE(o.reportsFolder(), QString()); // no file anywhere: no reports
        WriteFile(system + "/lab2/lab2.conf", QStringLiteral(u"[Reports]\nFolder=/mnt/класс 9Б\n"));
        o.readSettings();
        QCOMPARE(o.reportsFolder(), QStringLiteral(u"/mnt/класс 9Б")); // the computer's file alone
        // Precedence works key by key: a user file that lacks the folder does not hide the one in
        // the computer's file.
        WriteFile(user + "/lab2/lab2.conf", "[Display]\nScale=1.5\n");
        o.readSettings();
        QCOMPARE(o.reportsFolder(), QStringLiteral(u"/mnt/класс 9Б")); // a user file without the key
        // A key that is present but empty counts as set and overrides the computer's folder,
        // unlike the absent key just before.
        WriteFile(user + "/lab2/lab2.conf", "[Reports]\nFolder=\n");
        o.readSettings();
        QCOMPARE(o.reportsFolder(), QString()); // the user switches them off
        // None of the files read so far has the AskName key, so this is its default.
        QVERIFY(o.askName());
        WriteFile(user + "/lab2/lab2.conf", "[Reports]\nFolder=~/results\nAskName=false\n");
        o.readSettings();
        QCOMPARE(o.reportsFolder(), QDir::homePath() + "/results"); // no shell reads the file: the program does
        QVERIFY(!o.askName());

        // With the variables gone the standard XDG defaults apply, ~/.config and /etc/xdg. Only
        // the paths are compared, so real files there are not touched.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(ProgramOptions::SettingsFiles(),
                 QStringList({QDir::homePath() + "/.config/lab2/lab2.conf", "/etc/xdg/lab2/lab2.conf"}));
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
