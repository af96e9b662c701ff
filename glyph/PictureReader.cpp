#include "glyph/PictureReader.h"

#include "glyph/BmpStructure.h"
#include "glyph/GifStructure.h"
#include "glyph/ImageSink.h"
#include "glyph/JpegDecoder.h"
#include "glyph/JpegStructure.h"
#include "glyph/PictureSink.h"
#include "glyph/PngDecoder.h"
#include "glyph/PngStructure.h"
#include "glyph/TiffDecodeWatch.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <optional>

#ifdef Q_OS_WIN
#include "glyph/WindowsDevice.h"
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool StartsWith(const QByteArray& data, const char* magic, qsizetype n, qsizetype at = 0)
{
    return data.size() >= at + n && std::memcmp(data.constData() + at, magic, size_t(n)) == 0;
}

} // namespace

QByteArray PictureReader::SniffFormat(const QByteArray& data)
{
    if (StartsWith(data, "BM", 2))
        return "bmp";
    if (StartsWith(data, "\xFF\xD8\xFF", 3))
        return "jpeg";
    if (StartsWith(data, "\x89PNG\r\n\x1A\n", 8))
        return "png";
    if (StartsWith(data, "GIF87a", 6) || StartsWith(data, "GIF89a", 6))
        return "gif";
    // Classic TIFF and BigTIFF, both read by libtiff.
    if (StartsWith(data, "II*\0", 4) || StartsWith(data, "MM\0*", 4) || StartsWith(data, "II+\0", 4)
        || StartsWith(data, "MM\0+", 4))
        return "tiff";
    if (StartsWith(data, "RIFF", 4) && StartsWith(data, "WEBP", 4, 8))
        return "webp";
    if (data.size() >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6') {
        const char c = data[2];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#') {
            switch (data[1]) {
            case '1': case '4': return "pbm";
            case '2': case '5': return "pgm";
            default: return "ppm";
            }
        }
    }
    return QByteArray();
}

bool PictureReader::ReadFile(const QString& path, QByteArray& data)
{
    data.clear();
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Open without blocking, so that a FIFO with no writer cannot hang the
    // load, then insist on a regular file before reading anything.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
#else
#ifdef Q_OS_WIN
    // NUL, CON, COM1, ... (with any extension) are devices, not files.
    if (windowsdevice::NamesDevice(path))
        return false;
#endif
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxFileBytes)
        return false;
#endif
    // Read in chunks into room for the size the file has now, so that the
    // memory taken follows the file and not the limit. Reading stops one
    // chunk past the limit: a file that grows while it is read is caught as
    // too large instead of read without end.
    constexpr qint64 kChunk = 1 << 20;
    const qint64 expected = file.size();
    data.reserve(qsizetype(qMin(expected + 1, kMaxFileBytes + 1)));
    QByteArray chunk;
    for (;;) {
        chunk = file.read(kChunk);
        if (file.error() != QFileDevice::NoError) {
            data.clear();
            return false;
        }
        if (chunk.isEmpty())
            break;
        data.append(chunk);
        if (data.size() > kMaxFileBytes) {
            data.clear();
            return false;
        }
    }
    return true;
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

bool PictureReader::ReaderReportsDamage(const QByteArray& data)
{
    if (SniffFormat(data) != "tiff")
        return false;
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "tiff");
    reader.setAutoDetectImageFormat(false);
    const TiffDecodeWatch watch;
    QImage image;
    reader.read(&image);
    return watch.SawDamage();
}

namespace {

// The sniffed format of data that passes the structure checks, or empty;
// the checks' answer goes to fault when given.
QByteArray CheckedFormat(const QByteArray& data, std::optional<QString>* fault = nullptr)
{
    const QByteArray format = PictureReader::SniffFormat(data);
    if (format.isEmpty())
        return QByteArray();
    // Qt's readers fill in what a cut-off BMP, GIF or JPEG lacks, and some
    // readers spend time or memory on what a file only declares.
    const QString structure = PictureReader::StructureFault(data);
    if (fault)
        *fault = structure;
    if (!structure.isEmpty())
        return QByteArray();
    return format;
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

QImage DecodeWithQt(const QByteArray& data, const QByteArray& format)
{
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
    if (!reader.read(&image) || (tiffWatch && tiffWatch->SawDamage()))
        return QImage();
    return image;
}

} // namespace

QImage PictureReader::Decode(const QByteArray& data, std::optional<QString>* structureFault)
{
    const QByteArray format = CheckedFormat(data, structureFault);
    if (format.isEmpty())
        return QImage();
    if (IsDirect(format)) {
        ImageSink sink;
        return DecodeDirect(format, data, sink) ? sink.TakeImage() : QImage();
    }
    return DecodeWithQt(data, format);
}

bool PictureReader::Decode(const QByteArray& data, PictureSink& sink, std::optional<QString>* structureFault)
{
    const QByteArray format = CheckedFormat(data, structureFault);
    if (format.isEmpty())
        return false;
    if (IsDirect(format))
        return DecodeDirect(format, data, sink);
    const QImage image = DecodeWithQt(data, format);
    if (image.isNull() || !sink.Start(image.width(), image.height(), image.format(), image.colorTable()))
        return false;
    const qsizetype bytes = qMin(image.bytesPerLine(), qsizetype((qint64(image.width()) * image.depth() + 7) / 8));
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(sink.Row(y), image.constScanLine(y), size_t(bytes));
        sink.RowDone(y);
    }
    return true;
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
