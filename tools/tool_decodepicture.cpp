// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: decodes a PNG of assets/ as the program would and writes it in the stored
// decoded form (toolkit/decodedpicture.h), which the program reads in its place.
//   tool_decodepicture PICTURE.png OUTPUT
#include "toolkit/decodedpicture.h"

#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tool_decodepicture PICTURE.png OUTPUT\n");
        return 2;
    }
    const QString from = QString::fromLocal8Bit(argv[1]), to = QString::fromLocal8Bit(argv[2]);
    const QImage image(from);
    if (image.isNull()) {
        std::fprintf(stderr, "tool_decodepicture: %s is not a picture\n", argv[1]);
        return 1;
    }
    const QByteArray stored = decoded_picture::Encode(image);
    if (stored.isEmpty() || decoded_picture::Decode(stored) != image) {
        std::fprintf(stderr, "tool_decodepicture: %s cannot be kept in the decoded form\n", argv[1]);
        return 1;
    }
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(stored) != stored.size() || !out.flush()) {
        std::fprintf(stderr, "tool_decodepicture: cannot write %s\n", argv[2]);
        out.remove();
        return 1;
    }
    return 0;
}
