#pragma once
// Decodes a WebP (lossy, lossless, with or without alpha, or an
// animation's first frame) with libwebp into a picture sink, a band of rows
// at a time: each band is a decode of its own, cropped to the band and the
// two rows on either side of it (whose chroma libwebp would otherwise
// upsample as at the picture's edge), into a buffer of at most kBandBytes
// (half that for a lossless picture), so that the rows handed on are the
// whole picture's, bit for bit, and the pixels are never held whole. A
// band's decode still decodes every row above it (without converting them
// to pixels), so a picture of n bands costs about (n + 1) / 2 decodes of
// the rows; a lossless picture keeps libwebp's own 4 bytes a pixel for its
// decode besides. Pixels as QImage::Format_RGB888, or QImage::Format_ARGB32
// with alpha and for an animation. An animation's first frame (found with
// libwebpdemux) is drawn at its place on a transparent canvas of the
// animation's size.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;

class WebpDecoder {
public:
    // The most bytes of pixels a band of a lossy picture holds: 128 MiB,
    // a sixth of a 256-megapixel picture in 3 bytes a pixel. A lossless
    // picture's bands hold half as much: libwebp keeps 4 bytes a pixel of
    // its own for it (1,024 MB at the pixel limit), and its band stays
    // within a tenth of that.
    static constexpr qint64 kBandBytes = 128LL * 1024 * 1024;

    // False, with the reason, when the data is damaged or cut off, has more
    // than maxPixels pixels (refused from its header) or needs more than
    // maxMemoryBytes for a band, or when the sink refuses it. bandBytes is
    // the most a lossy picture's band holds (tests make it small to decode
    // in many bands).
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes,
                       QString* reason, qint64 bandBytes = kBandBytes);

    // The size the header claims (an animation's canvas); empty when it
    // cannot be read.
    static QSize HeaderSize(const QByteArray& data);
};
