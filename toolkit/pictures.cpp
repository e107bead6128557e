// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pictures.h"

#include "toolkit/decodedpicture.h"

#include <QHash>
#include <QImageReader>
#include <QResource>

QPixmap MaskedByBottomLeft(const QImage &picture)
{
    if (picture.isNull())
        return QPixmap();
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = img.pixel(0, img.height() - 1) & 0xffffff;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xffffff) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

namespace {
// The form the build stored the picture in already decoded, if it did; empty otherwise.
QByteArray StoredDecoded(const QString &name)
{
    const QResource stored(QStringLiteral(":/decoded/") + name);
    return stored.isValid() ? stored.uncompressedData() : QByteArray();
}
} // namespace

QImage LoadPicture(const QString &name)
{
    // Decoded once; later loads share the same pixels.
    static QHash<QString, QImage> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QImage img = decoded_picture::Decode(StoredDecoded(name));
    if (img.isNull())
        img = QImage(QStringLiteral(":/assets/") + name);
    if (img.isNull())
        qWarning("picture %s is missing from the built-in assets", qPrintable(name));
    cache.insert(name, img);
    return img;
}

QSize PictureSize(const QString &name)
{
    const QSize stored = decoded_picture::SizeOf(StoredDecoded(name));
    return stored.isValid() ? stored : QImageReader(QStringLiteral(":/assets/") + name).size();
}
