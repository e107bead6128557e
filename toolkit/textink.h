// SPDX-License-Identifier: GPL-3.0-or-later
// What one line of text left where it was drawn, kept so that drawing it again over the same pixels puts
// those pixels back instead of blending every glyph anew: blending the glyphs was half to three quarters
// of the instructions of a screen's paint, for the same pixels at every showing. A drawing is put back
// only where the painter would draw it the same: the same pen, hints and scale, the same place within a
// pixel, the same cut by a rectangular clip (any other clip must hold the whole line), and the same
// pixels beneath everywhere the line can reach (compared by a 64-bit hash of them). Only the pixels the
// line changed are kept, mostly as indices into a palette of its colours.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TextInk
{
public:
    TextInk();
    ~TextInk();
    TextInk(const TextInk &) = delete;
    TextInk &operator=(const TextInk &) = delete;

    // Around its glyphs' boxes a line's extent holds this much more, for antialiasing.
    static constexpr int kMargin = 2;

    // Draws the line by calling `draw`, or puts back what it left last time. `extent`, in the painter's
    // coordinates, holds every pixel the line can reach (its glyphs' boxes and the margin); `origin`
    // is where it is drawn from.
    template <typename Draw> void draw(QPainter &painter, const QPointF &origin, const QRectF &extent, Draw &&drawLine)
    {
        Attempt attempt;
        if (begin(painter, origin, extent, attempt))
            return;
        drawLine();
        finish(attempt);
    }

    // While one lives, what the lines drawn on this thread leave is kept at their first drawing: they
    // are drawn ahead of a showing. Otherwise a line is kept at its second drawing over the same
    // pixels, so that a text drawn once (a figure that changes) costs no copy.
    class Ahead
    {
    public:
        Ahead();
        ~Ahead();
        Ahead(const Ahead &) = delete;
        Ahead &operator=(const Ahead &) = delete;
    };

    // Off: every line is blended anew and nothing is kept (until the title's first paint; the tests
    // compare the two).
    static void SetEnabled(bool on);
    // How many drawings were put back.
    static std::uint64_t TimesPutBack();

private:
    struct Key
    {
        quint64 pen = 0; // its colour, at 16 bits a channel
        int hints = 0;
        qreal scaleX = 0, scaleY = 0;
        qreal fractionX = 0, fractionY = 0; // where the line starts within a device pixel
        QPoint offset;                      // the device pixels the line can reach, from that pixel
        QSize size;
        bool operator==(const Key &) const = default;
    };
    struct Run
    {
        std::uint16_t row, left, length;
    };
    struct Kept
    {
        Key key;
        bool tooSmall = false;  // the line left pixels at the edge of its extent: never kept
        bool seen = false;      // drawn once over these pixels: kept when drawn so again
        std::size_t before = 0; // the hash of the pixels beneath, before the line was drawn
        std::vector<Run> runs;
        // The runs' pixels, one after another: as indices into the palette where it has 256 colours or
        // fewer (text on a plain ground has a few dozen), else as they are.
        std::vector<std::uint32_t> palette;
        std::vector<std::uint8_t> indices;
        std::vector<std::uint32_t> pixels;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const;
    };
    struct Attempt
    {
        QImage *image = nullptr; // set when the drawing is to be kept
        QRect area;              // the device pixels it is kept for
        QRect reach;             // the device pixels the line can reach, before any clip
        Key key;
        std::size_t before = 0;
        std::unique_ptr<std::uint32_t[]> beneath; // the pixels there before the line was drawn
    };

    bool begin(QPainter &painter, const QPointF &origin, const QRectF &extent, Attempt &attempt);
    void finish(Attempt &attempt);
    void keep(Kept kept);
    void store(Kept kept); // with the lock held

    std::vector<Kept> kept_;
    // Every line, so that the least recently used drawing of any of them can make room.
    TextInk *previous_ = nullptr;
    TextInk *next_ = nullptr;
};
