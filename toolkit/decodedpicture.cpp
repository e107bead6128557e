// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/decodedpicture.h"

#include <QColorSpace>
#include <cstring>

namespace decoded_picture {
namespace {

// Written and read on the same machine by the same build, so in its own byte order.
struct Header
{
    // Eight bytes and six 4-byte fields make 32 bytes without padding, and the pixel rows follow
    // directly. A change of this layout needs a new kMagic, or old data would be misread.
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 bytesPerLine;
    qint32 dotsPerMeterX;
    qint32 dotsPerMeterY;
};
constexpr char kMagic[8] = {'L', 'A', 'B', '2', 'P', 'I', 'X', '1'};
// Also keeps width and height well inside int, to which they are cast when the image is made.
constexpr quint32 kLargest = 8192; // far above any picture of the program

// The header, when `stored` is one followed by exactly the rows it announces.
bool ReadHeader(QByteArrayView stored, Header *header)
{
    if (stored.size() < qsizetype(sizeof(Header)))
        return false;
    // Copied out rather than read through a cast pointer, since `stored` may begin at any address.
    std::memcpy(header, stored.data(), sizeof(Header));
    if (std::memcmp(header->magic, kMagic, sizeof kMagic) != 0 || header->width == 0 || header->height == 0 ||
        header->width > kLargest || header->height > kLargest || header->format == QImage::Format_Invalid ||
        header->format >= QImage::NImageFormats)
        return false;
    // The product is taken in qsizetype, not in 32 bits. A picture of 4 rows of 40 bytes needs
    // exactly 160 bytes after the header, 192 in all; one byte more or less is refused.
    return qsizetype(header->bytesPerLine) * header->height == stored.size() - qsizetype(sizeof(Header));
}

const uchar *ConstPixels(QByteArrayView stored)
{
    return reinterpret_cast<const uchar *>(stored.data()) + sizeof(Header);
}

} // namespace

QByteArray Encode(const QImage &image)
{
    // A colour table is refused as well, because the header has no place for it.
    if (image.isNull() || image.colorSpace().isValid() || !image.textKeys().isEmpty() || image.colorCount() > 0 ||
        quint32(image.width()) > kLargest || quint32(image.height()) > kLargest)
        return {};
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    header.format = quint32(image.format());
    header.bytesPerLine = quint32(image.bytesPerLine());
    header.dotsPerMeterX = image.dotsPerMeterX();
    header.dotsPerMeterY = image.dotsPerMeterY();
    QByteArray stored(reinterpret_cast<const char *>(&header), sizeof header);
    // Whole rows with their padding, bytesPerLine times height, which is the length ReadHeader
    // checks.
    stored.append(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return stored;
}

QImage Decode(QByteArrayView stored)
{
    const QImage shared = DecodeInPlace(stored);
    // Equal addresses mean that the image still borrows its pixels from `stored`, so copy() gives
    // it its own. Where DecodeInPlace has already copied them, or failed, the result is returned
    // without a second copy.
    return shared.constBits() == ConstPixels(stored) ? shared.copy() : shared;
}

QImage DecodeInPlace(QByteArrayView stored)
{
    Header header{};
    if (!ReadHeader(stored, &header))
        return {};
    const QImage::Format format = QImage::Format(header.format);
    const uchar *pixels = ConstPixels(stored);
    QImage image;
    // QImage reads its rows a 32-bit word at a time: rows lying elsewhere are copied into its own.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0 && header.bytesPerLine % alignof(quint32) == 0)
        image = QImage(pixels, int(header.width), int(header.height), qsizetype(header.bytesPerLine), format);
    // Reached with a null image when the rows are misaligned, and also when QImage did not take
    // the buffer as described.
    if (image.isNull() || image.colorCount() > 0 || quint32(image.bytesPerLine()) != header.bytesPerLine) {
        image = QImage(int(header.width), int(header.height), format);
        // The copy below moves all rows in one block, so the new image's row length must equal the
        // stored one; otherwise the rows would shift or run past the buffer.
        if (image.isNull() || image.colorCount() > 0 || quint32(image.bytesPerLine()) != header.bytesPerLine)
            return {};
        std::memcpy(image.bits(), pixels, size_t(image.sizeInBytes()));
    }
    image.setDotsPerMeterX(header.dotsPerMeterX);
    image.setDotsPerMeterY(header.dotsPerMeterY);
    return image;
}

// Makes the same checks as decoding but builds no image and leaves the pixels unread.
QSize SizeOf(QByteArrayView stored)
{
    Header header{};
    if (!ReadHeader(stored, &header))
        return {};
    return QSize(int(header.width), int(header.height));
}

} // namespace decoded_picture
