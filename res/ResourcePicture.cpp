/*
 * Turns the bytes of a resource into a QImage: Bytes reads them, then FromBmp or FromPng decodes
 * them. FromBmp unpacks the headers and rows by hand, while FromPng leaves that work to libpng.
 * Both refuse sides above 4096 pixels and answer failure with a null image, so the empty array of
 * a failed read also ends as one.
 */
#include "res/ResourcePicture.h"

#include <QFile>

#include <png.h>

#include <cstring>

namespace {

// Joining single bytes gives the little-endian value on a host of either byte order and at
// unaligned offsets: 28 00 00 00 in hex gives 40.
quint32 U32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

}  // namespace

QByteArray ResourcePicture::Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage ResourcePicture::FromBmp(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 54 || p[0] != 'B' || p[1] != 'M' || U32(p + 14) < 40)
        return QImage();
    const quint32 offBits = U32(p + 10);
    const quint32 infoSize = U32(p + 14);
    const qint32 width = qint32(U32(p + 18));
    qint32 height = qint32(U32(p + 22));
    const int bpp = p[28] | p[29] << 8;
    const quint32 compression = U32(p + 30);
    quint32 colours = U32(p + 46);
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (compression != 0 || width <= 0 || height <= 0 || width > 4096 || height > 4096
        || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return QImage();
    if (bpp <= 8 && colours == 0)
        colours = 1u << bpp;
    const qsizetype table = 14 + qsizetype(infoSize);
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 * 4 =
    // 12 bytes.
    const qsizetype stride = (qsizetype(width) * bpp + 31) / 32 * 4;
    if (bpp <= 8 && (colours > (1u << bpp) || table + qsizetype(colours) * 4 > n))
        return QImage();
    if (qsizetype(offBits) + stride * height > n)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uchar* row = p + offBits + stride * (topDown ? y : height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bpp <= 8) {
                const int bit = x * bpp;
                // The leftmost pixel sits in the highest bits: with 4 bits a pixel, x = 1 gives
                // bit 4 and shift 0, the low half of the first byte.
                const quint32 index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                const uchar* c = index < colours ? p + table + index * 4 : nullptr;
                out[x] = c ? qRgb(c[2], c[1], c[0]) : qRgb(0, 0, 0);
            } else {
                const uchar* c = row + x * (bpp / 8);
                out[x] = qRgb(c[2], c[1], c[0]);
            }
        }
    }
    return image;
}

QImage ResourcePicture::FromPng(const QByteArray& data)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.constData(), size_t(data.size())))
        return QImage();
        // QImage::Format_ARGB32 is B, G, R, A in memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png.format = PNG_FORMAT_BGRA;
#else
    png.format = PNG_FORMAT_ARGB;
#endif
    if (png.width == 0 || png.height == 0 || png.width > 4096 || png.height > 4096) {
        png_image_free(&png);
        return QImage();
    }
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    // A reader already begun still holds libpng's memory, so the path where QImage could not
    // allocate must free it as well.
    if (image.isNull()
        || !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return QImage();
    }
    return image;
}
