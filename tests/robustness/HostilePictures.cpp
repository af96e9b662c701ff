/*
 * Makes input for testing picture readers, all as bytes in memory. ValidPictures encodes a small
 * drawing in each accepted type, and HostileHeaders lists files whose headers claim sizes, depths
 * or types that their few bytes don't bear out. Those headers are written field by field, since an
 * encoder would not produce them. Truncated and BitFlipped damage any given bytes from a seed, so
 * the same seed repeats the same damage.
 */
#include "tests/robustness/HostilePictures.h"

#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <climits>

namespace hostile {

namespace {

// The byte order is the same whatever the host's.
QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Black and white ink: a frame and a bar.
QImage InkPicture(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the given size, so w - 1 and h - 1 keep the
    // right and bottom edges inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    // At 16 x 32 the bar starts at (4, 8) and is 2 wide and 16 high; qMax keeps it visible when w
    // is under 8.
    p.fillRect(w / 4, h / 4, qMax(1, w / 8), h / 2, Qt::black);
    return image;
}

QByteArray Write(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Asks the JPEG writer for several scans, which JpegWithScans starts from.
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// A 24-bit bitmap header (file header and 40-byte info header) with the
// given fields, followed by `pixelBytes` bytes of pixels.
QByteArray BmpHeader(qint32 width, qint32 height, quint16 bpp, quint32 offBits, int pixelBytes)
{
    QByteArray b = "BM";
    // The file size is the true one, 14 + 40 header bytes plus the pixels present, so only the
    // fields passed in can disagree with the contents.
    b += Le32(quint32(54 + pixelBytes));
    b += Le32(0);
    // Kept apart from the real offset, 54, so that a caller can point the pixels past the end of
    // the file.
    b += Le32(offBits);
    b += Le32(40);
    b += Le32(quint32(width));
    // A negative height, which means top-down rows, is stored as two's complement: -50000 becomes
    // 0xFFFF3CB0.
    b += Le32(quint32(height));
    b += Le16(1);
    b += Le16(bpp);
    b += Le32(0);  // no compression
    b += Le32(0);
    b += Le32(2835);
    b += Le32(2835);
    b += Le32(0);
    b += Le32(0);
    b += QByteArray(pixelBytes, '\x55');
    return b;
}

// A GIF whose screen and only image claim width x height, with one short
// block of image data.
QByteArray GifClaimingSize(quint16 width, quint16 height)
{
    QByteArray b = "GIF89a";
    b += Le16(width);
    b += Le16(height);
    b += char(0x80);  // global colour table of 2 entries
    b += char(0);
    b += char(0);
    b += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    b += char(0x2C);
    b += Le16(0);
    b += Le16(0);
    b += Le16(width);
    b += Le16(height);
    b += char(0);
    b += char(2);  // LZW minimum code size
    // One block of 2 data bytes, then the empty block that ends the image data.
    b += QByteArray("\x02\x44\x01\x00", 4);
    b += char(0x3B);
    return b;
}

// A little-endian TIFF of 8-bit grey claiming width x height in one strip
// of 16 bytes.
QByteArray TiffClaimingSize(quint32 width, quint32 height)
{
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    const quint16 kShort = 3, kLong = 4;
    const int entries = 9;
    // The header, entry count, nine 12-byte entries and next-directory offset come to 122 bytes,
    // so the strip starts right after them. Adding an entry means raising entries too, or this
    // offset is wrong.
    const quint32 dataAt = 8 + 2 + entries * 12 + 4;
    // TIFF wants the tags in ascending order. The claimed height is also the rows per strip, which
    // keeps it all in one strip.
    const Entry e[entries] = {
        {256, kLong, 1, width},   {257, kLong, 1, height}, {258, kShort, 1, 8},
        {259, kShort, 1, 1},      {262, kShort, 1, 1},     {273, kLong, 1, dataAt},
        {277, kShort, 1, 1},      {278, kLong, 1, height}, {279, kLong, 1, 16},
    };
    QByteArray b("II*\0", 4);
    b += Le32(8);
    b += Le16(entries);
    for (const Entry& x : e) {
        b += Le16(x.tag);
        b += Le16(x.type);
        b += Le32(x.count);
        // A 16-bit value written as 32 bits still lands in the first two bytes, where a
        // little-endian reader looks for it.
        b += Le32(x.value);
    }
    // No further directory follows.
    b += Le32(0);
    b += QByteArray(16, '\x80');
    return b;
}

// An extended WebP whose canvas claims width x height (at most 2^24 each).
QByteArray WebpClaimingSize(quint32 width, quint32 height)
{
    QByteArray chunk = "VP8X";
    chunk += Le32(10);
    chunk += Le32(0);
    // The canvas is stored less one in 24 bits, so 16777216 becomes FF FF FF, the most that fits.
    // A width of 0 would wrap to the same bytes.
    chunk += Le32(width - 1).left(3);
    chunk += Le32(height - 1).left(3);
    QByteArray b = "RIFF";
    // The RIFF size counts "WEBP" and the 18-byte chunk, 22 in all. No image data follows the
    // canvas header.
    b += Le32(quint32(4 + chunk.size()));
    b += "WEBP";
    b += chunk;
    return b;
}

// A PNG of the picture with its header's width and height replaced (its
// CRC then no longer matches, which a reader may or may not check first).
QByteArray PngWithHeaderSize(quint32 width, quint32 height)
{
    return picturebytes::PngClaimingSize(width, height);
}

} // namespace

QByteArray IcnsClaiming2GB()
{
    // The file claims 2 GB in all, and its one element (a PNG icon) nearly
    // as much; 13 bytes of it are there.
    QByteArray b = "icns";
    // The largest signed 32-bit value; ICNS lengths are big-endian.
    b += Be32(0x7FFFFFFF);
    b += "ic07";
    b += Be32(0x7FFFFFF8);
    // The explicit length is needed because the bytes hold zeros, at which a plain C string would
    // end.
    b += QByteArray("\x89PNG\r\n\x1A\n\0\0\0\0\0", 13);
    return b;
}

// Repeats the picture's last scan in front of the end marker until there are as many scans as
// asked for. If the encoder already wrote 10, asking for 5000 adds 4990 copies; asking for 10 or
// fewer returns the picture unchanged.
QByteArray JpegWithScans(int scans)
{
    const QByteArray jpeg = Write(InkPicture(64, 64), "jpeg", true);
    const QByteArray sos("\xFF\xDA", 2);
    // Within coded data an FF byte is followed by a stuffed 0 or a restart marker, so the last
    // match is a real scan header.
    const qsizetype last = jpeg.lastIndexOf(sos);
    const qsizetype eoi = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    // Also covers an encoder that wrote nothing.
    if (last < 0 || eoi < last)
        return QByteArray();
    const int have = int(jpeg.count(sos));
    const QByteArray scan = jpeg.mid(last, eoi - last);
    QByteArray b = jpeg.left(eoi);
    // The 2 is for the end marker added last; qMax keeps the growth from going negative.
    b.reserve(b.size() + scan.size() * qMax(0, scans - have) + 2);
    for (int i = have; i < scans; ++i)
        b += scan;
    b += jpeg.mid(eoi);
    return b;
}

QList<NamedBytes> ValidPictures()
{
    const QImage ink = InkPicture(16, 32);
    QList<NamedBytes> list = {
        {"ink.bmp", Write(ink, "bmp")},
        {"ink.jpg", Write(ink, "jpeg")},
        {"ink-progressive.jpg", Write(ink, "jpeg", true)},
        {"ink.png", Write(ink, "png")},
        {"ink.gif", picturebytes::Gif(ink, {qRgb(255, 255, 255), qRgb(0, 0, 0)})},
        {"ink.tif", Write(ink, "tiff")},
        {"ink.webp", Write(ink, "webp")},
        {"ink.pbm", Write(ink.convertToFormat(QImage::Format_Mono), "pbm")},
        {"ink.pgm", Write(ink.convertToFormat(QImage::Format_Grayscale8), "pgm")},
        {"ink.ppm", Write(ink, "ppm")},
        {"ink-32x64.png", Write(InkPicture(32, 64), "png")},
        {"ink-alpha.png", Write(InkPicture(16, 32, QImage::Format_ARGB32), "png")},
    };
    // Plain (text) PNM as well as the binary ones Qt writes.
    QByteArray plain = "P1\n# ink\n16 32\n";
    // In PBM 1 is black. Sixteen pixels of two characters make lines of 32, well within the 70 the
    // format recommends.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            plain += (ink.pixel(x, y) == qRgb(0, 0, 0)) ? "1 " : "0 ";
        plain += '\n';
    }
    list.append({"ink-plain.pbm", plain});
    return list;
}

QList<NamedBytes> HostileHeaders()
{
    // A real PNG that lends its body to mng.png and its 8-byte signature to magic-only.png. Among
    // the entries below, negative-width.bmp carries the full 1536 bytes of a 16 x 32 picture, so
    // only the sign is wrong, and the 4294967296 of overflow.pgm is 2^32, which becomes 0 if cut
    // to 32 bits.
    const QByteArray png = Write(InkPicture(16, 32), "png");
    return {
        // Decompression bombs: a few bytes claiming a huge picture.
        {"bomb-50000x50000.png", PngWithHeaderSize(50000, 50000)},
        {"bomb-60000x60000.gif", GifClaimingSize(60000, 60000)},
        {"bomb-65535x65535.gif", GifClaimingSize(65535, 65535)},
        {"bomb-50000x50000.bmp", BmpHeader(50000, 50000, 24, 54, 16)},
        {"bomb-50000x-50000.bmp", BmpHeader(50000, -50000, 24, 54, 16)},
        {"bomb-60000x60000.tif", TiffClaimingSize(60000, 60000)},
        {"bomb-16383x16383.webp", WebpClaimingSize(16383, 16383)},
        {"bomb-16777216x16777216.webp", WebpClaimingSize(16777216, 16777216)},
        {"bomb-60000x60000.ppm", QByteArray("P6\n60000 60000\n255\n") + QByteArray(64, '\x7F')},
        {"bomb-60000x60000.pbm", QByteArray("P4\n60000 60000\n") + QByteArray(64, '\x7F')},
        // Absurd and negative sizes.
        {"zero-0x0.png", PngWithHeaderSize(0, 0)},
        {"huge-2147483647x1.png", PngWithHeaderSize(0x7FFFFFFF, 1)},
        {"negative-4294967295x1.png", PngWithHeaderSize(0xFFFFFFFF, 1)},
        {"negative-width.bmp", BmpHeader(-16, 32, 24, 54, 16 * 32 * 3)},
        {"int-min-height.bmp", BmpHeader(16, INT_MIN, 24, 54, 64)},
        {"int-min-width.bmp", BmpHeader(INT_MIN, 1, 24, 54, 64)},
        {"zero-width.bmp", BmpHeader(0, 32, 24, 54, 64)},
        {"pixels-past-end.bmp", BmpHeader(16, 32, 24, 0x7FFFFFF0, 16 * 32 * 3)},
        {"depth-64.bmp", BmpHeader(16, 32, 64, 54, 16 * 32 * 8)},
        {"depth-0.bmp", BmpHeader(16, 32, 0, 54, 64)},
        {"zero-0x0.gif", GifClaimingSize(0, 0)},
        {"zero-0x0.tif", TiffClaimingSize(0, 0)},
        {"huge-4294967295.tif", TiffClaimingSize(0xFFFFFFFF, 0xFFFFFFFF)},
        {"negative.ppm", QByteArray("P6\n-16 32\n255\n") + QByteArray(64, '\x7F')},
        {"overflow.pgm", QByteArray("P5\n4294967296 4294967296\n255\n") + QByteArray(64, '\x7F')},
        {"maxval-0.pgm", QByteArray("P5\n16 32\n0\n") + QByteArray(512, '\x7F')},
        // Refused types, named as an accepted one.
        {"icns-2GB.png", IcnsClaiming2GB()},
        {"icon.png", QByteArray("\0\0\1\0\1\0\x10\x20\0\0\1\0\x20\0\x68\0\0\0\x16\0\0\0", 22) + QByteArray(64, '\0')},
        {"xpm.png", QByteArray("/* XPM */\nstatic char *x[] = {\"99999 99999 1 1\", \"a c #000000\"};\n")},
        {"svg.png", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>")},
        {"tga.png", QByteArray("\0\0\2\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x18\0", 18) + QByteArray(64, '\0')},
        {"mng.png", QByteArray("\x8AMNG\r\n\x1A\n", 8) + png.mid(8)},
        {"text.png", QByteArray("This is not a picture.\n")},
        // A progressive JPEG of thousands of scans.
        {"scans-5000.jpg", JpegWithScans(5000)},
        // Empty and tiny files.
        {"empty.png", QByteArray()},
        {"one-byte.bmp", QByteArray("B")},
        {"magic-only.bmp", QByteArray("BM")},
        {"magic-only.png", png.left(8)},
        {"magic-only.jpg", QByteArray("\xFF\xD8\xFF", 3)},
        {"magic-only.gif", QByteArray("GIF89a")},
        {"magic-only.tif", QByteArray("II*\0", 4)},
        {"magic-only.webp", QByteArray("RIFF\0\0\0\0WEBP", 12)},
        {"magic-only.ppm", QByteArray("P6\n")},
    };
}

// Keeps a random number of leading bytes, from 0 to body - 1, so the cut falls inside the body and
// the last keepTail bytes are never in the result. With 100 bytes and a keepTail of 12, between 0
// and 87 remain.
QByteArray Truncated(const QByteArray& data, quint32 seed, int keepTail)
{
    const qsizetype body = data.size() - keepTail;
    // Also catches a keepTail as long as the data or longer, whose negative body would turn into a
    // huge unsigned bound.
    if (body <= 1)
        return data.left(0);
    QRandomGenerator rng(seed);
    return data.left(qsizetype(rng.bounded(quint32(body))));
}

QByteArray BitFlipped(const QByteArray& data, quint32 seed, int flips)
{
    QByteArray b = data;
    // There is no position to draw from in empty data.
    if (b.isEmpty())
        return b;
    QRandomGenerator rng(seed);
    // The same bit can be drawn twice, which restores it, so flips is the most bits that differ,
    // not the exact number.
    for (int i = 0; i < flips; ++i) {
        const qsizetype at = qsizetype(rng.bounded(quint32(b.size())));
        b[at] = char(uchar(b[at]) ^ (1u << rng.bounded(8u)));
    }
    return b;
}

// A PNG ends in an IEND chunk of 12 bytes: length, type and CRC at 4 each, with no data. The match
// is case-sensitive, so ".PNG" gives 0.
int TrailerBytes(const QString& name)
{
    return name.endsWith(QLatin1String(".png")) ? 12 : 0;
}

} // namespace hostile
