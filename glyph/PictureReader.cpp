/*
 * Recognises picture data by content, checks it and has the decoder for its type write rows into a
 * sink. Decode first calls CheckedFormat, which tests for empty data, type, claimed size and
 * structure in that order; DecodeFormat runs only when all of these pass. Reasons travel back as
 * short strings, where an empty string means no objection. No state is kept between calls, so each
 * step sniffs the format from the data again.
 */
#include "glyph/PictureReader.h"

#include "glyph/BmpDecoder.h"
#include "glyph/BmpStructure.h"
#include "glyph/DecodeFailure.h"
#include "files/BoundedFileReader.h"
#include "glyph/GifDecoder.h"
#include "glyph/GifStructure.h"
#include "glyph/ImageSink.h"
#include "glyph/JpegDecoder.h"
#include "glyph/JpegStructure.h"
#include "glyph/PictureSink.h"
#include "glyph/PictureTypes.h"
#include "glyph/PngDecoder.h"
#include "glyph/PngStructure.h"
#include "glyph/PnmDecoder.h"
#include "glyph/TiffDecoder.h"
#include "glyph/WebpDecoder.h"

QByteArray PictureReader::SniffFormat(const QByteArray& data)
{
    const PictureType* type = PictureTypes::Sniff(data);
    // Data of no accepted type gives an empty array, which callers test with isEmpty.
    return type ? QByteArray(type->format) : QByteArray();
}

bool PictureReader::ReadFile(const QString& path, QByteArray& data, QString& reason)
{
    BoundedFileReader reader(kMaxFileBytes, {QStringLiteral(", not a picture"), QString(), false});
    const bool read = reader.Read(path, data);
    // The caller's reason is replaced on success too, so old text does not survive a new read.
    reason = reader.Reason();
    return read;
}

QString PictureReader::StructureFault(const QByteArray& data)
{
    const QByteArray format = SniffFormat(data);
    const QString damaged = DecodeFailure::Damaged();
    if (format == "bmp")
        return BmpStructure::IsWhole(data) ? QString() : damaged;
    if (format == "gif") {
        const GifStructure::FirstFrame frame = GifStructure::Read(data, kMaxGifFramePixels);
        // Tested before whole, so that an oversized frame is reported with its size and not as
        // damage.
        if (frame.tooLarge)
            return QStringLiteral("too large: %1 x %2 pixels in its first frame, the limit is %3 megapixels")
                .arg(frame.width)
                .arg(frame.height)
                .arg(kMaxGifFramePixels / 1'000'000);
        return frame.whole ? QString() : damaged;
    }
    if (format == "png")
        return PngStructure::IsWhole(data) ? QString() : damaged;
    // Every other type passes here without a structure check, and so does data that was not
    // recognised; CheckedFormat has turned the latter away before it calls this.
    if (format != "jpeg")
        return QString();
    const JpegStructure::Walk walk =
        JpegStructure::Read(data, {kMaxJpegScans, kJpegScansAnySize, kMaxJpegScanPixels, kMaxJpegMetadataSegments});
    if (walk.whole)
        return QString();
    // A walk can end without being whole for two reasons: a limit was passed, or the data is
    // broken. Only the first gets a more exact text below.
    if (!walk.overLimit)
        return damaged;
    if (walk.metadataSegments > kMaxJpegMetadataSegments)
        return QStringLiteral("more than %1 metadata segments").arg(kMaxJpegMetadataSegments);
    if (walk.scans > kMaxJpegScans)
        return QStringLiteral("more than %1 scans").arg(kMaxJpegScans);
    // Neither count is above its own maximum here, which leaves the scans times the pixels. A
    // frame of 5,792 x 5,792 passes the 800 million limit at 24 scans, with about 805 million.
    return QStringLiteral("too many scans (%1 or more) for %2 x %3 pixels")
        .arg(walk.scans)
        .arg(walk.width)
        .arg(walk.height);
}

