// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/textink.h"

#include <QHashFunctions>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// A whole run kept 1.16 MB (a walk of benchmarks/walk.sh); texts that change may add up to here.
constexpr std::size_t kBudget = std::size_t(3) << 19; // 1.5 MiB
// One line is seldom drawn at more than a few places (a figure repeated down a table).
constexpr std::size_t kKeptPerLine = 8;
// Equal pixels between two changed ones that still go into one run: copying them costs less than a run.
constexpr int kRunGap = 3;

std::atomic<bool> g_enabled{true};
// The lines and what they keep, for whichever thread paints.
constinit std::mutex g_lock;
constinit TextInk *g_lines = nullptr;
constinit std::size_t g_bytes = 0;
constinit std::uint64_t g_uses = 0;
constinit std::uint64_t g_putBack = 0;
thread_local int g_ahead = 0;

const std::uint32_t *Row(const QImage &image, const QRect &area, int row)
{
    return reinterpret_cast<const std::uint32_t *>(image.constScanLine(area.top() + row)) + area.left();
}

// The colours of `pixels` in the order met, and each pixel's index among them; false past 256 colours.
bool IndexColours(const std::vector<std::uint32_t> &pixels, std::vector<std::uint32_t> &palette,
                  std::vector<std::uint8_t> &indices)
{
    constexpr unsigned kSlots = 512; // twice the most colours, so that probes stay short
    std::array<std::uint32_t, kSlots> colour{};
    std::array<std::int16_t, kSlots> index;
    index.fill(-1);
    palette.clear();
    indices.clear();
    indices.reserve(pixels.size());
    for (const std::uint32_t p : pixels) {
        unsigned slot = (p * 0x9E3779B1u) >> 23;
        while (index[slot] >= 0 && colour[slot] != p)
            slot = (slot + 1) % kSlots;
        if (index[slot] < 0) {
            if (palette.size() == 256)
                return false;
            colour[slot] = p;
            index[slot] = std::int16_t(palette.size());
            palette.push_back(p);
        }
        indices.push_back(std::uint8_t(index[slot]));
    }
    return true;
}

std::size_t HashOf(const QImage &image, const QRect &area)
{
    std::size_t h = qHash(area.width()) ^ (std::size_t(area.height()) << 16);
    for (int row = 0; row < area.height(); ++row)
        h = qHashBits(Row(image, area, row), std::size_t(area.width()) * 4, h);
    return h;
}

} // namespace

TextInk::TextInk()
{
    const std::lock_guard lock(g_lock);
    next_ = g_lines;
    if (next_)
        next_->previous_ = this;
    g_lines = this;
}

TextInk::~TextInk()
{
    const std::lock_guard lock(g_lock);
    for (const Kept &k : kept_)
        g_bytes -= k.bytes();
    (previous_ ? previous_->next_ : g_lines) = next_;
    if (next_)
        next_->previous_ = previous_;
}

TextInk::Ahead::Ahead()
{
    ++g_ahead;
}

TextInk::Ahead::~Ahead()
{
    --g_ahead;
}

void TextInk::SetEnabled(bool on)
{
    g_enabled = on;
}

std::uint64_t TextInk::TimesPutBack()
{
    const std::lock_guard lock(g_lock);
    return g_putBack;
}

std::size_t TextInk::Kept::bytes() const
{
    return sizeof(Kept) + runs.capacity() * sizeof(Run) + palette.capacity() * sizeof(std::uint32_t) +
           indices.capacity() + pixels.capacity() * sizeof(std::uint32_t);
}

bool TextInk::begin(QPainter &painter, const QPointF &origin, const QRectF &extent, Attempt &attempt)
{
    if (!g_enabled)
        return false;
    // Only a raster painting into 32-bit pixels held in memory (a window's backing store, an image),
    // in the plain way a line of text is drawn.
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(engine->paintDevice());
    if (image->depth() != 32 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return false;
    const QPen &pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        !pen.brush().transform().isIdentity())
        return false;
    const QTransform &t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;

    // What the line can reach, less what a plain rectangular clip cuts off: the drawing is the same
    // within the cut. Any other clip must hold the whole line.
    const QRect reach = t.mapRect(extent).toAlignedRect();
    QRect area = reach & image->rect();
    const auto clipTo = [&area](const QRegion &clip) {
        if (clip.rectCount() == 1) {
            area &= clip.boundingRect();
            return true;
        }
        return (QRegion(area) - clip).isEmpty();
    };
    // A repaint of a small part passes most lines by: they are left to the painter at once.
    const QRegion system = engine->systemClip();
    if (!system.isEmpty() && (!system.boundingRect().intersects(area) || !clipTo(system)))
        return false;
    if (area.isEmpty() || (painter.hasClipping() && !clipTo(t.map(painter.clipRegion()))))
        return false;
    if (area.isEmpty() || area.width() > 0xffff || area.height() > 0xffff)
        return false;
    // A clip that cuts into the glyphs' boxes leaves a part of the line (a band painted ahead, a strip
    // repainted): parts are drawn, never kept. A control's own edges cut no more than the margin.
    const int margin = int(std::ceil(kMargin * std::max(t.m11(), t.m22()))) + 1;
    if (area.left() - reach.left() > margin || area.top() - reach.top() > margin ||
        reach.right() - area.right() > margin || reach.bottom() - area.bottom() > margin)
        return false;

    const QPointF at = t.map(origin);
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    Key key;
    key.pen = pen.color().rgba64();
    key.hints = int(painter.renderHints());
    key.scaleX = t.m11();
    key.scaleY = t.m22();
    key.fractionX = at.x() - whole.x();
    key.fractionY = at.y() - whole.y();
    key.offset = area.topLeft() - whole.toPoint();
    key.size = area.size();

    const std::lock_guard lock(g_lock);
    const auto same =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept &k) { return k.key == key && k.tooSmall; });
    if (same != kept_.end())
        return false;
    const std::size_t before = HashOf(*image, area);
    bool seen = false;
    for (Kept &k : kept_) {
        if (k.key != key || k.before != before)
            continue;
        if (k.seen) {
            seen = true;
            break;
        }
        // The painter paints into this very memory; bits() could detach the image from it.
        const std::uint32_t *from = k.pixels.data();
        const std::uint8_t *index = k.indices.data();
        for (const Run &run : k.runs) {
            auto *to = const_cast<std::uint32_t *>(Row(*image, area, run.row)) + run.left;
            if (from) {
                std::memcpy(to, from, std::size_t(run.length) * 4);
                from += run.length;
            } else {
                for (int i = 0; i < run.length; ++i)
                    to[i] = k.palette[index[i]];
                index += run.length;
            }
        }
        k.lastUse = ++g_uses;
        ++g_putBack;
        return true;
    }

    if (!seen && g_ahead == 0) {
        Kept first;
        first.key = key;
        first.before = before;
        first.seen = true;
        store(std::move(first));
        return false;
    }
    attempt.image = image;
    attempt.area = area;
    attempt.reach = reach;
    attempt.key = key;
    attempt.before = before;
    attempt.beneath = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(area.width()) * area.height());
    for (int row = 0; row < area.height(); ++row)
        std::memcpy(attempt.beneath.get() + std::size_t(row) * area.width(), Row(*image, area, row),
                    std::size_t(area.width()) * 4);
    return false;
}

