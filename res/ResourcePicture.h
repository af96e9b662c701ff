#pragma once
// Decodes the pictures compiled into the program (the built-in glyph
// bitmaps, the icon's PNGs) without Qt's image readers: in Qt 6.4 every
// QImageReader, even one told the format, loads and asks every installed
// image plugin before it uses the built-in reader, and at start-up that is
// most of the time to the first paint. The resources are the program's
// own, so only the layouts they use are read.

#include <QByteArray>
#include <QImage>
#include <QString>

class ResourcePicture {
public:
    // An uncompressed Windows bitmap of 1, 4, 8, 24 or 32 bits a pixel, as
    // QImage::Format_RGB32; null for anything else.
    static QImage FromBmp(const QByteArray& data);
    // A PNG, as QImage::Format_ARGB32 (libpng's simplified reader); null
    // when it cannot be read.
    static QImage FromPng(const QByteArray& data);
    // The bytes of a compiled-in resource (":/res/..."); empty when absent.
    static QByteArray Bytes(const QString& path);
};
