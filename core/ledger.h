// SPDX-License-Identifier: GPL-3.0-or-later
// The results ledger: the ordered lines the stages leave, four per measured quantity (name with unit,
// true value, permitted error, the pupil's own answer), and the one number format they use.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class ResultsLedger
{
public:
    void append(const QString &line);
    // One quantity: the four lines in their order.
    void appendGroup(const QString &name, const QString &value, const QString &error, const QString &answer);
    void clear() { lines_.clear(); }
    int count() const { return int(lines_.size()); }
    // The line at index i; an index outside the ledger reads as an empty text.
    QString line(int i) const { return i >= 0 && i < lines_.size() ? lines_.at(i) : QString(); }
    const QStringList &lines() const { return lines_; }

private:
    QStringList lines_;
};

extern ResultsLedger resultsLedger;

// Fixed point with three decimals after the regional separator, rounded halves away from zero to at
// most four significant digits and three decimals (0.196 -> "0,196", 14.6346 -> "14,630"). The value
// is first cleaned to 12 significant digits, so the binary noise under a decimal value a person would
// write does not decide the rounding (0.205 / 10 -> "0,021").
QString FormatLedgerValue(double value);
QString FormatLedgerValue(double value, QChar separator);
