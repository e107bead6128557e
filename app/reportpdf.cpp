// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reportpdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

namespace {

// Used in the page heading, the footer and the PDF's own title and creator fields, so a change
// here shows in all of them.
const QString kTitle = QStringLiteral(u"Лабораторная работа №2");
const QString kTheme = QStringLiteral(u"Изучение движения тела, брошенного горизонтально");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kSans = QStringLiteral("Liberation Sans");

const QColor kInk(20, 20, 30);
const QColor kNavy(0, 0, 128);
const QColor kRule(150, 150, 170);
const QColor kBand(238, 240, 250);
const QColor kGreen(0, 120, 40);
const QColor kRed(190, 20, 20);
const QColor kGrey(110, 110, 110);
// Pale fills that lie under cell text; the full kGreen and kRed are for text and drawn marks.
const QColor kGreenTint(222, 245, 226);
const QColor kRedTint(252, 226, 226);

// Lengths are given in millimetres; the painter works in device dots of the writer.
struct Page
{
    // Not owned. The helpers leave their font and pen set on this painter: text() writes in
    // whatever font() chose last, and code that draws shapes after text() or line() has to set its
    // own pen first.
    QPainter *p;
    double dotsPerMm;
    double mm(double v) const { return v * dotsPerMm; }
    QRectF box(double x, double y, double w, double h) const { return {mm(x), mm(y), mm(w), mm(h)}; }
    void font(const QString &face, double points, bool bold = false, bool italic = false) const
    {
        QFont f(face);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(italic);
        p->setFont(f);
    }
    void text(const QRectF &r, int flags, const QString &s, const QColor &c = kInk) const
    {
        p->setPen(c);
        p->drawText(r, flags, s);
    }
    void line(double x1, double y1, double x2, double y2, const QColor &c, double widthMm = 0.2) const
    {
        p->setPen(QPen(c, mm(widthMm)));
        p->drawLine(QPointF(mm(x1), mm(y1)), QPointF(mm(x2), mm(y2)));
    }
};

QColor MarkColor(BandMark m)
{
    return m == BandMark::Within ? kGreen : m == BandMark::Outside ? kRed : kGrey;
}

QString DateText(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss"));
}

QString Number(double v, int decimals, QChar separator)
{
    QString s = QString::number(v, 'f', decimals);
    return s.replace(QLatin1Char('.'), separator);
}

// Format 'g' drops trailing zeros, which suits axis values: 0.05 becomes "0,05" and 0.1 becomes
// "0,1" with a comma separator, where Number() with three decimals would give "0,050" and "0,100".
// Fifteen significant digits also hide the rounding noise of products such as 0.005 * i.
QString ScaleNumber(double v, QChar separator)
{
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char('.'), separator);
}

// The order of the members matters: the buffer holds the address of bytes and the PDF writer that
// of the buffer, so each must be built after the one it points to and destroyed before it. The
// document is complete in bytes only after the painter on pdf has ended.
struct Writer
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfWriter pdf{&buffer};
    Writer(QPageLayout::Orientation orientation, const QString &title)
    {
        buffer.open(QIODevice::WriteOnly);
        pdf.setResolution(600);
        // With zero margins the painter's origin is the corner of the sheet, so millimetre
        // positions are measured from the paper's edge. The visible 15 mm margins come from the
        // coordinates used in the drawing code. The layout has to be set before a painter starts
        // on the writer.
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setTitle(title);
        pdf.setCreator(kTitle);
    }
    // 600 dots per inch over 25.4 mm per inch is about 23.6 dots per mm, so a 10 mm box is about
    // 236 dots wide.
    double dotsPerMm() const { return pdf.resolution() / 25.4; }
};

// The rule lies 14 mm above the lower edge, so page content has to end higher than that: the run
// report stops its plot at 18 mm and the class table its rows at 20 mm. The sheet number appears
// only when there is more than one page.
void Footer(const Page &pg, double width, double height, const QString &left, int page, int pages)
{
    pg.line(15, height - 14, width - 15, height - 14, kRule, 0.2);
    pg.font(kSans, 8);
    pg.text(pg.box(15, height - 13, width - 30, 5), Qt::AlignLeft | Qt::AlignVCenter, left, kGrey);
    if (pages > 1)
        pg.text(pg.box(15, height - 13, width - 30, 5), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral(u"лист %1 из %2").arg(page).arg(pages), kGrey);
}

