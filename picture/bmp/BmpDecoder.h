#pragma once
// Reads Windows bitmaps into a picture sink, top row first, from the bytes
// of the file: the 12-byte core header, the OS/2 2.x headers (16 and 64
// bytes), the 40-byte info header and its 52-, 56-, 108- and 124-byte
// successors; 1-, 2-, 4-, 8-bit colour-table pixels, 16- and 32-bit pixels
// (with or without bit-field masks, an alpha mask honoured when one is
// given), 24-bit pixels, and 8-bit and 4-bit run-length data. Pixels:
// 1-bit as QImage::Format_Mono, other table depths as
// QImage::Format_Indexed8 (an index past the table reads as black), direct
// colour as QImage::Format_RGB888, or QImage::Format_ARGB32 with an alpha
// mask. Run-length data (BmpRunLength, the walk BmpStructure takes too) is
// walked once for where each band of rows begins and then decoded band by
// band from the top, so that no more than a band of rows is held. Embedded JPEG and PNG data is not read. The data is
// expected to have passed BmpStructure's walk; the reader checks bounds
// again regardless.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;
class PictureStream;

class BmpDecoder {
public:
    // False, with the reason, when the header is malformed or not read, the
    // pixels are cut off, the picture has more than maxPixels pixels
    // (refused from the header) or the sink refuses it.
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason);

    // The size the header claims; empty when it cannot be read.
    static QSize HeaderSize(const QByteArray& data);

    // Whether the file is decoded from the stream as it is read: its rows
    // are uncompressed, its header and colour table are in the head, and
    // it stores its rows top-down or the stream can seek (rows stored
    // bottom-up are read from the file's end back). Run-length data is
    // decoded from the whole file.
    static bool Streams(const PictureStream& stream, qint64 maxPixels);
    // Decode from such a stream, with the checks and reasons of a whole
    // file's load (BmpStructure's verdict where the size is known); a
    // stream that ends before its last row is damaged or cut off, with the
    // rows before it handed to the sink.
    static bool DecodeStream(PictureStream& stream, PictureSink& sink, qint64 maxPixels, QString* reason);
};
