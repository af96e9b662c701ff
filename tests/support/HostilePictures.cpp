#include "tests/support/HostilePictures.h"

#include "tests/support/GifCodePacker.h"
#include "tests/support/PictureBytes.h"

#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <climits>

namespace hostile {

using picturebytes::Be16;
using picturebytes::Be32;
using picturebytes::Le16;
using picturebytes::Le32;

namespace {

// Two-colour tables: the ink GIF's, white first, and the claiming GIFs'.
const QList<QRgb> kWhiteBlack = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
const QList<QRgb> kBlackWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

// Black and white ink: a frame and a bar.
QImage InkPicture(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.fillRect(w / 4, h / 4, qMax(1, w / 8), h / 2, Qt::black);
    return image;
}

// A 24-bit bitmap header (file header and 40-byte info header) with the
// given fields, followed by `pixelBytes` bytes of pixels.
QByteArray BmpHeader(qint32 width, qint32 height, quint16 bpp, quint32 offBits, int pixelBytes)
{
    QByteArray b = picturebytes::BmpHeaders({.fileSize = quint32(54 + pixelBytes),
                                             .offBits = offBits,
                                             .width = width,
                                             .height = height,
                                             .bpp = bpp,
                                             .pixelsPerMetre = 2835});
    b += QByteArray(pixelBytes, '\x55');
    return b;
}

// A GIF whose screen and only image claim width x height, with one short
// block of image data.
QByteArray GifClaimingSize(quint16 width, quint16 height)
{
    QByteArray b = picturebytes::GifHead(width, height, kBlackWhite, 2, width, height, 2);
    b += QByteArray("\x02\x44\x01\x00", 4);
    b += char(0x3B);
    return b;
}

// One entry of a TIFF's directory: one value of the type SHORT or LONG.
struct TiffEntry {
    quint16 tag, type;
    quint32 value;
};
constexpr quint16 kTiffShort = 3, kTiffLong = 4;
constexpr int kTiffEntries = 9;
// Where the data of a little-endian TIFF of 9 entries starts.
constexpr quint32 kTiffDataAt = 8 + 2 + kTiffEntries * 12 + 4;

// A little-endian TIFF: its header, one directory of the entries, and data.
QByteArray LittleTiff(const TiffEntry (&entries)[kTiffEntries], const QByteArray& data)
{
    QByteArray b("II*\0", 4);
    b += Le32(8);
    b += Le16(kTiffEntries);
    for (const TiffEntry& x : entries) {
        b += Le16(x.tag);
        b += Le16(x.type);
        b += Le32(1);
        b += Le32(x.value);
    }
    b += Le32(0);
    b += data;
    return b;
}

// A little-endian TIFF of 8-bit grey claiming width x height in one strip
// of 16 bytes.
QByteArray TiffClaimingSize(quint32 width, quint32 height)
{
    return LittleTiff({{256, kTiffLong, width},
                       {257, kTiffLong, height},
                       {258, kTiffShort, 8},
                       {259, kTiffShort, 1},
                       {262, kTiffShort, 1},
                       {273, kTiffLong, kTiffDataAt},
                       {277, kTiffShort, 1},
                       {278, kTiffLong, height},
                       {279, kTiffLong, 16}},
                      QByteArray(16, '\x80'));
}

// An extended WebP whose canvas claims width x height (at most 2^24 each).
QByteArray WebpClaimingSize(quint32 width, quint32 height)
{
    QByteArray chunk = "VP8X";
    chunk += Le32(10);
    chunk += Le32(0);
    chunk += Le32(width - 1).left(3);
    chunk += Le32(height - 1).left(3);
    QByteArray b = "RIFF";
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

// The ink picture as a GIF, and the offset of its first frame's LZW
// minimum code size (after the screen, the colour table of 4 entries and
// the image descriptor).
QByteArray InkGif()
{
    return picturebytes::Gif(InkPicture(16, 32), kWhiteBlack);
}
constexpr qsizetype kInkGifCodeSize = 13 + 12 + 10;

// The LZW bytes of the ink GIF's first frame, out of their sub-blocks.
QByteArray InkGifLzw(const QByteArray& gif)
{
    QByteArray lzw;
    qsizetype at = kInkGifCodeSize + 1;
    while (at < gif.size() && gif[at] != '\0') {
        const int n = uchar(gif[at]);
        lzw += gif.mid(at + 1, n);
        at += 1 + n;
    }
    return lzw;
}

// The ink GIF up to its code size byte, then `lzw` in sub-blocks, the
// terminator and the trailer.
QByteArray GifWithLzw(const QByteArray& gif, const QByteArray& lzw)
{
    return gif.left(kInkGifCodeSize + 1) + picturebytes::GifSubBlocks(lzw) + ';';
}

// How a run-length BMP is spoilt.
enum class RleFlaw { None, RunPastRow, PixelsPastRow, NoEndOfBitmap, MovePastPicture, RowPastPicture };

QByteArray RunLengthBmpWith(const QImage& picture, int bpp, RleFlaw flaw)
{
    QList<QRgb> palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!palette.contains(picture.pixel(x, y)))
                palette.append(picture.pixel(x, y));
    const bool four = bpp == 4;
    QByteArray rle;
    const int w = picture.width();
    // Bytes of a stretch of pixel indices in absolute mode, padded to 16 bits.
    const auto absolute = [&](const QList<int>& px) {
        rle += '\0';
        rle += char(px.size());
        QByteArray bytes;
        for (int i = 0; i < px.size(); ++i) {
            if (!four)
                bytes += char(px[i]);
            else if (i % 2 == 0)
                bytes += char(px[i] << 4);
            else
                bytes[bytes.size() - 1] = char(bytes.back() | px[i]);
        }
        if (bytes.size() % 2)
            bytes += '\0';
        rle += bytes;
    };
    if (flaw == RleFlaw::MovePastPicture)
        rle += QByteArray("\x00\x02\x00\xFF", 4);
    for (int y = picture.height() - 1; y >= 0; --y) {
        QList<int> row;
        for (int x = 0; x < w; ++x)
            row.append(int(palette.indexOf(picture.pixel(x, y))));
        int x = 0;
        QList<int> singles;
        while (x < w) {
            int run = 1;
            while (x + run < w && row[x + run] == row[x] && run < 255)
                ++run;
            if (run == 1) {
                singles.append(row[x]);
                ++x;
                if (x < w)
                    continue;
            }
            // Flush the single pixels: absolute mode for three or more.
            if (singles.size() >= 3) {
                absolute(singles);
            } else {
                for (int s : singles) {
                    rle += char(1);
                    rle += char(four ? (s << 4 | s) : s);
                }
            }
            singles.clear();
            if (run > 1) {
                const bool spoil = flaw == RleFlaw::RunPastRow && y == picture.height() / 2;
                rle += char(spoil ? run + 3 : run);
                rle += char(four ? (row[x] << 4 | row[x]) : row[x]);
                x += run;
            }
        }
        if (flaw == RleFlaw::PixelsPastRow && y == 0)
            absolute({0, 1, 0});
        rle += QByteArray("\x00\x00", 2);
    }
    if (flaw == RleFlaw::RowPastPicture)
        rle += QByteArray("\x04\x00", 2);
    if (flaw != RleFlaw::NoEndOfBitmap)
        rle += QByteArray("\x00\x01", 2);

    const int colours = 1 << bpp;
    const quint32 offBits = 54 + 4 * colours;
    QByteArray b = picturebytes::BmpHeaders({.fileSize = quint32(offBits + rle.size()),
                                             .offBits = offBits,
                                             .width = picture.width(),
                                             .height = picture.height(),
                                             .bpp = quint16(bpp),
                                             .compression = four ? 2u : 1u,  // RLE4 or RLE8
                                             .imageSize = quint32(rle.size()),
                                             .pixelsPerMetre = 2835,
                                             .colours = quint32(colours)});
    b += picturebytes::BmpColourTable(palette, colours);
    b += rle;
    return b;
}

// The ink picture's colours with a few more, so that runs and stretches of
// different pixels both occur.
QImage InkPictureWithColours()
{
    QImage image = InkPicture(16, 32);
    for (int x = 3; x < 12; ++x)
        image.setPixel(x, 27, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    image.setPixel(13, 5, qRgb(200, 0, 0));
    return image;
}

// A PNG of the signature, its header chunk, and then a chunk of the given
// type declaring `length` bytes, of which `have` follow.
QByteArray PngDeclaringChunk(const char* type, quint32 length, int have)
{
    QByteArray b("\x89PNG\r\n\x1A\n", 8);
    b += picturebytes::PngChunk("IHDR", Be32(16) + Be32(32) + QByteArray("\x08\x00\x00\x00\x00", 5));
    b += Be32(length);
    b += type;
    b += QByteArray(have, 'k');
    return b;
}

// The offset of a JPEG's first start-of-frame segment's marker, or -1.
qsizetype StartOfFrame(const QByteArray& jpeg)
{
    for (const char* sof : {"\xFF\xC0", "\xFF\xC1", "\xFF\xC2"}) {
        const qsizetype at = jpeg.indexOf(QByteArray(sof, 2));
        if (at >= 0)
            return at;
    }
    return -1;
}

}  // namespace

QByteArray IcnsClaiming2GB()
{
    // The file claims 2 GB in all, and its one element (a PNG icon) nearly
    // as much; 13 bytes of it are there.
    QByteArray b = "icns";
    b += Be32(0x7FFFFFFF);
    b += "ic07";
    b += Be32(0x7FFFFFF8);
    b += QByteArray("\x89PNG\r\n\x1A\n\0\0\0\0\0", 13);
    return b;
}

QByteArray JpegWithScans(int scans)
{
    const QByteArray jpeg = picturebytes::ProgressiveJpeg(InkPicture(64, 64));
    const QByteArray sos("\xFF\xDA", 2);
    const qsizetype last = jpeg.lastIndexOf(sos);
    const qsizetype eoi = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (last < 0 || eoi < last)
        return QByteArray();
    const int have = int(jpeg.count(sos));
    const QByteArray scan = jpeg.mid(last, eoi - last);
    QByteArray b = jpeg.left(eoi);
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
        {"ink.bmp", picturebytes::Encode(ink, "bmp")},
        {"ink.jpg", picturebytes::Encode(ink, "jpeg")},
        {"ink-progressive.jpg", picturebytes::ProgressiveJpeg(ink)},
        {"ink.png", picturebytes::Encode(ink, "png")},
        {"ink.gif", picturebytes::Gif(ink, kWhiteBlack)},
        {"ink.tif", picturebytes::Encode(ink, "tiff")},
        {"ink.webp", picturebytes::Encode(ink, "webp")},
        {"ink.pbm", picturebytes::Encode(ink.convertToFormat(QImage::Format_Mono), "pbm")},
        {"ink.pgm", picturebytes::Encode(ink.convertToFormat(QImage::Format_Grayscale8), "pgm")},
        {"ink.ppm", picturebytes::Encode(ink, "ppm")},
        {"ink-32x64.png", picturebytes::Encode(InkPicture(32, 64), "png")},
        {"ink-alpha.png", picturebytes::Encode(InkPicture(16, 32, QImage::Format_ARGB32), "png")},
        {"ink-rle8.bmp", RunLengthBmp(InkPictureWithColours(), 8)},
        {"ink-rle4.bmp", RunLengthBmp(InkPictureWithColours(), 4)},
        {"ink-bigtiff.tif", BigTiff(false)},
        {"ink-fax.tif", FaxTiff(FaxFlaw::None)},
    };
    // Plain (text) PNM as well as the binary ones Qt writes.
    QByteArray plain = "P1\n# ink\n16 32\n";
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
    const QByteArray png = picturebytes::Encode(InkPicture(16, 32), "png");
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

QByteArray Truncated(const QByteArray& data, quint32 seed, int keepTail)
{
    const qsizetype body = data.size() - keepTail;
    if (body <= 1)
        return data.left(0);
    QRandomGenerator rng(seed);
    return data.left(qsizetype(rng.bounded(quint32(body))));
}

QByteArray BitFlipped(const QByteArray& data, quint32 seed, int flips)
{
    QByteArray b = data;
    if (b.isEmpty())
        return b;
    QRandomGenerator rng(seed);
    for (int i = 0; i < flips; ++i) {
        const qsizetype at = qsizetype(rng.bounded(quint32(b.size())));
        b[at] = char(uchar(b[at]) ^ (1u << rng.bounded(8u)));
    }
    return b;
}

int TrailerBytes(const QString& name)
{
    if (name.endsWith(QLatin1String(".png")))
        return 12;
    return name.endsWith(QLatin1String(".gif")) ? 3 : 0;
}

QByteArray LzwGif(const QImage& indexed, int minCodeSize, bool deferredClear)
{
    const int w = indexed.width();
    const int h = indexed.height();
    // A global table of 256 entries.
    QByteArray b =
        picturebytes::GifHead(quint16(w), quint16(h), indexed.colorTable(), 256, quint16(w), quint16(h), minCodeSize);

    GifCodePacker packer;
    int width = minCodeSize + 1;
    const auto put = [&](int code) { packer.Put(code, width); };
    const int clear = 1 << minCodeSize;
    int next = clear + 2;
    QHash<quint32, int> dictionary;
    put(clear);
    int prefix = -1;
    for (int y = 0; y < h; ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int k = row[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const quint32 key = quint32(prefix) << 12 | quint32(k);
            const auto found = dictionary.constFind(key);
            if (found != dictionary.cend()) {
                prefix = *found;
                continue;
            }
            put(prefix);
            prefix = k;
            if (next < 4096) {
                dictionary.insert(key, next++);
                // The decoder adds its entries one code later: it widens
                // its codes when its table reaches a power of two, which
                // is when this one passes it.
                if (next > 1 << width && width < 12)
                    ++width;
            } else if (!deferredClear) {
                put(clear);
                dictionary.clear();
                next = clear + 2;
                width = minCodeSize + 1;
            }
        }
    }
    put(prefix);
    put(clear + 1);
    b += picturebytes::GifSubBlocks(packer.Finish());
    b += ';';
    return b;
}

QByteArray FaxTiff(FaxFlaw flaw)
{
    // The terminating codes for runs of 0 to 16 pixels.
    static const char* const kWhite[] = {"00110101", "000111", "0111",   "1000",   "1011",  "1100",
                                         "1110",     "1111",   "10011",  "10100",  "00111", "01000",
                                         "001000",   "000011", "110100", "110101", "101010"};
    static const char* const kBlack[] = {"0000110111", "010",      "11",       "10",        "011",       "0011",
                                         "0010",       "00011",    "000101",   "000100",    "0000100",   "0000101",
                                         "0000111",    "00000100", "00000111", "000011000", "0000010111"};
    const QImage ink = InkPicture(16, 32);
    QByteArray strip;
    for (int y = 0; y < 32; ++y) {
        // Runs alternate, white first (a row that starts black starts
        // with a white run of 0); each row starts on a byte.
        QByteArray bits;
        bool black = false;
        int x = 0;
        while (x < 16) {
            int run = 0;
            while (x + run < 16 && (ink.pixel(x + run, y) == qRgb(0, 0, 0)) == black)
                ++run;
            bits += black ? kBlack[run] : kWhite[run];
            x += run;
            black = !black;
        }
        if (y == 10) {
            if (flaw == FaxFlaw::RowCutShort)
                bits = "0000000000000000";
            else if (flaw == FaxFlaw::BadCodeWord)
                bits = "0000001111111";
            else if (flaw == FaxFlaw::RowTooLong)
                bits += QByteArray(kWhite[14]) + kBlack[5];
        }
        while (bits.size() % 8)
            bits += '0';
        for (qsizetype i = 0; i < bits.size(); i += 8)
            strip += char(bits.mid(i, 8).toInt(nullptr, 2));
    }
    return LittleTiff({{256, kTiffShort, 16},
                       {257, kTiffShort, 32},
                       {258, kTiffShort, 1},
                       {259, kTiffShort, 2},  // CCITT modified Huffman
                       {262, kTiffShort, 0},
                       {273, kTiffLong, kTiffDataAt},
                       {277, kTiffShort, 1},
                       {278, kTiffShort, 32},
                       {279, kTiffLong, quint32(strip.size())}},
                      strip);
}

QByteArray RunLengthBmp(const QImage& picture, int bpp)
{
    return RunLengthBmpWith(picture, bpp, RleFlaw::None);
}

QByteArray JpegWithSegments(const QByteArray& jpeg, int marker, int segments, int size)
{
    const QByteArray segment = picturebytes::JpegSegment(marker, QByteArray(size, 'm'));
    QByteArray b = jpeg.left(2);
    b.reserve(jpeg.size() + segment.size() * segments);
    for (int i = 0; i < segments; ++i)
        b += segment;
    b += jpeg.mid(2);
    return b;
}

QByteArray BigTiff(bool bigEndian)
{
    const auto u16 = [&](quint16 v) { return bigEndian ? Be16(v) : Le16(v); };
    const auto u64 = [&](quint64 v) {
        QByteArray b(8, '\0');
        if (bigEndian)
            qToBigEndian(v, b.data());
        else
            qToLittleEndian(v, b.data());
        return b;
    };
    // An entry's value field is 8 bytes; a short value sits at its start.
    const auto shortValue = [&](quint16 v) { return u16(v) + QByteArray(6, '\0'); };
    struct Entry {
        quint16 tag;
        bool isShort;
        quint64 value;
    };
    const int entries = 9;
    const quint64 dataAt = 16 + 8 + entries * 20 + 8;
    const Entry e[entries] = {
        {256, true, 16},      {257, true, 32}, {258, true, 8},  {259, true, 1},        {262, true, 1},
        {273, false, dataAt}, {277, true, 1},  {278, true, 32}, {279, false, 16 * 32},
    };
    QByteArray b = bigEndian ? QByteArray("MM\0+", 4) : QByteArray("II+\0", 4);
    b += u16(8);  // bytes per offset
    b += u16(0);
    b += u64(16);
    b += u64(entries);
    for (const Entry& x : e) {
        b += u16(x.tag);
        b += u16(x.isShort ? 3 : 16);  // SHORT or LONG8
        b += u64(1);
        b += x.isShort ? shortValue(quint16(x.value)) : u64(x.value);
    }
    b += u64(0);
    const QImage grey = InkPicture(16, 32).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < 32; ++y)
        b += QByteArray(reinterpret_cast<const char*>(grey.constScanLine(y)), 16);
    return b;
}

QList<NamedBytes> DamagedPictures()
{
    const QImage ink = InkPictureWithColours();
    const QByteArray gif = InkGif();
    const QByteArray lzw = InkGifLzw(gif);
    const auto codeSize = [&](int size) {
        QByteArray b = gif;
        b[kInkGifCodeSize] = char(size);
        return b;
    };
    // Clear, a pixel, then code 7 while the next free code is 6.
    const QByteArray pastTable("\xC4\x01", 2);
    QByteArray secondFrameOnly = gif.left(kInkGifCodeSize + 1) + QByteArray("\x00", 1);
    secondFrameOnly += gif.mid(13 + 12);
    return {
        {"rle8-run-past-row.bmp", RunLengthBmpWith(ink, 8, RleFlaw::RunPastRow)},
        {"rle8-pixels-past-row.bmp", RunLengthBmpWith(ink, 8, RleFlaw::PixelsPastRow)},
        {"rle8-no-end-of-bitmap.bmp", RunLengthBmpWith(ink, 8, RleFlaw::NoEndOfBitmap)},
        {"rle8-move-past-picture.bmp", RunLengthBmpWith(ink, 8, RleFlaw::MovePastPicture)},
        {"rle8-row-past-picture.bmp", RunLengthBmpWith(ink, 8, RleFlaw::RowPastPicture)},
        {"rle4-run-past-row.bmp", RunLengthBmpWith(ink, 4, RleFlaw::RunPastRow)},
        {"rle4-pixels-past-row.bmp", RunLengthBmpWith(ink, 4, RleFlaw::PixelsPastRow)},
        {"rle4-no-end-of-bitmap.bmp", RunLengthBmpWith(ink, 4, RleFlaw::NoEndOfBitmap)},
        {"gif-no-lzw-data.gif", GifWithLzw(gif, QByteArray())},
        {"gif-quarter-lzw-data.gif", GifWithLzw(gif, lzw.left(lzw.size() / 4))},
        {"gif-code-past-table.gif", GifWithLzw(gif, pastTable)},
        {"gif-code-size-0.gif", codeSize(0)},
        {"gif-code-size-12.gif", codeSize(12)},
        // Beyond the format's largest, 8 (for 256 colours).
        {"gif-code-size-9.gif", codeSize(9)},
        {"gif-code-size-11.gif", codeSize(11)},
        {"gif-empty-then-whole-frame.gif", secondFrameOnly},
        {"fax-row-cut-short.tif", FaxTiff(FaxFlaw::RowCutShort)},
        {"fax-bad-code-word.tif", FaxTiff(FaxFlaw::BadCodeWord)},
        {"fax-row-too-long.tif", FaxTiff(FaxFlaw::RowTooLong)},
        {"png-ztxt-2GB.png", PngDeclaringChunk("zTXt", 0x7FFFFFFF, 58)},
        {"png-text-huge.png", PngDeclaringChunk("tEXt", 0x7FFFFFF0, 16)},
        {"png-length-past-2G.png", PngDeclaringChunk("IDAT", 0xFFFFFFF0, 16)},
    };
}

QList<NamedBytes> QuirkyValidPictures()
{
    const QByteArray gif = InkGif();
    QByteArray strayZero = gif;
    strayZero.insert(gif.size() - 1, '\0');
    QByteArray secondFrameCut = gif.left(gif.size() - 1) + gif.mid(13 + 12, 20);
    // A progressive JPEG of a few scans, with a thumbnail (or trailing
    // data) whose own scans are past the limit.
    const QByteArray progressive = picturebytes::ProgressiveJpeg(InkPicture(16, 32));
    const QByteArray thumbnail = JpegWithScans(1001);
    QByteArray withThumbnail = progressive.left(2);
    withThumbnail += picturebytes::JpegSegment(0xE1, QByteArray("Exif\0\0", 6) + thumbnail);
    withThumbnail += progressive.mid(2);
    const QByteArray jpeg = picturebytes::Encode(InkPicture(16, 32), "jpeg");
    QByteArray sosInComment = jpeg.left(2);
    sosInComment += picturebytes::JpegSegment(0xFE, QByteArray("\xFF\xDA", 2).repeated(1001));
    sosInComment += jpeg.mid(2);
    return {
        {"bigtiff-be.tif", BigTiff(true)},
        {"gif-stray-zero-before-trailer.gif", strayZero},
        {"gif-no-trailer.gif", gif.left(gif.size() - 1)},
        {"gif-second-frame-cut-off.gif", secondFrameCut},
        {"jpeg-sos-pairs-in-comment.jpg", sosInComment},
        {"jpeg-thumbnail-of-1001-scans.jpg", withThumbnail},
        {"jpeg-trailing-1001-scans.jpg", progressive + thumbnail},
        // 999 comments and the writer's JFIF segment.
        {"jpeg-1000-metadata-segments.jpg", JpegWithSegments(jpeg, 0xFE, 999, 40)},
        {"jpeg-progressive-with-metadata.jpg",
         JpegWithSegments(JpegWithSegments(picturebytes::ProgressiveJpeg(InkPicture(16, 32)), 0xE1, 3, 200), 0xE2, 5,
                          600)},
    };
}

namespace {

// A GIF whose 16 x 32 screen holds a first frame of 65,535 x 65,535 pixels,
// all of the first colour, coded as tables of ever longer runs (each code
// one pixel longer than the one before, 4,094 codes to a table): 520
// tables, 2.9 MB, give the frame's 4.3 billion pixels.
QByteArray GifWithHugeFrame()
{
    QByteArray b = picturebytes::GifHead(16, 32, kBlackWhite, 2, 65535, 65535, 2);
    GifCodePacker packer;
    int width = 3;
    const auto put = [&](int code) { packer.Put(code, width); };
    for (int table = 0; table < 520; ++table) {
        width = 3;
        put(4);  // clear
        put(0);
        // Each code is the next free one: the string before it and its own
        // first pixel. The reader widens its codes one code after this
        // table reaches a power of two.
        for (int next = 6; next < 4096; ++next) {
            put(next);
            if (next + 1 >= 1 << width && width < 12)
                ++width;
        }
    }
    put(5);
    b += picturebytes::GifSubBlocks(packer.Finish());
    b += ';';
    return b;
}

}  // namespace

QList<NamedBytes> CostlyPictures()
{
    // The scans of a 64 x 64 picture under a frame header claiming 5,792 x
    // 5,792 (a picture just under the readers' 128 MB limit): the walk
    // refuses it from the markers alone, before any scan is decoded.
    QByteArray wide = JpegWithScans(990);
    const qsizetype sof = StartOfFrame(wide);
    if (sof >= 0)
        wide.replace(sof + 5, 4, Be16(5792) + Be16(5792));
    return {
        {"jpeg-990-scans-5792x5792.jpg", wide},
        {"jpeg-100000-app1-segments.jpg",
         JpegWithSegments(picturebytes::Encode(InkPicture(16, 32), "jpeg"), 0xE1, 100000, 96)},
        {"gif-65535x65535-frame-on-16x32.gif", GifWithHugeFrame()},
    };
}

}  // namespace hostile
