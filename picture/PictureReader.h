#pragma once
// Reading picture files for a load: the accepted types (the codecs of
// PictureCodecs), recognised by their content, never by their name, and
// the guards against hostile files. Each step that refuses a file says why
// in a few words, for the "file: reason" line of a failed load.

#include "picture/core/PictureLimits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class PictureCodec;
class PictureSink;
class PictureStream;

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
    // has a decoder of its own (its PictureCodec) that hands rows on as it
    // decodes them. False when Decode would fail, or when the sink refuses
    // the picture.
    static bool Decode(const QByteArray& data, PictureSink& sink, QString* reason = nullptr);
    // The same for a file that codec decodes as it is read
    // (PictureCodec::Streams): the head's size refusal first, then the
    // codec's DecodeStream, with the reasons of Decode.
    static bool DecodeStream(const PictureCodec& codec, PictureStream& stream, PictureSink& sink,
                             QString* reason = nullptr);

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
    // those types is walked first (its codec's structure check): BMP rows and
    // run-length data, the GIF's first frame (its size, its LZW pixel count),
    // the JPEG marker structure (scans, their cost, metadata segments), the
    // PNG chunk lengths.
    static QString StructureFault(const QByteArray& data);

    // The limits of a load (PictureLimits), named here for the reader's
    // callers.
    static constexpr qint64 kMaxFileBytes = PictureLimits::kMaxFileBytes;
    static constexpr int kMaxJpegScans = PictureLimits::kMaxJpegScans;
    static constexpr int kJpegScansAnySize = PictureLimits::kJpegScansAnySize;
    static constexpr qint64 kMaxJpegScanPixels = PictureLimits::kMaxJpegScanPixels;
    static constexpr int kMaxJpegMetadataSegments = PictureLimits::kMaxJpegMetadataSegments;
    static constexpr qint64 kMaxPixels = PictureLimits::kMaxPixels;
    static constexpr qint64 kMaxGifFramePixels = PictureLimits::kMaxGifFramePixels;
    static constexpr qint64 kMaxDecodeBytes = PictureLimits::kMaxDecodeBytes;
    static constexpr qint64 kMaxDecodeStepBytes = PictureLimits::kMaxDecodeStepBytes;
};
