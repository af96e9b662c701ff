#include "glyph/PictureReader.h"

#include "glyph/ImageSink.h"
#include "glyph/JpegDecoder.h"
#include "glyph/PngDecoder.h"
#include "glyph/PictureSink.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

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

quint32 U32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 U16(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    return quint16(p[0] | p[1] << 8);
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
    if (StartsWith(data, "II*\0", 4) || StartsWith(data, "MM\0*", 4))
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

bool PictureReader::IsBmpComplete(const QByteArray& data)
{
    // File header (14 bytes), then the size of the info header.
    if (data.size() < 18)
        return false;
    const quint32 offBits = U32(data, 10);
    const quint32 infoSize = U32(data, 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bpp = 0;
    quint32 compression = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, no compression
        if (data.size() < 26)
            return false;
        width = U16(data, 18);
        height = U16(data, 20);
        bpp = U16(data, 24);
    } else {
        if (data.size() < 34)
            return false;
        width = qint32(U32(data, 18));
        height = qint32(U32(data, 22));
        bpp = U16(data, 28);
        compression = U32(data, 30);
    }
    // Only uncompressed rows have a size known from the header; the reader
    // refuses nonsense sizes and depths itself.
    constexpr quint32 kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;
    if (compression != kRgb && compression != kBitfields && compression != kAlphaBitfields)
        return true;
    if (width <= 0 || height == 0 || bpp == 0 || bpp > 32)
        return true;
    if (height < 0)
        height = -height;
    // Every row but the last with its padding to 4 bytes; the last one at
    // least to its final pixel, since some writers leave its padding off.
    // Width and depth fit in 37 bits, so the row sizes cannot overflow; the
    // rows before the last are compared by division, since their product
    // can exceed 64 bits for a header that claims absurd sizes.
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 lastRow = (width * bpp + 7) / 8;
    const qint64 room = qint64(data.size()) - qint64(offBits) - lastRow;
    if (room < 0)
        return false;
    return height - 1 <= room / stride;
}

bool PictureReader::IsJpegComplete(const QByteArray& data)
{
    // The last scan must be followed by the end-of-image marker; Qt's JPEG
    // reader fills a cut-off scan with grey and reports success.
    const qsizetype lastScan = data.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    if (lastScan < 0)
        return false;
    return data.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan + 2) >= 0;
}

bool PictureReader::IsGifComplete(const QByteArray& data)
{
    // Qt's GIF reader gives the rows decoded so far of a cut-off file and
    // reports success; walk the blocks to the trailer instead.
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    qsizetype at = 13;  // signature, version and logical screen
    if (n < at)
        return false;
    if (p[10] & 0x80)
        at += 3 * (qsizetype(1) << ((p[10] & 7) + 1));
    // Skips a run of data sub-blocks up to and including its terminator.
    const auto skipSubBlocks = [&] {
        while (at < n && p[at] != 0)
            at += 1 + p[at];
        if (at >= n)
            return false;
        ++at;
        return true;
    };
    bool image = false;
    while (at < n) {
        switch (p[at]) {
        case 0x3B:  // trailer
            return image;
        case 0x21:  // extension: label, then sub-blocks
            at += 2;
            if (at > n || !skipSubBlocks())
                return false;
            break;
        case 0x2C:  // image descriptor, local colour table, LZW code size, data
            if (at + 10 > n)
                return false;
            if (p[at + 9] & 0x80)
                at += 3 * (qsizetype(1) << ((p[at + 9] & 7) + 1));
            at += 11;
            if (at > n || !skipSubBlocks())
                return false;
            image = true;
            break;
        default:
            return false;
        }
    }
    return false;
}

int PictureReader::CountJpegScans(const QByteArray& data)
{
    int scans = 0;
    const char* p = data.constData();
    const qsizetype n = data.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (p[i] == '\xFF' && p[i + 1] == '\xDA') {
            ++scans;
            ++i;
        }
    }
    return scans;
}

namespace {

// The sniffed format of data that passes the structure checks, or empty.
QByteArray CheckedFormat(const QByteArray& data)
{
    const QByteArray format = PictureReader::SniffFormat(data);
    if (format.isEmpty())
        return QByteArray();
    if (format == "jpeg"
        && (PictureReader::CountJpegScans(data) > PictureReader::kMaxJpegScans || !PictureReader::IsJpegComplete(data)))
        return QByteArray();
    // Qt's BMP reader leaves the rows of a cut-off file unset and reports
    // success.
    if (format == "bmp" && !PictureReader::IsBmpComplete(data))
        return QByteArray();
    if (format == "gif" && !PictureReader::IsGifComplete(data))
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
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > PictureReader::kMaxPixels)
        return QImage();
    // Set once, before the first read, whichever thread comes first.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(int(PictureReader::kMaxDecodeBytes / (1024 * 1024)) + 64);
        return true;
    }();
    Q_UNUSED(limitSet);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

QImage PictureReader::Decode(const QByteArray& data)
{
    const QByteArray format = CheckedFormat(data);
    if (format.isEmpty())
        return QImage();
    if (IsDirect(format)) {
        ImageSink sink;
        return DecodeDirect(format, data, sink) ? sink.TakeImage() : QImage();
    }
    return DecodeWithQt(data, format);
}

bool PictureReader::Decode(const QByteArray& data, PictureSink& sink)
{
    const QByteArray format = CheckedFormat(data);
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
