#pragma once
// Decodes JPEG files with libjpeg-turbo straight into a picture sink, row
// by row. Pixels are those Qt's JPEG reader gives: grey as
// QImage::Format_Grayscale8, colour as QImage::Format_RGB888, CMYK and YCCK
// (stored inverted, as Adobe's programs write them) turned into RGB the way
// Qt turns them. The decoder's messages go nowhere; its errors fail the
// decode, and so do its warnings that the data is corrupt (a bad Huffman
// code, a cut-off scan, stray bytes), where Qt's reader would print the
// warning and hand back a picture with the damage in it.

#include <QByteArray>
#include <QSize>

class PictureSink;

class JpegDecoder {
public:
    // False when the data is damaged or cut off, when the sink refuses the
    // picture, when the picture has more than maxPixels pixels (refused from
    // its header), or when the decoder's own memory and the picture (when
    // the sink keeps it whole) would need more than maxMemoryBytes (a
    // progressive file keeps all its coefficients while it is decoded).
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes);

    // The size the frame header claims; empty when it cannot be read.
    static QSize HeaderSize(const QByteArray& data);
};
