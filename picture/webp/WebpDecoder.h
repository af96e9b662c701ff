#pragma once
// Decodes a still WebP (lossy, lossless, with or without alpha) with
// libwebp's incremental decoder into a picture sink: the data is fed a
// piece at a time and the rows are handed on as they are decoded. libwebp
// writes into one buffer for the whole picture, so the picture is held
// whole, 3 bytes a pixel (4 with alpha), where the sink does not keep it.
// Pixels as QImage::Format_RGB888, or QImage::Format_ARGB32 with alpha.
// An animation is not read.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;

class WebpDecoder {
public:
    // False, with the reason, when the data is damaged or cut off, is an
    // animation ("not a picture of a supported type"), has more than
    // maxPixels pixels (refused from its header) or needs more than
    // maxMemoryBytes for its picture, or when the sink refuses it.
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes,
                       QString* reason);

    // The size the header claims; empty when it cannot be read.
    static QSize HeaderSize(const QByteArray& data);
};
