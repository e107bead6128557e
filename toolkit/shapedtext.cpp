// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/shapedtext.h"

#include "toolkit/textink.h"

#include <QFontMetrics>
#include <QHash>
#include <QTextLayout>

namespace {

// Texts that change (the pupil's answers, the calculator's display) would fill the cache without end;
// past this many lines in one font it starts afresh.
constexpr qsizetype kLinesPerFont = 512;

using Lines = QHash<QString, ShapedText>;

bool HasLineBreak(const QString &text)
{
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

ShapedText ShapedText::Of(const QFont &font, const QString &text)
{
    // Font engines belong to the thread that made them, so each thread keeps its own lines.
    thread_local QHash<QFont, Lines> cache;
    Lines &lines = cache[font];
    if (const auto found = lines.constFind(text); found != lines.constEnd())
        return *found;
    if (lines.size() >= kLinesPerFont)
        lines.clear();

    ShapedText shaped;
    const QFontMetrics fm(font);
    shaped.height_ = fm.height();
    shaped.ascent_ = fm.ascent();
    if (HasLineBreak(text)) {
        // One layout line would end at the break; drawText puts the whole text on one line.
        shaped.unbroken_ = std::make_shared<const Unbroken>(Unbroken{font, text});
        shaped.width_ = fm.horizontalAdvance(text);
        lines.insert(text, shaped);
        return shaped;
    }
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout(); // lays the line out
    if (line.isValid()) {
        shaped.lineAscent_ = line.ascent();
        shaped.width_ = qRound(line.horizontalAdvance());
    }
    shaped.runs_ = layout.glyphRuns();
    if (!shaped.runs_.isEmpty()) {
        for (const QGlyphRun &run : std::as_const(shaped.runs_))
            shaped.extent_ |= run.boundingRect();
        // A line found to reach past this is never kept.
        shaped.extent_.adjust(-TextInk::kMargin, -TextInk::kMargin, TextInk::kMargin, TextInk::kMargin);
        shaped.ink_ = std::make_shared<TextInk>();
    }
    lines.insert(text, shaped);
    return shaped;
}

void ShapedText::draw(QPainter &painter, int x, int baseline) const
{
    if (unbroken_) {
        const QFont kept = painter.font();
        painter.setFont(unbroken_->font);
        painter.drawText(x, baseline, unbroken_->text);
        painter.setFont(kept);
        return;
    }
    const QPointF origin(x, baseline - lineAscent_);
    auto drawRuns = [&] {
        for (const QGlyphRun &run : runs_)
            painter.drawGlyphRun(origin, run);
    };
    if (ink_)
        ink_->draw(painter, origin, extent_.translated(origin), drawRuns);
    else
        drawRuns();
}
