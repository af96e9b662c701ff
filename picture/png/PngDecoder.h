#pragma once
// Decodes PNG files with libpng straight into a picture sink, row by row
// where the file allows it (an interlaced file is decoded whole first).
// Pixels are those Qt's PNG reader gives: palette files as
// QImage::Format_Indexed8 with their colour table (tRNS alpha included),
// grey as QImage::Format_Grayscale8, colour as QImage::Format_RGB888, any
// transparency as QImage::Format_ARGB32; 16-bit samples are rounded to 8
// bits; no gamma is applied. The chunks are first walked by their headers:
// each must lie within the file, and the end chunk must be there. Decoding
// stops once the last row is decoded: image data that runs on past it is
// not inflated. libpng's messages go
// nowhere; its errors fail the decode.

#include <QByteArray>
#include <QSize>

class PictureSink;

class PngDecoder {
public:
    // False when the data is damaged or cut off before its last row, when
    // the sink refuses the picture, or when the picture has more than
    // maxPixels pixels (refused from its header, before anything is
    // allocated).
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels);

    // The size the header claims; empty when there is no header.
    static QSize HeaderSize(const QByteArray& data);
};
