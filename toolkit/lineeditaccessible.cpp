// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/lineeditaccessible.h"

#include "toolkit/accessibletext.h"
#include "toolkit/decimalkeyfilter.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

// Presents a QLineEdit to assistive technology as one line of text, keeping no copy of it: each
// call reads the box anew. Offsets count QString units from 0 to the text's length. Positions on
// screen all rest on characterLeft, the units of text around an offset come from the
// accessible_text helpers, and every edit ends in replaceText, which editableByReaders guards.
LineEditAccessible::LineEditAccessible(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QLineEdit *LineEditAccessible::box() const
{
    return static_cast<QLineEdit *>(widget());
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    // The contents are the value; the name and the other texts come from the base class.
    if (t == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !box()->isReadOnly();
    s.readOnly = box()->isReadOnly();
    s.selectableText = true;
    s.focusable = true;
    return s;
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // With several base classes each interface lies at its own address inside the object, so the
    // cast must come before the pointer turns into void.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    // A box that refuses edits falls through to the base class here, so the editing interface is
    // not offered by this class.
    if (t == QAccessible::EditableTextInterface && editableByReaders())
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit holds a single selection, so adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    accessible_text::WholeRun(box()->text(), offset, startOffset, endOffset);
    return QString();
}

int LineEditAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

// Works out the text's start from the alignment, then adds the width of the characters before the
// offset. With right alignment, an area ending at 97 and a text 30 wide, the start is 97 - 2 - 30
// = 65. An offset equal to the length gives the text's right edge, which offsetAtPoint needs for
// the last character.
int LineEditAccessible::characterLeft(int offset) const
{
    // The text's left edge: the box's contents, less the frame, where the caret stands at offset 0.
    const QString t = box()->text();
    const QFontMetrics fm(box()->font());
    const QRect area = box()->contentsRect().marginsRemoved(box()->textMargins());
    const int width = fm.horizontalAdvance(t);
    int left = area.left() + 2;
    if (box()->alignment() & Qt::AlignRight)
        left = area.right() - 2 - width;
    else if (box()->alignment() & Qt::AlignHCenter)
        left = area.center().x() - width / 2;
    return left + fm.horizontalAdvance(t.left(offset));
}

QRect LineEditAccessible::characterRect(int offset) const
{
    const QString t = box()->text();
    // The offset just past the end is a valid caret place but has no character, so it gets an
    // empty rectangle.
    if (offset < 0 || offset >= t.size())
        return QRect();
    const QFontMetrics fm(box()->font());
    const int left = characterLeft(offset);
    const int top = (box()->height() - fm.height()) / 2;
    const QRect r(left, top, fm.horizontalAdvance(t.at(offset)), fm.height());
    // Only the corner is mapped to the screen; the size stays as measured.
    return QRect(box()->mapToGlobal(r.topLeft()), r.size());
}

int LineEditAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint p = box()->mapFromGlobal(point);
    const int n = int(box()->text().size());
    // Finds the first character whose right edge lies beyond the point; the height is ignored.
    // With a start at 2 and characters 10 wide, x = 15 passes the edge at 12 but not the one at
    // 22, giving offset 1. Left of the text gives 0, right of it the length.
    for (int i = 0; i < n; ++i)
        if (p.x() < characterLeft(i + 1))
            return i;
    return n;
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Another index, or nothing selected, leaves both offsets at the 0 set above.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = *startOffset + int(box()->selectedText().size());
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    const QString t = box()->text();
    // A range that doesn't fit is refused whole, not trimmed, unlike in setSelection.
    if (startOffset < 0 || endOffset > t.size() || startOffset > endOffset)
        return QString();
    return t.mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    return accessible_text::Before(box()->text(), offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    return accessible_text::After(box()->text(), offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    return accessible_text::At(box()->text(), offset, boundaryType, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void LineEditAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int n = int(box()->text().size());
    startOffset = std::clamp(startOffset, 0, n);
    endOffset = std::clamp(endOffset, 0, n);
    // QLineEdit takes a start and a length. In a text of 5, offsets 2 and 9 clamp to 2 and 5, a
    // length of 3; offsets 4 and 1 give -3, which selects backwards from 4.
    box()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(box()->text().size());
}

// Asked both when the editing interface is requested and again at each edit, so a reader still
// holding the interface after the box turned read-only changes nothing.
bool LineEditAccessible::editableByReaders() const
{
    // A box of a class of its own keeps its own key rule, as does a box with the decimal key filter.
    return !box()->isReadOnly() && box()->metaObject() == &QLineEdit::staticMetaObject &&
           !box()->findChild<DecimalKeyFilterAttachment *>(QString(), Qt::FindDirectChildrenOnly);
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    // An empty range replaces nothing, so the text goes in before the character at the offset.
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    QString t = box()->text();
    if (!editableByReaders() || startOffset < 0 || endOffset > t.size() || startOffset > endOffset)
        return;
    // Replacing 1 to 3 in "abcd" with "x" gives "axd". Setting the whole text then moves the caret
    // to the end and clears the undo history.
    t.replace(startOffset, endOffset - startOffset, text);
    box()->setText(t); // within the box's length limit
}
