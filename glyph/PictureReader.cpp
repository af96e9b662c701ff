#include "PictureReader.h"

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
    // Read at most one byte past the limit: a file that grows while it is
    // read is caught as too large instead of read without end.
    data = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || data.size() > kMaxFileBytes) {
        data.clear();
        return false;
    }
    return true;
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

QImage PictureReader::Decode(const QByteArray& data)
{
    const QByteArray format = SniffFormat(data);
    if (format.isEmpty())
        return QImage();
    if (format == "jpeg" && CountJpegScans(data) > kMaxJpegScans)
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
    if (!reader.read(&image))
        return QImage();
    return image;
}
