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
// The picture as the build stored it already decoded, if it did; a null image otherwise.
QImage StoredDecoded(const QString &name)
{
    const QResource stored(QStringLiteral(":/decoded/") + name);
    if (!stored.isValid())
        return {};
    // Stored uncompressed, its bytes lie in the program itself for as long as it runs.
    if (stored.compressionAlgorithm() == QResource::NoCompression)
        return decoded_picture::DecodeInPlace(
            QByteArrayView(reinterpret_cast<const char *>(stored.data()), stored.size()));
    return decoded_picture::Decode(stored.uncompressedData());
}
} // namespace

QImage LoadPicture(const QString &name)
{
    // Decoded once; later loads share the same pixels.
    static QHash<QString, QImage> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QImage img = StoredDecoded(name);
    if (img.isNull())
        img = QImage(QStringLiteral(":/assets/") + name);
    if (img.isNull())
        qWarning("picture %s is missing from the built-in assets", qPrintable(name));
    cache.insert(name, img);
    return img;
}

QSize PictureSize(const QString &name)
{
    const QResource stored(QStringLiteral(":/decoded/") + name);
    const QSize size = stored.isValid() ? decoded_picture::SizeOf(stored.uncompressedData()) : QSize();
    return size.isValid() ? size : QImageReader(QStringLiteral(":/assets/") + name).size();
}
