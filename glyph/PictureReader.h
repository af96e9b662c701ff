#pragma once
// Reading picture files for a load: the accepted types, recognised by their
// content, never by their name, and the guards against hostile files.
//
// Accepted: Windows bitmap, JPEG, PNG, GIF, TIFF, WebP and the PBM/PGM/PPM
// family. Every other type is refused, also when the readers for it are
// installed: several of Qt's rarer readers are not safe against hostile
// input, and recognising by content would reach them even for a file named
// ".png".

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class PictureSink;

class PictureReader {
public:
    // The Qt reader's format for the picture in data, or empty when the
    // content is none of the accepted types.
    static QByteArray SniffFormat(const QByteArray& data);

    // Reads a whole regular file into data. A missing or unreadable file, a
    // directory, a FIFO, a device or a file larger than kMaxFileBytes fails;
    // nothing here can block on a special file.
    static bool ReadFile(const QString& path, QByteArray& data);

    // Decodes a picture from its bytes: the picture at its own size and in
    // the reader's own format, or a null image when the data is not an
    // accepted picture, is damaged, is refused by the reader's allocation
    // limit, or is a JPEG with more than kMaxJpegScans scans. A BMP or JPEG
    // that is cut off is damaged, although Qt's readers would fill in the
    // missing rows.
    static QImage Decode(const QByteArray& data);
    // The same into a sink, which may take the rows as they come (PNG and
    // JPEG are decoded row by row; other types are decoded whole by Qt's
    // reader and then handed on row by row). False when Decode would fail.
    static bool Decode(const QByteArray& data, PictureSink& sink);

    // The picture size the data's header claims; empty when it cannot be
    // told.
    static QSize HeaderSize(const QByteArray& data);
    // Why the data is refused for its size ("too large: W x H pixels, the
    // limit is 256 megapixels") when its header claims more than
    // kMaxPixels; empty otherwise.
    static QString SizeRefusal(const QByteArray& data);

    // Whether the data holds all the pixel rows its BMP header announces
    // (for uncompressed rows; compressed ones are checked by the reader).
    static bool IsBmpComplete(const QByteArray& data);
    // Whether the JPEG data ends its last scan with an end-of-image marker.
    static bool IsJpegComplete(const QByteArray& data);
    // Whether the GIF data holds whole blocks up to its trailer, with at
    // least one image.
    static bool IsGifComplete(const QByteArray& data);

    // Number of start-of-scan markers (FF DA) in JPEG data.
    static int CountJpegScans(const QByteArray& data);

    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    static constexpr int kMaxJpegScans = 1000;
    // The largest picture accepted, in pixels: 256 megapixels.
    static constexpr qint64 kMaxPixels = 256'000'000;
    // What one decode may take for the picture and the decoder's own
    // memory, besides the file's bytes.
    static constexpr qint64 kMaxDecodeBytes = 1000LL * 1024 * 1024;
};
