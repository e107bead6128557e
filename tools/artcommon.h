// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the picture-drawing tools (tools/art_*.cpp).
// Each tool draws its pictures with QPainter and saves them as PNG files into the assets folder,
// which is the first command-line argument (default: the source tree's assets/).
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdio>

#ifndef LAB2_ASSETS_DIR
#define LAB2_ASSETS_DIR "assets"
#endif

namespace art {

// Folder the pictures are written to.
inline QString assetsDir(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LAB2_ASSETS_DIR);
}

// An opaque RGB canvas of the given size filled with one colour (the key colour, where the picture has one).
inline QImage canvas(int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Saves a picture and stops the tool on failure; the size is checked so a slip never reaches the program.
inline void save(const QImage &img, const QString &dir, const QString &name, int w, int h)
{
    if (img.width() != w || img.height() != h) {
        std::fprintf(stderr, "%s: drawn %dx%d, expected %dx%d\n", qPrintable(name), img.width(), img.height(), w, h);
        std::exit(1);
    }
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s %dx%d\n", qPrintable(path), w, h);
}

// Deterministic noise in [0, 1) for textures, so every run draws the same pixels.
inline double noise(int x, int y, int seed = 0)
{
    unsigned n = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2147483647u;
    n = (n ^ (n >> 13)) * 1274126177u;
    n ^= n >> 16;
    return (n & 0xffffff) / double(0x1000000);
}

} // namespace art