namespace {

// The sniffed format of data that may be decoded, or empty with reason
// saying why not: no accepted type, a header claiming too many pixels, a
// structure that rules it out. The size comes first: a header claiming too
// much says more than the short data that usually follows it.
QByteArray CheckedFormat(const QByteArray& data, QString& reason)
{
    if (data.isEmpty()) {
        reason = QStringLiteral("empty, not a picture");
        return QByteArray();
    }
    const QByteArray format = PictureReader::SniffFormat(data);
    if (format.isEmpty()) {
        reason = QStringLiteral("not a picture of a supported type");
        return QByteArray();
    }
    reason = PictureReader::SizeRefusal(data);
    if (!reason.isEmpty())
        return QByteArray();
    // Qt's readers fill in what a cut-off BMP, GIF or JPEG lacks, and some
    // readers spend time or memory on what a file only declares.
    reason = PictureReader::StructureFault(data);
    if (!reason.isEmpty())
        return QByteArray();
    // The reason is empty at this point, so DecodeFormat starts with an empty text and can tell
    // whether a decoder filled it in.
    return format;
}

// Passes everything on to the sink and notes whether it refused the
// picture, so that a failure can be told from damage.
class WatchedSink : public PictureSink {
public:
    explicit WatchedSink(PictureSink& sink) : m_sink(sink) {}
    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override
    {
        // Only a refusal by Start is noted; a failure after that counts as the decoder's.
        m_refused = !m_sink.Start(width, height, format, colours);
        return !m_refused;
    }
    uchar* Row(int y) override { return m_sink.Row(y); }
    void RowDone(int y) override { m_sink.RowDone(y); }
    bool KeepsAllRows() const override { return m_sink.KeepsAllRows(); }
    bool Refused() const { return m_refused; }

private:
    PictureSink& m_sink;
    bool m_refused = false;
};

// Every type is decoded by a decoder of its own, row by row into the sink:
// no picture goes through Qt's readers, which decode whole pictures first.
bool DecodeFormat(const QByteArray& format, const QByteArray& data, PictureSink& sink, QString& why)
{
    constexpr qint64 kPixels = PictureReader::kMaxPixels;
    constexpr qint64 kBudget = PictureReader::kMaxDecodeBytes;
    WatchedSink watched(sink);
    bool decoded = false;
    if (format == "png" || format == "jpeg") {
        decoded = format == "png" ? PngDecoder::Decode(data, watched, kPixels)
                                  : JpegDecoder::Decode(data, watched, kPixels, kBudget);
        // These two decoders are given no string for a reason, so it is worked out here: a refusal
        // by the sink is reported as a lack of memory, anything else as damage.
        if (!decoded)
            why = watched.Refused() ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged();
        return decoded;
    }
    if (format == "bmp")
        decoded = BmpDecoder::Decode(data, watched, kPixels, &why);
    else if (format == "gif")
        decoded = GifDecoder::Decode(data, watched, kPixels, &why);
    else if (format == "tiff")
        decoded = TiffDecoder::Decode(data, watched, kPixels, PictureReader::kMaxDecodeStepBytes, &why);
    else if (format == "webp")
        decoded = WebpDecoder::Decode(data, watched, kPixels, kBudget, &why);
    else
        decoded = PnmDecoder::Decode(data, watched, kPixels, &why);
    // Keeps a failed decode from returning an empty reason, which would read as success.
    if (!decoded && why.isEmpty())
        why = DecodeFailure::Damaged();
    return decoded;
}

}  // namespace

QImage PictureReader::Decode(const QByteArray& data, QString* reason)
{
    ImageSink sink;
    // After a failure the sink is dropped with whatever rows it holds, so a partly decoded picture
    // is not returned.
    return Decode(data, sink, reason) ? sink.TakeImage() : QImage();
}

bool PictureReader::Decode(const QByteArray& data, PictureSink& sink, QString* reason)
{
    QString why;
    const QByteArray format = CheckedFormat(data, why);
    // Data that was refused does not reach a decoder, and why then keeps the text from
    // CheckedFormat.
    const bool decoded = !format.isEmpty() && DecodeFormat(format, data, sink, why);
    if (reason)
        *reason = decoded ? QString() : why;
    return decoded;
}

QSize PictureReader::HeaderSize(const QByteArray& data)
{
    const QByteArray format = SniffFormat(data);
    if (format == "png")
        return PngDecoder::HeaderSize(data);
    if (format == "jpeg")
        return JpegDecoder::HeaderSize(data);
    if (format == "bmp")
        return BmpDecoder::HeaderSize(data);
    if (format == "gif")
        return GifDecoder::HeaderSize(data);
    if (format == "tiff")
        return TiffDecoder::HeaderSize(data);
    if (format == "webp")
        return WebpDecoder::HeaderSize(data);
    // This has to come before the last line, which would otherwise hand unrecognised data to the
    // PNM decoder.
    if (format.isEmpty())
        return QSize();
    return PnmDecoder::HeaderSize(data);
}

QString PictureReader::SizeRefusal(const QByteArray& data)
{
    const QSize size = HeaderSize(data);
    // A size that cannot be told is not refused here but left to the later steps. The product is
    // taken in 64 bits because 50,000 x 50,000 is 2.5 billion, more than a 32-bit int holds.
    // Exactly 16,000 x 16,000 is 256 million and still passes.
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPixels)
        return QString();
    return QStringLiteral("too large: %1 x %2 pixels, the limit is %3 megapixels")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPixels / 1'000'000);
}
