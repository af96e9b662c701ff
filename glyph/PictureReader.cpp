#include "glyph/PictureReader.h"

#include "glyph/BmpStructure.h"
#include "glyph/BoundedFileReader.h"
#include "glyph/GifStructure.h"
#include "glyph/ImageSink.h"
#include "glyph/JpegDecoder.h"
#include "glyph/JpegStructure.h"
#include "glyph/PictureSink.h"
#include "glyph/PictureTypes.h"
#include "glyph/PngDecoder.h"
#include "glyph/PngStructure.h"
#include "glyph/TiffDecodeWatch.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <optional>

QByteArray PictureReader::SniffFormat(const QByteArray& data)
{
    const PictureType* type = PictureTypes::Sniff(data);
    return type ? QByteArray(type->format) : QByteArray();
}

bool PictureReader::ReadFile(const QString& path, QByteArray& data, QString& reason)
{
    BoundedFileReader reader(kMaxFileBytes, {QStringLiteral(", not a picture"), QString(), false});
    const bool read = reader.Read(path, data);
    reason = reader.Reason();
    return read;
}

QString PictureReader::StructureFault(const QByteArray& data)
{
    const QByteArray format = SniffFormat(data);
    const QString damaged = QStringLiteral("damaged or cut off");
    if (format == "bmp")
        return BmpStructure::IsWhole(data) ? QString() : damaged;
    if (format == "gif") {
        const GifStructure::FirstFrame frame = GifStructure::Read(data, kMaxGifFramePixels);
        if (frame.tooLarge)
            return QStringLiteral("too large: %1 x %2 pixels in its first frame, the limit is %3 megapixels")
                .arg(frame.width)
                .arg(frame.height)
                .arg(kMaxGifFramePixels / 1'000'000);
        return frame.whole ? QString() : damaged;
    }
    if (format == "png")
        return PngStructure::IsWhole(data) ? QString() : damaged;
    if (format != "jpeg")
        return QString();
    const JpegStructure::Walk walk = JpegStructure::Read(
        data, {kMaxJpegScans, kJpegScansAnySize, kMaxJpegScanPixels, kMaxJpegMetadataSegments});
    if (walk.whole)
        return QString();
    if (!walk.overLimit)
        return damaged;
    if (walk.metadataSegments > kMaxJpegMetadataSegments)
        return QStringLiteral("more than %1 metadata segments").arg(kMaxJpegMetadataSegments);
    if (walk.scans > kMaxJpegScans)
        return QStringLiteral("more than %1 scans").arg(kMaxJpegScans);
    return QStringLiteral("too many scans (%1 or more) for %2 x %3 pixels").arg(walk.scans).arg(walk.width).arg(walk.height);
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
    return format;
}

QString DecodeFailed()
{
    return QStringLiteral("damaged picture, or too large to decode");
}

// PNG and JPEG are decoded by their libraries directly: faster than Qt's
// readers, row by row, and with no reader probing for plugins.
bool DecodeDirect(const QByteArray& format, const QByteArray& data, PictureSink& sink)
{
    const qint64 budget = PictureReader::kMaxDecodeBytes;
    if (format == "png")
        return PngDecoder::Decode(data, sink, PictureReader::kMaxPixels);
    return JpegDecoder::Decode(data, sink, PictureReader::kMaxPixels, budget);
}

bool IsDirect(const QByteArray& format)
{
    return format == "png" || format == "jpeg";
}

QImage DecodeWithQt(const QByteArray& data, const QByteArray& format, QString& reason)
{
    reason = DecodeFailed();
    QByteArray copy = data;  // QBuffer needs a non-const array; this shares, not copies
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    // Only the reader for the sniffed type may look at the data.
    reader.setAutoDetectImageFormat(false);
    // The plain decode: an embedded colour profile is not applied, and the
    // picture is not turned by its orientation tag.
    reader.setAutoTransform(false);
    // Pictures up to the pixel limit, in 32 bits a pixel, fit the reader's
    // allocation limit; a header claiming more is refused before the reader
    // allocates anything.
    // libtiff's complaints, from the header on, are watched (and kept off
    // standard error).
    std::optional<TiffDecodeWatch> tiffWatch;
    if (format == "tiff")
        tiffWatch.emplace();
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > PictureReader::kMaxPixels)
        return QImage();
    // Set once, before the first read, whichever thread comes first. Only
    // Qt's own default is raised: a host that set a limit of its own (the
    // fuzz harness keeps decodes small under the sanitizers) keeps it.
    static const bool limitSet = [] {
        constexpr int kQtDefaultLimitMb = 128;
        if (QImageReader::allocationLimit() == kQtDefaultLimitMb)
            QImageReader::setAllocationLimit(int(PictureReader::kMaxDecodeBytes / (1024 * 1024)) + 64);
        return true;
    }();
    Q_UNUSED(limitSet);
    QImage image;
    const bool read = reader.read(&image);
    if (tiffWatch && tiffWatch->SawDamage()) {
        reason = QStringLiteral("damaged or cut off");
        return QImage();
    }
    if (!read)
        return QImage();
    reason.clear();
    return image;
}

} // namespace

QImage PictureReader::Decode(const QByteArray& data, QString* reason)
{
    ImageSink sink;
    return Decode(data, sink, reason) ? sink.TakeImage() : QImage();
}

bool PictureReader::Decode(const QByteArray& data, PictureSink& sink, QString* reason)
{
    QString why;
    const bool decoded = [&] {
        const QByteArray format = CheckedFormat(data, why);
        if (format.isEmpty())
            return false;
        if (IsDirect(format)) {
            if (DecodeDirect(format, data, sink))
                return true;
            why = DecodeFailed();
            return false;
        }
        QImage image = DecodeWithQt(data, format, why);
        if (image.isNull())
            return false;
        if (!sink.TakeWhole(std::move(image))) {
            why = DecodeFailed();
            return false;
        }
        return true;
    }();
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
    if (format.isEmpty())
        return QSize();
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // libtiff's complaints about the header stay off standard error.
    std::optional<TiffDecodeWatch> tiffWatch;
    if (format == "tiff")
        tiffWatch.emplace();
    return reader.size();
}

QString PictureReader::SizeRefusal(const QByteArray& data)
{
    const QSize size = HeaderSize(data);
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPixels)
        return QString();
    return QStringLiteral("too large: %1 x %2 pixels, the limit is %3 megapixels")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPixels / 1'000'000);
}
