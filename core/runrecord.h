// SPDX-License-Identifier: GPL-3.0-or-later
// The record of one completed run as the teacher gets it: when, where and who, every quantity of the
// results table with the pupil's answer and whether it lies within the permitted error, and the
// pupil's trajectory points. Qt Core only.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Whether a pupil's answer lies within the permitted error band of the true value.
enum class BandMark { Within, Outside, NotANumber };
QString BandMarkText(BandMark mark); // "да", "нет", "—"
std::optional<BandMark> BandMarkFromText(const QString &text);

// The number rule of the entry fields: digits and at most one regional separator, nothing else, at
// least one digit (",5" is 0.5, "5," is 5). Anything else is not a number.
std::optional<double> ParseDecimalText(const QString &text, QChar separator);

// The report files are for a Russian school: their numbers carry a decimal comma whatever the locale.
inline constexpr char16_t kReportDecimal = u',';
// A text that is a number under `separator` written with the decimal comma; any other text as it is.
QString CommaDecimalText(const QString &text, QChar separator);

// |answer - value| <= error, all three read with the rule above; "—" when any of them is not a number.
BandMark MarkAnswer(const QString &value, const QString &error, const QString &answer, QChar separator);

struct ResultRow
{
    QString name;   // the quantity with its unit
    QString value;  // true value, as the results screen shows it
    QString error;  // permitted error (half-width of the band)
    QString answer; // the pupil's text as typed
    BandMark mark = BandMark::NotANumber;
    bool operator==(const ResultRow &) const = default;
};

struct RunRecord
{
    QDateTime time;        // local time the results were shown
    QString computer;      // host name
    QString login;         // the account's login
    QString user;          // the account's full name, else the login
    QString pupil;         // surname and name as the pupil typed them, else the account's full name
    QString schoolClass;   // the class the pupil typed ("9Б"), else empty
    double startSpeed = 0; // m/s, the true value the trajectory is drawn for
    QVector<ResultRow> rows;

    int withinCount() const;
    // Rows where the pupil typed something (the height has no entry field, so it never counts).
    int answeredCount() const;
    // The pupil's (x, y) points of the trajectory, in metres, where both texts are numbers.
    QVector<QPointF> pupilPoints(QChar separator) const;
};

// Rows from the ledger's lines, four per quantity, numbers read with `separator` and kept with the
// decimal comma; an incomplete last group reads its missing lines as empty.
QVector<ResultRow> RowsFromLedger(const QStringList &lines, QChar separator);

// A complete run: all five stages done and the fourteen quantities in the ledger.
inline constexpr int kCompleteRunStages = 5;
inline constexpr int kCompleteRunQuantities = 14;
inline constexpr int kFirstCoordinateRow = 4; // x0, y0, x1, y1 ... y4 follow the speed

// Who is at the computer: the full name from the account's user database entry (its first
// comma-separated field), else the login.
struct Identity
{
    QString login;
    QString fullName;
};
Identity CurrentIdentity();
QString CurrentComputer();

// A file name stem safe on any file system: time, computer and login, ASCII letters, digits, '-' and
// '_' only, Cyrillic transliterated, each part bounded ("2026-12-20_10-42-07_pc12_ivanov").
QString SafeNamePart(const QString &text, int maxLength = 32);
QString ReportFileStem(const QDateTime &time, const QString &computer, const QString &login);
// A run's stem: the above, and where the pupil typed a name and class, those too, transliterated
// ("..._ivanov_9B_Ivanov-Ivan"): ASCII names survive every share, archive and teacher's tool.
QString ReportFileStem(const RunRecord &record);