// The heading common to both documents; returns the y below it, in mm.
double Heading(const Page &pg, double width, const QString &subtitle)
{
    pg.p->fillRect(pg.box(0, 0, width, 4), kNavy);
    pg.font(kSerif, 20, true);
    pg.text(pg.box(15, 12, width - 30, 10), Qt::AlignLeft | Qt::AlignVCenter, kTitle, kNavy);
    pg.font(kSerif, 13, false, true);
    pg.text(pg.box(15, 22, width - 30, 7), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(u"Тема: «%1»").arg(kTheme));
    pg.font(kSans, 11, true);
    pg.text(pg.box(15, 31, width - 30, 6), Qt::AlignLeft | Qt::AlignVCenter, subtitle, kGrey);
    pg.line(15, 38.5, width - 15, 38.5, kNavy, 0.4);
    // 3.5 mm below the rule. ClassTablePdf() repeats this 42 when it works out how many rows fit,
    // so the two must change together.
    return 42;
}

// The trajectory plot in the screen's frame: X to the right, Y downwards, both in metres.
void Trajectory(const Page &pg, const QRectF &areaMm, double startSpeed, const QVector<QPointF> &points,
                QChar separator)
{
    // The range in metres. The loops below carry it as counts: 26 and 24 grid steps of 0.01 m, 52
    // and 48 ticks of 0.005 m. A new range needs new counts too.
    constexpr double xMax = 0.26, yMax = 0.24;
    const double left = areaMm.left() + 14, top = areaMm.top() + 10;
    // The smaller of the two scales serves both axes, so the curve keeps its true shape. An area
    // of 180 by 118 mm allows 154 / 0.26 = 592 mm per metre across but 100 / 0.24 = 417 down, and
    // 417 is used. The 14 mm on the left and 10 mm on top, taken off before, hold the axis values.
    const double scale = std::min((areaMm.width() - 26) / xMax, (areaMm.height() - 18) / yMax); // mm per metre
    // Metres to device dots. No sign is flipped for y, since both the plot and the painter count
    // downwards.
    auto at = [&](double x, double y) { return QPointF(pg.mm(left + x * scale), pg.mm(top + y * scale)); };

    // Grid every 0,01 m, stronger every 0,05 m.
    for (int i = 0; i <= 26; ++i) {
        const double x = 0.01 * i;
        pg.p->setPen(QPen(i % 5 ? QColor(232, 234, 242) : QColor(205, 208, 222), pg.mm(0.15)));
        pg.p->drawLine(at(x, 0), at(x, yMax));
    }
    for (int i = 0; i <= 24; ++i) {
        const double y = 0.01 * i;
        pg.p->setPen(QPen(i % 5 ? QColor(232, 234, 242) : QColor(205, 208, 222), pg.mm(0.15)));
        pg.p->drawLine(at(0, y), at(xMax, y));
    }

    // Axes with arrows, ticks every 0,005 m and values every 0,05 m, as on the trajectory screen.
    pg.p->setPen(QPen(kInk, pg.mm(0.3)));
    pg.p->drawLine(at(0, 0), at(xMax + 0.008, 0));
    pg.p->drawLine(at(0, 0), at(0, yMax + 0.008));
    const double arrow = 1.6;
    // The arrow's tip lies 0.004 m beyond the end of the axis line, which hides the line's blunt
    // end under the head: at 592 mm per metre the gap is 2.4 mm and the head is 1.6 * 1.8 = 2.88
    // mm long.
    const QPointF xEnd = at(xMax + 0.012, 0), yEnd = at(0, yMax + 0.012);
    pg.p->setBrush(kInk);
    pg.p->drawPolygon(QPolygonF({xEnd, xEnd + QPointF(-pg.mm(arrow * 1.8), -pg.mm(arrow * 0.6)),
                                 xEnd + QPointF(-pg.mm(arrow * 1.8), pg.mm(arrow * 0.6))}));
    pg.p->drawPolygon(QPolygonF({yEnd, yEnd + QPointF(-pg.mm(arrow * 0.6), -pg.mm(arrow * 1.8)),
                                 yEnd + QPointF(pg.mm(arrow * 0.6), -pg.mm(arrow * 1.8))}));
    pg.p->setBrush(Qt::NoBrush);
    pg.font(kSans, 8);
    // Three tick lengths: each tenth step is a numbered 0.05 m mark, other even steps are 0.01 m
    // marks, odd ones the halves between. So i = 10 gives a long tick with "0,05", i = 12 a middle
    // one at 0.06 m and i = 13 a short one at 0.065 m. Counting starts at 1 because both axes
    // share the single "0" written below.
    for (int i = 1; i <= 52; ++i) {
        const double len = i % 10 == 0 ? 1.6 : i % 2 == 0 ? 1.0 : 0.6;
        const QPointF a = at(0.005 * i, 0);
        pg.p->setPen(QPen(kInk, pg.mm(i % 10 ? 0.2 : 0.35)));
        pg.p->drawLine(a - QPointF(0, pg.mm(len)), a);
        if (i % 10 == 0)
            pg.text(QRectF(a.x() - pg.mm(8), a.y() - pg.mm(6.5), pg.mm(16), pg.mm(4)), Qt::AlignCenter,
                    ScaleNumber(0.005 * i, separator));
    }
    for (int i = 1; i <= 48; ++i) {
        const double len = i % 10 == 0 ? 1.6 : i % 2 == 0 ? 1.0 : 0.6;
        const QPointF a = at(0, 0.005 * i);
        pg.p->setPen(QPen(kInk, pg.mm(i % 10 ? 0.2 : 0.35)));
        pg.p->drawLine(a - QPointF(pg.mm(len), 0), a);
        if (i % 10 == 0)
            pg.text(QRectF(a.x() - pg.mm(13), a.y() - pg.mm(2), pg.mm(11), pg.mm(4)), Qt::AlignRight | Qt::AlignVCenter,
                    ScaleNumber(0.005 * i, separator));
    }
    pg.text(QRectF(pg.mm(left - 12), pg.mm(top - 7), pg.mm(10), pg.mm(5)), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("0"));
    pg.font(kSerif, 11, false, true);
    pg.text(QRectF(xEnd.x() + pg.mm(1), xEnd.y() - pg.mm(3), pg.mm(12), pg.mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral(u"Х, м"));
    pg.text(QRectF(yEnd.x() - pg.mm(6), yEnd.y() + pg.mm(0.5), pg.mm(12), pg.mm(6)), Qt::AlignCenter,
            QStringLiteral(u"Y, м"));

    // The true path x = v0 t, y = g t^2 / 2 inside the frame.
    pg.p->save();
    // Keeps the curve and far-off pupil's points from running over the legend and the text below.
    // The clip reaches 3 mm past the left and top axes so that marks on them, such as the instant
    // t = 0 at the origin, are drawn whole.
    pg.p->setClipRect(QRectF(at(0, 0), at(xMax, yMax)).adjusted(-pg.mm(3), -pg.mm(3), 0, 0));
    pg.p->setRenderHint(QPainter::Antialiasing);
    // Without a positive speed there is no curve to show, but the pupil's points are still drawn.
    if (startSpeed > 0) {
        QPainterPath path(at(0, 0));
        for (int n = 1; n <= 400; ++n) {
            // 0.3 s is more than the frame needs: with 4.9 as half of g = 9.8, y reaches the
            // frame's 0.24 m at about 0.22 s and would be 0.441 m at the end. The clip cuts off
            // the rest.
            const double t = 0.3 * n / 400;
            path.lineTo(at(startSpeed * t, 4.9 * t * t));
        }
        pg.p->setPen(QPen(kNavy, pg.mm(0.5)));
        pg.p->drawPath(path);
        // The five instants of the stage on the true path.
        pg.p->setBrush(kNavy);
        // t runs from 0 to 0.2 s, the instants named in the formula line. The last one lies at y =
        // 4.9 * 0.04 = 0.196 m, still inside the frame.
        for (int k = 0; k < 5; ++k) {
            const double t = 0.05 * k;
            pg.p->drawEllipse(at(startSpeed * t, 4.9 * t * t), pg.mm(0.6), pg.mm(0.6));
        }
    }
    // The brush is still navy from the dots; without this reset the pupil's circles would be
    // filled and hide the curve beneath them.
    pg.p->setBrush(Qt::NoBrush);
    pg.p->setPen(QPen(kRed, pg.mm(0.45)));
    for (const QPointF &pt : points) {
        const QPointF c = at(pt.x(), pt.y());
        const double r = pg.mm(1.4);
        pg.p->drawEllipse(c, r, r);
        pg.p->drawLine(c - QPointF(r * 1.5, 0), c + QPointF(r * 1.5, 0));
        pg.p->drawLine(c - QPointF(0, r * 1.5), c + QPointF(0, r * 1.5));
    }
    // Ends the clip, which would otherwise cut away the legend. It also takes back the
    // antialiasing hint, so that is set again below.
    pg.p->restore();

    // Legend and formulas beside the plot.
    const double lx = left + xMax * scale + 16, ly = top + 4, lw = areaMm.right() - lx;
    pg.p->setRenderHint(QPainter::Antialiasing);
    pg.p->setPen(QPen(kNavy, pg.mm(0.5)));
    pg.p->drawLine(QPointF(pg.mm(lx), pg.mm(ly + 2.5)), QPointF(pg.mm(lx + 8), pg.mm(ly + 2.5)));
    pg.p->setPen(QPen(kRed, pg.mm(0.45)));
    // The sample repeats the sizes of the plotted mark: radius 1.4 mm and arms of 1.4 * 1.5 = 2.1
    // mm. Change both together.
    const QPointF c(pg.mm(lx + 4), pg.mm(ly + 14.5));
    pg.p->drawEllipse(c, pg.mm(1.4), pg.mm(1.4));
    pg.p->drawLine(c - QPointF(pg.mm(2.1), 0), c + QPointF(pg.mm(2.1), 0));
    pg.p->drawLine(c - QPointF(0, pg.mm(2.1)), c + QPointF(0, pg.mm(2.1)));
    pg.font(kSans, 9);
    pg.text(pg.box(lx + 11, ly - 1, lw - 11, 11), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            QStringLiteral(u"истинная траектория\nпри v₀ = %1 м/с").arg(Number(startSpeed, 3, separator)));
    pg.text(pg.box(lx + 11, ly + 11, lw - 11, 11), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            points.isEmpty() ? QStringLiteral(u"точки ученика:\nни одной пары чисел")
                             : QStringLiteral(u"точки ученика (x, y):\n%1 из 5").arg(points.size()));
    pg.font(kSerif, 10.5, false, true);
    pg.text(pg.box(lx, ly + 28, lw, 14), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            QStringLiteral(u"x = v₀·t,   y = g·t²/2\nt = 0; 0,05; 0,1; 0,15; 0,2 с"));
}

} // namespace

