#include "glyph/PictureReader.h"

#include "glyph/BmpStructure.h"
#include "glyph/GifStructure.h"
#include "glyph/JpegStructure.h"
#include "glyph/PngStructure.h"
#include "glyph/TiffDecodeWatch.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <optional>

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

QImage PictureReader::Decode(const QByteArray& data)
{
    const QByteArray format = SniffFormat(data);
    if (format.isEmpty())
        return QImage();
    if (!StructureFault(data).isEmpty())
        return QImage();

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
    QImage image;
    std::optional<TiffDecodeWatch> tiffWatch;
    if (format == "tiff")
        tiffWatch.emplace();
    if (!reader.read(&image) || (tiffWatch && tiffWatch->SawDamage()))
        return QImage();
    return image;
}
