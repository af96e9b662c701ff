#pragma once
// Reads the PBM/PGM/PPM family (P1 to P6) into a picture sink, row by row,
// from the bytes of the file. The header's numbers may be separated by any
// white space and by comments (from # to the end of the line; right after
// the last number of a raw kind's header, a comment's line end is the one
// white space byte before the raster); so may the
// samples of the plain (text) formats, whose bits in a plain PBM need no
// space between them. Samples above the header's maxval are damage. Pixels:
// PBM as QImage::Format_Mono (1 is black), PGM as QImage::Format_Grayscale8,
// PPM as QImage::Format_RGB888, samples scaled from maxval to 255 (rounded;
// only maxval itself gives 255). Only the first picture of a file is read.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;
class PictureStream;

class PnmDecoder {
public:
    // False, with the reason, when the header is malformed, the raster is
    // cut off or damaged, the picture has more than maxPixels pixels
    // (refused from the header), or the sink refuses the picture.
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason);

    // The size the header claims; empty when it cannot be read, or when a
    // side is past what an int holds (Decode then refuses it as too large,
    // naming the sizes as the header writes them).
    static QSize HeaderSize(const QByteArray& data);

    // Whether the file is decoded from the stream as it is read: a raw kind
    // (P4, P5, P6) whose whole header is in the head. The plain kinds are
    // decoded from the whole file.
    static bool Streams(const PictureStream& stream);
    // Decode from such a stream, with the checks and reasons of a whole
    // file's load; a stream that ends before its last row is damaged or cut
    // off, with the rows before it handed to the sink.
    static bool DecodeStream(PictureStream& stream, PictureSink& sink, qint64 maxPixels, QString* reason);
};
