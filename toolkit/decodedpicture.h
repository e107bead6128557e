// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept in the form QImage decodes it to: its size, pixel format, dots per metre and rows
// of pixels as they lie in memory. The build makes this form from the PNGs of the pictures the title
// shows on its first paint, so that paint copies their pixels instead of decoding them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace decoded_picture {

// The stored form of `image`; empty for a picture the form cannot keep whole (a colour space or
// texts, which it does not carry).
QByteArray Encode(const QImage &image);

// The picture of a stored form, or a null image when `stored` is not a whole, valid one.
QImage Decode(QByteArrayView stored);
// The same, reading its pixels where they lie in `stored`, which must outlive it (as the program's
// built-in resources do); they are copied only where they lie out of QImage's alignment.
QImage DecodeInPlace(QByteArrayView stored);

// The size recorded in a stored form; invalid when it is not a whole, valid one.
QSize SizeOf(QByteArrayView stored);

} // namespace decoded_picture