void TextInk::finish(Attempt &attempt)
{
    if (!attempt.image)
        return;
    const QRect &area = attempt.area;
    const int w = area.width(), h = area.height();
    Kept kept;
    kept.key = attempt.key;
    kept.before = attempt.before;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t *after = Row(*attempt.image, area, row);
        const std::uint32_t *before = attempt.beneath.get() + std::size_t(row) * w;
        if (std::memcmp(after, before, std::size_t(w) * 4) == 0)
            continue;
        for (int x = 0; x < w;) {
            if (after[x] == before[x]) {
                x = int(std::mismatch(after + x, after + w, before + x).first - after);
                continue;
            }
            int end = x + 1; // one past the last changed pixel of the run
            for (int next = end; next < w && next <= end + kRunGap; ++next)
                if (after[next] != before[next])
                    end = next + 1;
            // The line reached the edge of what it was thought to reach, so it may reach further: it
            // is never kept. Where a clip cut it off, it may well reach that edge.
            const bool reachesEdge = (row == 0 && area.top() == attempt.reach.top()) ||
                                     (row == h - 1 && area.bottom() == attempt.reach.bottom()) ||
                                     (x == 0 && area.left() == attempt.reach.left()) ||
                                     (end == w && area.right() == attempt.reach.right());
            if (reachesEdge) {
                kept = Kept{};
                kept.key = attempt.key;
                kept.tooSmall = true;
                keep(std::move(kept));
                return;
            }
            kept.runs.push_back({std::uint16_t(row), std::uint16_t(x), std::uint16_t(end - x)});
            kept.pixels.insert(kept.pixels.end(), after + x, after + end);
            x = end;
        }
    }
    kept.runs.shrink_to_fit();
    // A quarter of the memory where the colours fit a palette.
    if (IndexColours(kept.pixels, kept.palette, kept.indices)) {
        kept.palette.shrink_to_fit();
        std::vector<std::uint32_t>().swap(kept.pixels);
    } else {
        std::vector<std::uint32_t>().swap(kept.palette);
        std::vector<std::uint8_t>().swap(kept.indices);
        kept.pixels.shrink_to_fit();
    }
    keep(std::move(kept));
}

void TextInk::keep(Kept kept)
{
    if (kept.bytes() > kBudget / 16)
        return;
    const std::lock_guard lock(g_lock);
    store(std::move(kept));
}

void TextInk::store(Kept kept)
{
    const std::size_t bytes = kept.bytes();
    // What it replaces: the note of a first drawing over the same pixels.
    const auto same = std::find_if(kept_.begin(), kept_.end(),
                                   [&](const Kept &k) { return k.key == kept.key && k.before == kept.before; });
    if (same != kept_.end()) {
        g_bytes -= same->bytes();
        kept_.erase(same);
    }
    const auto oldest = [](std::vector<Kept> &list) {
        return std::min_element(list.begin(), list.end(),
                                [](const Kept &a, const Kept &b) { return a.lastUse < b.lastUse; });
    };
    if (kept_.size() >= kKeptPerLine) {
        const auto drop = oldest(kept_);
        g_bytes -= drop->bytes();
        kept_.erase(drop);
    }
    while (g_bytes + bytes > kBudget) {
        // The least recently used drawing of all lines makes room.
        TextInk *owner = nullptr;
        for (TextInk *line = g_lines; line; line = line->next_)
            if (!line->kept_.empty() && (!owner || oldest(line->kept_)->lastUse < oldest(owner->kept_)->lastUse))
                owner = line;
        if (!owner)
            return;
        const auto drop = oldest(owner->kept_);
        g_bytes -= drop->bytes();
        owner->kept_.erase(drop);
    }
    kept.lastUse = ++g_uses;
    g_bytes += bytes;
    kept_.push_back(std::move(kept));
}