// Fills one portrait sheet from top to bottom, with y as the running position in mm. Each block
// moves y on by the height it used, and the plot gets whatever remains above the footer. The
// separator serves the plot's numbers and the reading of the pupil's points; the table prints the
// texts of the rows as they are.
QByteArray RunReportPdf(const RunRecord &record, QChar separator)
{
    // The form of arg() with several strings fills all places in one pass, so a "%2" inside a user
    // name stays as it is. Chained calls would replace it.
    Writer w(QPageLayout::Portrait, QStringLiteral(u"%1: %2, %3").arg(kTitle, record.user, DateText(record.time)));
    QPainter painter(&w.pdf);
    const Page pg{&painter, w.dotsPerMm()};
    const double width = 210, height = 297;

    double y = Heading(pg, width, QStringLiteral(u"Отчет о выполнении работы"));

    // Who, where, when; a long name wraps within its column, clear of the score box on the right.
    QString who = record.pupil.isEmpty() ? record.user : record.pupil;
    // The login is added only where it tells something new: with no pupil's name and both user and
    // login "pc7", the line reads just "pc7".
    if (!record.login.isEmpty() && record.login != who)
        who += QStringLiteral(u"  (%1)").arg(record.login);
    QVector<std::pair<QString, QString>> lines{{QStringLiteral(u"Ученик"), who}};
    if (!record.schoolClass.isEmpty())
        lines.append({QStringLiteral(u"Класс"), record.schoolClass});
    lines.append({QStringLiteral(u"Компьютер"), record.computer});
    lines.append({QStringLiteral(u"Дата и время"), DateText(record.time)});
    // 210 - 15 - 46 - 3 - 47 = 99 mm: the values end at 146 mm, and the score box starts at 149.
    const double valueLeft = 47, valueWidth = width - 15 - 46 - 3 - valueLeft;
    const double headTop = y;
    for (int i = 0; i < lines.size(); ++i) {
        pg.font(kSans, 11, i == 0);
        // Measured with the font just set and for the PDF device, so the wrapping found here is
        // the one that is printed. The 100 mm is only a generous height for measuring.
        const QRectF need =
            QFontMetricsF(pg.p->font(), pg.p->device())
                .boundingRect(QRectF(0, 0, pg.mm(valueWidth), pg.mm(100)), Qt::TextWordWrap, lines.at(i).second);
        // A row is at least 6 mm high, and a wrapped value adds 1 mm of air: text 9 mm high gives
        // a row of 10 mm. The label keeps its fixed 6 mm box at the top of the row.
        const double h = std::max(6.0, need.height() / pg.dotsPerMm + 1);
        pg.text(pg.box(valueLeft, y, valueWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                lines.at(i).second);
        pg.font(kSans, 10);
        pg.text(pg.box(15, y, 32, 6), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i).first + QLatin1Char(':'), kGrey);
        y += h;
    }
    // The table has to clear both the rows on the left and the 18 mm score box on the right.
    y = std::max(y, headTop + 18);
    const double scoreTop = headTop;
    const int within = record.withinCount();
    pg.p->fillRect(pg.box(width - 15 - 46, scoreTop, 46, 18), kBand);
    pg.font(kSans, 22, true);
    pg.text(pg.box(width - 15 - 46, scoreTop + 0.5, 46, 11), Qt::AlignCenter,
            QStringLiteral(u"%1 из %2").arg(within).arg(record.answeredCount()), kNavy);
    pg.font(kSans, 8);
    pg.text(pg.box(width - 15 - 46, scoreTop + 11, 46, 6), Qt::AlignCenter,
            QStringLiteral(u"ответов в пределах погрешности"), kGrey);
    y += 6;

    // The results table: the screen's four columns and the within-band mark.
    const double cols[] = {15, 74, 99, 128, 158, 195};
    const QStringList header{QStringLiteral(u"измеряемая величина"), QStringLiteral(u"размер"),
                             QStringLiteral(u"+/- погрешность"), QStringLiteral(u"ваши расчеты"),
                             QStringLiteral(u"в пределах погрешности")};
    const double rowH = 6.2, headH = 10;
    pg.p->fillRect(pg.box(cols[0], y, cols[5] - cols[0], headH), kNavy);
    pg.font(kSans, 8.5, true);
    for (int c = 0; c < 5; ++c)
        pg.text(pg.box(cols[c] + 1.5, y, cols[c + 1] - cols[c] - 3, headH),
                (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap, header.at(c),
                Qt::white);
    y += headH;
    for (int r = 0; r < record.rows.size(); ++r) {
        const ResultRow &row = record.rows.at(r);
        const double top = y + rowH * r;
        // Painting goes from back to front: the stripe, the tint of the mark's cell, the texts,
        // and after all rows the grid. A later fill would cover what is already there. A row
        // marked NotANumber keeps the plain stripe or white.
        if (r % 2)
            pg.p->fillRect(pg.box(cols[0], top, cols[5] - cols[0], rowH), kBand);
        if (row.mark != BandMark::NotANumber)
            pg.p->fillRect(pg.box(cols[4], top, cols[5] - cols[4], rowH),
                           row.mark == BandMark::Within ? kGreenTint : kRedTint);
        pg.font(kSerif, 10.5);
        pg.text(pg.box(cols[0] + 1.5, top, cols[1] - cols[0] - 3, rowH), Qt::AlignLeft | Qt::AlignVCenter, row.name);
        pg.font(kSans, 10);
        pg.text(pg.box(cols[1], top, cols[2] - cols[1] - 3, rowH), Qt::AlignRight | Qt::AlignVCenter, row.value);
        pg.text(pg.box(cols[2], top, cols[3] - cols[2] - 5, rowH), Qt::AlignRight | Qt::AlignVCenter, row.error);
        pg.font(kSans, 10, true);
        // The answer is the pupil's own text and may be long, so it is cut with an ellipsis to 24
        // mm, one less than its 25 mm box. The measuring must follow the bold font set above, as
        // that is the one printed.
        const QString answer = QFontMetricsF(pg.p->font(), pg.p->device())
                                   .elidedText(row.answer, Qt::ElideRight, pg.mm(cols[4] - cols[3] - 6));
        pg.text(pg.box(cols[3], top, cols[4] - cols[3] - 5, rowH), Qt::AlignRight | Qt::AlignVCenter, answer);
        pg.text(pg.box(cols[4], top, cols[5] - cols[4], rowH), Qt::AlignCenter, BandMarkText(row.mark),
                MarkColor(row.mark));
    }
    const double tableBottom = y + rowH * record.rows.size();
    pg.p->setPen(QPen(kRule, pg.mm(0.2)));
    pg.p->setBrush(Qt::NoBrush);
    // y is the top of the first row by now, hence the step back by headH to take the header into
    // the frame. The column lines below start at y and leave the header undivided.
    pg.p->drawRect(pg.box(cols[0], y - headH, cols[5] - cols[0], tableBottom - y + headH));
    for (int c = 1; c < 5; ++c)
        pg.line(cols[c], y, cols[c], tableBottom, kRule, 0.2);
    pg.font(kSans, 7.5);
    pg.text(pg.box(cols[0], tableBottom + 1, cols[5] - cols[0], 5), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral(u"«—»: ответ не введен или не является числом."), kGrey);
    y = tableBottom + 9;

    pg.font(kSerif, 13, true);
    pg.text(pg.box(15, y, width - 30, 7), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral(u"Траектория движения шарика"), kNavy);
    y += 8;
    // The plot's height depends on the table's length. With three head lines of 6 mm and ten rows,
    // the table ends at 138 mm, the plot starts at 155 and gets 297 - 18 - 155 = 124 mm.
    Trajectory(pg, QRectF(15, y, width - 30, height - 18 - y), record.startSpeed, record.pupilPoints(separator),
               separator);

    Footer(pg, width, height, QStringLiteral(u"%1 · %2 · %3").arg(kTitle, record.computer, DateText(record.time)), 1,
           1);
    // Ending the painter writes the closing part of the PDF into the buffer. The painter's
    // destructor would come too late, after the return value has been taken from bytes.
    painter.end();
    return w.bytes;
}

// Works in three steps: picks the quantities that get a column, counts pages and the answers
// within the band over all runs, then draws page after page. Counting comes first because each
// footer names the total of pages and the last page shows the shares.
QByteArray ClassTablePdf(const ClassTable &table, QChar separator)
{
    Q_UNUSED(separator);
    Writer w(QPageLayout::Landscape, QStringLiteral(u"%1: сводная таблица класса").arg(kTitle));
    QPainter painter(&w.pdf);
    const Page pg{&painter, w.dotsPerMm()};
    const double width = 297, height = 210;
    // Quantities without an entry field (the height) have no answer in any run: no column for them.
    QVector<int> shown;
    for (int q = 0; q < table.names.size(); ++q)
        for (const RunRecord &run : table.runs)
            if (q < run.rows.size() && !run.rows.at(q).answer.isEmpty()) {
                // The index serves both table.names and the rows of each run. Leaving the loop at
                // the first answer enters a quantity once, and the indices stay in rising order,
                // which the loops over shown rely on.
                shown.append(q);
                break;
            }
    const int quantities = int(shown.size());

    // Columns: number, time, computer, class, pupil, one narrow column per quantity, the count. The
    // last row, on the last page, holds each quantity's share of answers within the band.
    const double numW = 7, timeW = 24, compW = 18, classW = 11, countW = 17;
    const double userW = 38;
    const double left = 15, right = width - 15;
    // The quantities share what the fixed columns leave: 267 - 115 = 152 mm, so 19 mm each for
    // eight of them. With none the width is 0 and nothing is divided by zero.
    const double qW = quantities ? (right - left - numW - timeW - compW - classW - userW - countW) / quantities : 0;
    const double headH = 24, rowH = 8;
    const double firstRowTop = 42 + 14 + headH;
    // The first row starts at 42 + 14 + 24 = 80 mm, so (210 - 20 - 80) / 8 = 13.75 gives 13 rows,
    // less one kept free for the share row: 12 runs a page. The place is kept on each page, though
    // only the last uses it.
    const int perPage = std::max(1, int((height - 20 - firstRowTop) / rowH) - 1);
    // Rounds up: 24 runs give 35 / 12 = 2 pages, 25 runs give 36 / 12 = 3. With no runs there is
    // still one page, which carries the message about the empty folder.
    const int pages = std::max(1, int((table.runs.size() + perPage - 1) / perPage));
    QVector<int> within(quantities), answered(quantities);
    // A run may have fewer rows than there are names. As shown is in rising order, the first index
    // past its end means that the later ones are past it too, so the loop can stop there.
    for (const RunRecord &run : table.runs)
        for (int q = 0; q < quantities && shown.at(q) < run.rows.size(); ++q) {
            const ResultRow &row = run.rows.at(shown.at(q));
            // An answer that is not a number counts as given but not as within the band, and so
            // lowers the share.
            answered[q] += !row.answer.isEmpty();
            within[q] += !row.answer.isEmpty() && row.mark == BandMark::Within;
        }

    for (int page = 0; page < pages; ++page) {
        // The painter starts with the first page already open; a call for page 0 would leave a
        // blank sheet in front.
        if (page > 0)
            w.pdf.newPage();
        double y = Heading(pg, width, QStringLiteral(u"Сводная таблица результатов класса"));
        pg.font(kSans, 9);
        pg.text(pg.box(left, y - 1, right - left, 10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                QStringLiteral(u"Запусков: %1. В каждой клетке: ответ ученика, под ним истинный размер ± погрешность "
                               u"этого запуска; зеленый фон — в пределах погрешности, красный — вне ее, без фона — "
                               u"не число.")
                    .arg(table.runs.size()),
                kGrey);
        // Heading's 42 plus this 14 and headH must add up to firstRowTop, or the count of rows per
        // page no longer fits the drawing.
        y += 14;
        // Header: quantity names turned upright to fit the narrow columns.
        pg.p->fillRect(pg.box(left, y, right - left, headH), kNavy);
        pg.font(kSans, 7.5, true);
        double x = left;
        const QStringList fixed{QStringLiteral(u"№"), QStringLiteral(u"время"), QStringLiteral(u"компьютер"),
                                QStringLiteral(u"класс"), QStringLiteral(u"ученик")};
        const double fixedW[] = {numW, timeW, compW, classW, userW};
        for (int c = 0; c < 5; ++c) {
            pg.text(pg.box(x + 1, y, fixedW[c] - 2, headH), Qt::AlignCenter, fixed.at(c), Qt::white);
            x += fixedW[c];
        }
        for (int q = 0; q < quantities; ++q) {
            pg.p->save();
            // The origin moves to the foot of the column's header, then the turn by -90 degrees
            // makes the text's x run up the page and its y to the right. The box is therefore as
            // long as the header is high, less 2 mm, and as high as the column is wide.
            pg.p->translate(pg.mm(x + q * qW + qW / 2 + 1.2), pg.mm(y + headH - 1));
            pg.p->rotate(-90);
            pg.font(kSans, 6.5, true);
            pg.text(QRectF(0, -pg.mm(qW / 2), pg.mm(headH - 2), pg.mm(qW)),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, table.names.at(shown.at(q)), Qt::white);
            pg.p->restore();
        }
        pg.font(kSans, 7.5, true);
        pg.text(pg.box(right - countW, y, countW, headH), Qt::AlignCenter | Qt::TextWordWrap,
                QStringLiteral(u"в пре\u00adделах погреш\u00adности"), Qt::white);
        y += headH;

        // With 12 rows a page and 25 runs, page index 2 covers only r = 24. The printed number r +
        // 1 runs on across the pages, while the stripes start afresh on each.
        const int first = page * perPage, last = std::min(int(table.runs.size()), first + perPage);
        for (int r = first; r < last; ++r) {
            const RunRecord &run = table.runs.at(r);
            const double top = y + rowH * (r - first);
            if ((r - first) % 2)
                pg.p->fillRect(pg.box(left, top, right - left, rowH), kBand);
            pg.font(kSans, 7.5);
            x = left;
            const QStringList cells{QString::number(r + 1), run.time.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                    run.computer, run.schoolClass, run.pupil.isEmpty() ? run.user : run.pupil};
            for (int c = 0; c < 5; ++c) {
                // The pupil's name wraps, in a smaller face where two lines do not hold it; the other
                // cells are short.
                if (c == 4)
                    for (double points : {7.5, 6.5, 5.5}) {
                        pg.font(kSans, points);
                        const QRectF need =
                            QFontMetricsF(pg.p->font(), pg.p->device())
                                .boundingRect(pg.box(0, 0, fixedW[c] - 2, 100), Qt::TextWordWrap, cells.at(c));
                        if (need.height() <= pg.mm(rowH - 0.6))
                            break;
                    }
                const QString s = c == 4 ? cells.at(c)
                                         : QFontMetricsF(pg.p->font(), pg.p->device())
                                               .elidedText(cells.at(c), Qt::ElideRight, pg.mm(fixedW[c] - 2));
                pg.text(pg.box(x + 1, top, fixedW[c] - 2, rowH),
                        (c == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextWordWrap, s);
                x += fixedW[c];
            }
            for (int q = 0; q < quantities && shown.at(q) < run.rows.size(); ++q) {
                const ResultRow &row = run.rows.at(shown.at(q));
                const QRectF cell = pg.box(x + q * qW, top, qW, rowH);
                // The tint is drawn 0.3 mm inside the cell, so the stripe shows around it and
                // neighbouring tints do not run together.
                if (row.mark != BandMark::NotANumber)
                    pg.p->fillRect(cell.adjusted(pg.mm(0.3), pg.mm(0.3), -pg.mm(0.3), -pg.mm(0.3)),
                                   row.mark == BandMark::Within ? kGreenTint : kRedTint);
                pg.font(kSans, 7);
                const QString s =
                    QFontMetricsF(pg.p->font(), pg.p->device()).elidedText(row.answer, Qt::ElideRight, pg.mm(qW - 1));
                // The upper 60 % of the cell, 4.8 mm, holds the answer set on its lower edge; the
                // other 3.2 mm hold the true value and its error set on their upper edge, so the
                // two lines stay close together.
                pg.text(QRectF(cell.left(), cell.top(), cell.width(), cell.height() * 0.6),
                        Qt::AlignHCenter | Qt::AlignBottom, s.isEmpty() ? QStringLiteral(u"—") : s,
                        row.mark == BandMark::NotANumber ? kGrey : kInk);
                pg.font(kSans, 4.5);
                const QString band = QFontMetricsF(pg.p->font(), pg.p->device())
                                         .elidedText(QStringLiteral(u"%1±%2").arg(row.value, row.error), Qt::ElideRight,
                                                     pg.mm(qW - 0.6));
                pg.text(QRectF(cell.left(), cell.top() + cell.height() * 0.6, cell.width(), cell.height() * 0.4),
                        Qt::AlignHCenter | Qt::AlignTop, band, kGrey);
            }
            pg.font(kSans, 9, true);
            pg.text(pg.box(right - countW, top, countW, rowH), Qt::AlignCenter,
                    QStringLiteral(u"%1 из %2").arg(run.withinCount()).arg(run.answeredCount()), kNavy);
        }
        const double runsBottom = y + rowH * (last - first);
        double bottom = runsBottom;
        if (page == pages - 1 && !table.runs.isEmpty()) {
            // Each quantity's share of answers within the band, over the runs that answered it.
            pg.p->fillRect(pg.box(left, bottom, right - left, rowH), kBand);
            pg.font(kSans, 7.5, true);
            pg.text(pg.box(left + 1, bottom, numW + timeW + compW + classW + userW - 2, rowH),
                    Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(u"доля ответов в пределах погрешности:"), kNavy);
            const double qLeft = left + numW + timeW + compW + classW + userW;
            for (int q = 0; q < quantities; ++q)
                pg.text(pg.box(qLeft + q * qW, bottom, qW, rowH), Qt::AlignCenter,
                        answered.at(q) ? QStringLiteral("%1%").arg(std::lround(100.0 * within.at(q) / answered.at(q)))
                                       : QStringLiteral(u"—"),
                        kNavy);
            pg.line(left, bottom, right, bottom, kNavy, 0.3);
            bottom += rowH;
        }
        pg.p->setPen(QPen(kRule, pg.mm(0.2)));
        pg.p->setBrush(Qt::NoBrush);
        pg.p->drawRect(pg.box(left, y - headH, right - left, bottom - y + headH));
        x = left;
        for (double fw : fixedW) {
            x += fw;
            // The first four lines stop above the share row, whose label spans those columns; the
            // fifth, at the end of the pupil column, goes down through it. The 0.1 mm absorbs
            // rounding in the summed widths. The loop leaves x at the left edge of the quantities,
            // where the next one starts.
            pg.line(x, y, x, x < left + numW + timeW + compW + classW + userW - 0.1 ? runsBottom : bottom, kRule, 0.2);
        }
        for (int q = 1; q <= quantities; ++q)
            pg.line(x + q * qW, y, x + q * qW, bottom, kRule, 0.15);
        // With no runs there are no quantities either, so the frame encloses the header alone and
        // the message stands just below it.
        if (table.runs.isEmpty()) {
            pg.font(kSans, 11);
            pg.text(pg.box(left, y + 4, right - left, 8), Qt::AlignCenter,
                    QStringLiteral(u"В папке нет ни одного файла результатов."), kGrey);
        }
        Footer(pg, width, height, QStringLiteral(u"%1 · сводная таблица").arg(kTitle), page + 1, pages);
    }
    painter.end();
    return w.bytes;
}
