// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibletext.h"

namespace accessible_text {
namespace {

// Needs 0 <= i < length. The test for i == 0 comes first, so the character before the text is
// never read.
bool StartsWord(const QString &text, int i)
{
    return !text.at(i).isSpace() && (i == 0 || text.at(i - 1).isSpace());
}

// [start, end) of the unit holding `offset`, 0 <= offset <= length. A word runs from its first letter
// to the next word's first letter, so the units cover the whole text; leading blanks are a unit too.
void Unit(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end)
{
    const int n = int(text.size());
    switch (boundary) {
    case QAccessible::CharBoundary:
        *start = offset;
        *end = offset < n ? offset + 1 : n;
        return;
    case QAccessible::WordBoundary: {
        // The end of the text holds no character, so the search starts at the last one: in "ab cd"
        // offset 5 starts at 4, steps back to 3 and gives [3, 5). In an empty text s is -1 and e
        // is 0, both loops are skipped, and zeros are stored below.
        int s = offset < n ? offset : n - 1;
        // Stops at 0 even on a blank: in "  ab" offset 1 gives [0, 2).
        while (s > 0 && !StartsWord(text, s))
            --s;
        int e = s + 1;
        while (e < n && !StartsWord(text, e))
            ++e;
        *start = n == 0 ? 0 : s;
        *end = n == 0 ? 0 : e;
        return;
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary: break;
    }
    *start = 0;
    *end = n;
}

// Has to run before Unit, which indexes the text without checking the offset itself.
bool Outside(const QString &text, int offset, int *start, int *end)
{
    if (offset >= 0 && offset <= text.size())
        return false;
    *start = *end = -1;
    return true;
}

} // namespace

QString At(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end)
{
    if (Outside(text, offset, start, end))
        return QString();
    Unit(text, offset, boundary, start, end);
    return text.mid(*start, *end - *start);
}

QString Before(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end)
{
    if (Outside(text, offset, start, end))
        return QString();
    int s = 0, e = 0;
    Unit(text, offset, boundary, &s, &e);
    if (boundary == QAccessible::CharBoundary && offset == text.size())
        s = offset; // the character before the end is the last one
    if (s == 0) {
        *start = *end = 0;
        return QString();
    }
    // Units adjoin, so s - 1 lies in the previous one: in "ab cd" offset 4 has s = 3, and offset 2
    // then gives [0, 3), "ab " with its blank.
    Unit(text, s - 1, boundary, start, end);
    return text.mid(*start, *end - *start);
}

QString After(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end)
{
    if (Outside(text, offset, start, end))
        return QString();
    int s = 0, e = 0;
    Unit(text, offset, boundary, &s, &e);
    // The exclusive end is also the next unit's first offset. Line, sentence and paragraph units
    // end at the text's length, so they always return here.
    if (e >= text.size()) {
        *start = *end = int(text.size());
        return QString();
    }
    Unit(text, e, boundary, start, end);
    return text.mid(*start, *end - *start);
}

void WholeRun(const QString &text, int offset, int *start, int *end)
{
    if (offset < 0 || offset > text.size()) {
        *start = *end = -1;
        return;
    }
    *start = 0;
    *end = int(text.size());
}

} // namespace accessible_text
