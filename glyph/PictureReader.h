#pragma once
// Reading picture files for a load: the accepted types (the readable rows
// of PictureTypes), recognised by their content, never by their name, and
// the guards against hostile files. Each step that refuses a file says why
// in a few words, for the "file: reason" line of a failed load.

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

    // Reads a whole regular file into data (BoundedFileReader, up to
    // kMaxFileBytes): false, with reason ("no such file", "is a directory,
    // not a picture", "not a regular file", "more than 256 MB", "cannot be
    // read"), for anything else; nothing here can block on a special file.
    static bool ReadFile(const QString& path, QByteArray& data, QString& reason);

    // Decodes a picture from its bytes: the picture at its own size and in
    // its decoder's format, or a null image when the data is empty, not an
    // accepted picture, claims more than kMaxPixels in its header
    // (SizeRefusal), fails its structure check (StructureFault), or is
    // damaged, cut off, of a kind not read, or more than memory allows.
    // reason, when given, receives why in a few words ("damaged or cut
    // off", "too large: W x H pixels, the limit is 256 megapixels", "not a
    // picture of a supported type", ...), empty on success.
    static QImage Decode(const QByteArray& data, QString* reason = nullptr);
    // The same into a sink, which takes the rows as they come: every type
    // has a decoder of its own that hands rows on as it decodes them
    // (BmpDecoder, GifDecoder, JpegDecoder, PngDecoder, PnmDecoder,
    // TiffDecoder, WebpDecoder). False when Decode would fail, or when the
    // sink refuses the picture.
    static bool Decode(const QByteArray& data, PictureSink& sink, QString* reason = nullptr);

    // The picture size the data's header claims; empty when it cannot be
    // told.
    static QSize HeaderSize(const QByteArray& data);
    // Why the data is refused for its size ("too large: W x H pixels, the
    // limit is 256 megapixels") when its header claims more than
    // kMaxPixels; empty otherwise.
    static QString SizeRefusal(const QByteArray& data);

    // Why the structure of the picture data rules it out before any reader
    // sees it, in a few words; empty when it does not. Qt's readers fill in
    // what a cut-off or short BMP, GIF or JPEG lacks and report success, and
    // some take time or memory for what a file only declares, so each of
    // those types is walked first (glyph/*Structure): BMP rows and
    // run-length data, the GIF's first frame (its size, its LZW pixel count),
    // the JPEG marker structure (scans, their cost, metadata segments), the
    // PNG chunk lengths.
    static QString StructureFault(const QByteArray& data);

    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // A JPEG may have at most kMaxJpegScans scans. Each scan is a pass
    // over the frame, so beyond the kJpegScansAnySize scans that any photo
    // may have (encoders write about 10), the scans times the frame's
    // pixels may come to at most kMaxJpegScanPixels: 23 scans of 5,792 x
    // 5,792 (0.3 s with libjpeg, 1.2 s with Qt's reader), or 800 scans of
    // a megapixel. At most
    // kMaxJpegMetadataSegments APPn and comment segments: no photo has
    // nearly as many, and a reader that keeps them (Qt's JPEG reader, with
    // libjpeg's saved-marker list, walked to its end for each one) spends
    // time growing with the square of their number: 18 s for 100,000.
    static constexpr int kMaxJpegScans = 1000;
    static constexpr int kJpegScansAnySize = 16;
    static constexpr qint64 kMaxJpegScanPixels = 800'000'000;
    static constexpr int kMaxJpegMetadataSegments = 1000;
    // The largest picture accepted, in pixels: 256 megapixels.
    static constexpr qint64 kMaxPixels = 256'000'000;
    // A GIF's first frame may have at most as many pixels: every pixel of
    // it is decoded, also where the frame reaches far past the picture.
    static constexpr qint64 kMaxGifFramePixels = kMaxPixels;
    // What one decode may take for the picture and the decoder's own
    // memory, besides the file's bytes.
    static constexpr qint64 kMaxDecodeBytes = 1000LL * 1024 * 1024;
    // What one step of a decode may take at once: a TIFF strip or row of
    // tiles, one allocation of libtiff's.
    static constexpr qint64 kMaxDecodeStepBytes = 256LL * 1024 * 1024;
};
