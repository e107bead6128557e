// SPDX-License-Identifier: GPL-3.0-or-later
// The control characters a key-press handler receives: the toolkit turns Qt::Key_Backspace,
// Qt::Key_Return / Qt::Key_Enter and Qt::Key_Escape into these, and the handlers compare with them.
#pragma once

#include <QChar>

inline constexpr QChar kBackspaceChar = u'\b';
inline constexpr QChar kEnterChar = u'\r';
inline constexpr QChar kEscapeChar = u'\x1b';
