// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text laid out once in a font and kept: its glyphs in place and its measures. The screens
// paint the same texts at every repaint, and laying them out each time was a third of a text-heavy
// screen's repaint.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>

class TextInk;

class ShapedText
{
public:
    // The line `text` in `font`, laid out the first time it is asked for on this thread.
    static ShapedText Of(const QFont &font, const QString &text);

    int width() const { return width_; }   // the advance of the whole line, as QFontMetrics gives it
    int height() const { return height_; } // the font's line height
    int ascent() const { return ascent_; } // from the top of the cell to the baseline

    // The same pixels as painter.drawText(x, baseline, text) in the font, in the painter's pen.
    void draw(QPainter &painter, int x, int baseline) const;

private:
    struct Unbroken
    {
        QFont font;
        QString text;
    };
    std::shared_ptr<const Unbroken> unbroken_; // a text with a line break, drawn as drawText draws it
    QList<QGlyphRun> runs_;
    std::shared_ptr<TextInk> ink_; // what the line left where it was last drawn
    QRectF extent_;                // every pixel its glyphs can reach, from the layout's top left
    qreal lineAscent_ = 0;         // the baseline's place within the layout
    int width_ = 0;
    int height_ = 0;
    int ascent_ = 0;
};
