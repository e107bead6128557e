// SPDX-License-Identifier: GPL-3.0-or-later
// A picture whose transparent colour is taken from its bottom-left pixel, turned into an alpha mask
// once so drawing it is a single blit.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap MaskedByBottomLeft(const QImage &picture);
QImage LoadPicture(const QString &name); // from the built-in assets, e.g. "fon.png"; decoded once
QSize PictureSize(const QString &name);  // of a built-in picture, without decoding it; invalid if missing
