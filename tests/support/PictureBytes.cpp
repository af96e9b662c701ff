/*
 * Builds picture files in memory for tests, some byte by byte and some through Qt's image writers,
 * together with the pixels a reader should find in them. The endian helpers feed the header, chunk
 * and segment builders, and these feed the complete files, including ones with false size claims.
 * BlockPicture() paints patterns from Colours(), and AcceptedPictures() runs such patterns through
 * the encoders and pairs the bytes with the expected image. No changing state is kept between
 * calls, so the order of calls is free.
 */
#include "tests/support/PictureBytes.h"

#include "picture/PictureCodecs.h"

#include "tests/support/GifCodePacker.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace picturebytes {

namespace {

template <typename T> QByteArray Bytes(T v, bool bigEndian)
{
    QByteArray b(sizeof(T), '\0');
    if (bigEndian)
        qToBigEndian(v, b.data());
    else
        qToLittleEndian(v, b.data());
    return b;
}

QByteArray Encoded(const QImage& picture, const char* format, int quality, bool progressive)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    // A failed write may already have left some bytes in the buffer, so the caller gets an empty
    // array instead of a torn file.
    if (!writer.write(picture))
        return QByteArray();
    return data;
}

}  // namespace

QByteArray Le16(quint16 v)
{
    return Bytes(v, false);
}

QByteArray Le32(quint32 v)
{
    return Bytes(v, false);
}

QByteArray Be16(quint16 v)
{
    return Bytes(v, true);
}

QByteArray Be32(quint32 v)
{
    return Bytes(v, true);
}

quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast keeps a char above 0x7F from being sign-extended into the upper 24 bits of the
        // register.
        crc ^= quint8(c);
        // For each bit, 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray PngChunk(const char* type, const QByteArray& body)
{
    // The CRC covers type and body, but the length counts the body alone: an empty IEND has length
    // 0 and still a CRC over four bytes.
    const QByteArray typed = QByteArray(type, 4) + body;
    return Be32(quint32(body.size())) + typed + Be32(Crc32(typed));
}

QByteArray JpegSegment(int marker, const QByteArray& payload)
{
    QByteArray b;
    b += char(0xFF);
    b += char(marker);
    // The length counts its own two bytes, so a payload of 14 bytes is written as 16. The field
    // has 16 bits, which limits the payload to 65533 bytes.
    b += Be16(quint16(payload.size() + 2));
    b += payload;
    return b;
}

QByteArray BmpHeaders(const BmpFields& f)
{
    QByteArray b = "BM";
    b += Le32(f.fileSize);
    b += Le32(0);
    b += Le32(f.offBits);
    b += Le32(40);
    b += Le32(quint32(f.width));
    b += Le32(quint32(f.height));
    b += Le16(1);
    b += Le16(f.bpp);
    b += Le32(f.compression);
    b += Le32(f.imageSize);
    b += Le32(f.pixelsPerMetre);
    b += Le32(f.pixelsPerMetre);
    b += Le32(f.colours);
    b += Le32(0);
    return b;
}

QByteArray BmpColourTable(const QList<QRgb>& colours, int entries)
{
    QByteArray b;
    for (int i = 0; i < entries; ++i) {
        // Colours past `entries` are left out and missing ones become black, so the table is 4 *
        // entries bytes long whatever the list holds.
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        b += char(qBlue(c));
        b += char(qGreen(c));
        b += char(qRed(c));
        b += '\0';
    }
    return b;
}

QByteArray GifHead(quint16 screenW, quint16 screenH, const QList<QRgb>& colours, int entries, quint16 frameW,
                   quint16 frameH, int minCodeSize)
{
    // The format stores n for a table of 2^(n+1) entries: 2 give 0, 4 give 1 and 256 give 7. A
    // count between powers of two would not match the entries written below.
    int sizeBits = 0;
    while ((2 << sizeBits) < entries)
        ++sizeBits;
    QByteArray b = "GIF89a";
    b += Le16(screenW);
    b += Le16(screenH);
    // This flag byte is at offset 10 and the table starts at offset 13. GifOf() in
    // VerdictPictures.cpp edits the header at these positions, so the layout must stay as it is.
    b += char(0x80 | sizeBits);  // a global colour table
    b += '\0';
    b += '\0';
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        b += char(qRed(c));
        b += char(qGreen(c));
        b += char(qBlue(c));
    }
    b += ',';
    b += Le16(0);
    b += Le16(0);
    b += Le16(frameW);
    b += Le16(frameH);
    b += '\0';
    b += char(minCodeSize);
    return b;
}

QByteArray GifSubBlocks(const QByteArray& data)
{
    QByteArray b;
    // The size prefix is a single byte, hence 255: 600 bytes of data become blocks of 255, 255 and
    // 90. Empty data gives the terminator alone.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b += char(block.size());
        b += block;
    }
    b += '\0';
    return b;
}

QList<QRgb> Colours(int count)
{
    static const QRgb all[] = {
        qRgb(255, 255, 255), qRgb(0, 0, 0),       qRgb(255, 0, 0),     qRgb(0, 128, 255),
        qRgb(254, 254, 254), qRgb(255, 255, 254), qRgb(192, 192, 192), qRgb(20, 200, 60),
    };
    QList<QRgb> out;
    for (int i = 0; i < count && i < 8; ++i)
        out << all[i];
    return out;
}

QImage BlockPicture(int w, int h, const QList<QRgb>& palette)
{
    QImage image(w, h, QImage::Format_RGB32);
    // qMax keeps the block size above 0 on small pictures: 37 x 19 gives blocks 2 wide and, as 19
    // / 32 is 0, 1 high. An empty palette would make the modulo below divide by zero.
    const int bx = qMax(1, w / 16);
    const int by = qMax(1, h / 32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int bxIndex = x / bx;
            const int byIndex = y / by;
            // A pattern that differs between neighbours in both directions.
            const int i = (bxIndex * 3 + byIndex * 5 + (bxIndex * byIndex) / 7) % int(palette.size());
            image.setPixel(x, y, palette[i]);
        }
    }
    return image;
}

QImage ExpectedGlyph(const QImage& picture)
{
    // The multiplication comes before the division so that the source position is rounded down
    // only once: with a width of 37, gx = 15 reads column 555 / 16 = 34.
    QImage glyph(16, 32, QImage::Format_RGB32);
    for (int gy = 0; gy < 32; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            glyph.setPixel(gx, gy, picture.pixel(gx * picture.width() / 16, gy * picture.height() / 32));
    return glyph;
}

QImage ColourGlyph()
{
    // At 4 x 8 each block is one pixel, and scaled() with its default fast transformation repeats
    // pixels, so no blended colours appear at the block edges.
    return BlockPicture(4, 8, Colours(8)).scaled(16, 32);
}

QByteArray FormatOfFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() ? reader.format() : QByteArray();
}

QByteArray Bmp(const QImage& picture, int bpp)
{
    const int w = picture.width();
    const int h = picture.height();
    QList<QRgb> table;
    if (bpp <= 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The table keeps colours in order of first appearance. Alpha is forced here and
                // in the indexOf() call below, so both see the same value.
                const QRgb p = picture.pixel(x, y) | 0xFF000000u;
                if (!table.contains(p))
                    table << p;
            }
        Q_ASSERT(table.size() <= (1 << bpp));
    }
    // Rows are padded to a multiple of four bytes: 37 pixels at 4 bpp are 148 bits, and 179 / 32 *
    // 4 gives 20 bytes.
    const int stride = (w * bpp + 31) / 32 * 4;
    const int tableBytes = int(table.size()) * 4;
    // At 24 and 32 bpp the table is empty and the pixels start at byte 54; a table of eight
    // colours moves them to 86.
    const quint32 offBits = 14 + 40 + tableBytes;
    QByteArray out = BmpHeaders({.fileSize = offBits + quint32(stride * h),
                                 .offBits = offBits,
                                 .width = w,
                                 .height = h,  // bottom row first
                                 .bpp = quint16(bpp),
                                 .imageSize = quint32(stride * h),
                                 .colours = quint32(table.size())});
    out += BmpColourTable(table, int(table.size()));
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (bpp <= 8) {
                const int index = int(table.indexOf(p | 0xFF000000u));
                const int bit = x * bpp;
                // The leftmost pixel takes the high bits: at 4 bpp, x = 0 is shifted by 4 and x =
                // 1 by 0, and both are or-ed into the same byte.
                const int shift = 8 - bpp - bit % 8;
                row[bit / 8] = char(quint8(row[bit / 8]) | (index << shift));
            } else {
                const int n = bpp / 8;
                row[x * n] = char(qBlue(p));
                row[x * n + 1] = char(qGreen(p));
                row[x * n + 2] = char(qRed(p));
            }
        }
        out.append(row);
    }
    return out;
}

QByteArray Gif(const QImage& picture, const QList<QRgb>& palette)
{
    Q_ASSERT(palette.size() >= 2 && palette.size() <= 4);
    const int w = picture.width();
    const int h = picture.height();
    // A global colour table of 4 entries; LZW with a minimum code size of
    // 2: codes of 3 bits, clear = 4, end = 5.
    QByteArray out = GifHead(quint16(w), quint16(h), palette, 4, quint16(w), quint16(h), 2);
    // A clear code before every pair of pixels keeps the table from growing
    // past 3-bit codes.
    GifCodePacker packer;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // n runs on across row ends, so pairs need not line up with rows: a 5 x 3 picture of
            // 15 pixels gets 8 clear codes, the first one opening the stream.
            if (n % 2 == 0)
                packer.Put(4, 3);
            packer.Put(int(palette.indexOf(picture.pixel(x, y) | 0xFF000000u)), 3);
            ++n;
        }
    packer.Put(5, 3);
    out += GifSubBlocks(packer.Finish());
    out += ';';
    return out;
}

QByteArray Encode(const QImage& picture, const char* format, int quality)
{
    return Encoded(picture, format, quality, false);
}

QByteArray ProgressiveJpeg(const QImage& picture)
{
    return Encoded(picture, "jpeg", -1, true);
}

// Signature, chunk lengths and CRCs are correct and the data is a complete zlib stream of no
// bytes, so a reader can get as far as the claimed size before it misses the pixels.
QByteArray PngClaimingSize(quint32 width, quint32 height)
{
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr = Be32(width) + Be32(height);
    ihdr.append(char(8));  // bit depth
    ihdr.append(char(2));  // RGB
    ihdr.append(char(0));
    ihdr.append(char(0));
    ihdr.append(char(0));
    out += PngChunk("IHDR", ihdr);
    // An empty stored zlib stream.
    out += PngChunk("IDAT", QByteArray("\x78\x01\x01\x00\x00\xFF\xFF\x00\x00\x00\x01", 11));
    out += PngChunk("IEND", QByteArray());
    return out;
}

QByteArray BmpClaimingSize(qint32 width, qint32 height)
{
    QByteArray out = BmpHeaders({.fileSize = 54 + 16, .offBits = 54, .width = width, .height = height, .bpp = 24});
    out.append(QByteArray(16, '\xFF'));
    return out;
}

QByteArray JpegWithExtraScanMarkers(const QByteArray& jpeg, int markers)
{
    QByteArray body;
    for (int i = 0; i < markers; ++i)
        body.append("\xFF\xDA", 2);
    QByteArray out = jpeg.left(2);  // start of image
    // Comment segments of at most 65533 bytes each.
    for (qsizetype i = 0; i < body.size(); i += 65532) {
        // The step is even, so no FF DA pair is split between two segments: 40000 markers make
        // 80000 bytes, written as 65532 and 14468.
        out.append(JpegSegment(0xFE, body.mid(i, 65532)));
    }
    // The rest of the input follows unchanged, so with 0 markers the output equals the input.
    out.append(jpeg.mid(2));
    return out;
}

QList<AcceptedPicture> AcceptedPictures()
{
    const QImage two = BlockPicture(16, 32, Colours(2));
    const QImage four = BlockPicture(16, 32, Colours(4));
    const QImage eight = BlockPicture(16, 32, Colours(8));
    const QImage wide = BlockPicture(37, 19, Colours(8));  // odd size: row padding
    const QImage small = BlockPicture(5, 3, Colours(3));
    // The grey entries expect this image turned back to RGB32, since the eight colours do not
    // survive the conversion to grey.
    const QImage grey = eight.convertToFormat(QImage::Format_Grayscale8);
    auto lossy = [](const char* name, const QByteArray& bytes, const char* suffix) {
        return AcceptedPicture{name, bytes, QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32), false,
                               QString::fromLatin1(suffix)};
    };
    return {
        {"bmp 1 bpp", Bmp(two, 1), two, true, "bmp"},
        {"bmp 4 bpp", Bmp(eight, 4), eight, true, "bmp"},
        {"bmp 4 bpp odd size", Bmp(wide, 4), wide, true, "bmp"},
        {"bmp 8 bpp", Bmp(eight, 8), eight, true, "bmp"},
        {"bmp 24 bpp", Bmp(eight, 24), eight, true, "bmp"},
        {"bmp 24 bpp odd size", Bmp(wide, 24), wide, true, "bmp"},
        {"bmp 32 bpp", Bmp(eight, 32), eight, true, "bmp"},
        {"png rgb", Encode(eight, "png"), eight, true, "png"},
        {"png rgb odd size", Encode(wide, "png"), wide, true, "png"},
        {"png grey", Encode(grey, "png"), grey.convertToFormat(QImage::Format_RGB32), true, "png"},
        {"png palette", Encode(eight.convertToFormat(QImage::Format_Indexed8, Colours(8)), "png"), eight, true, "png"},
        {"gif", Gif(four, Colours(4)), four, true, "gif"},
        {"gif odd size", Gif(small, Colours(3)), small, true, "gif"},
        {"tiff", Encode(eight, "tiff"), eight, true, "tif"},
        {"pbm", Encode(two.convertToFormat(QImage::Format_Mono), "pbm"), two, true, "pbm"},
        {"ppm", Encode(eight, "ppm"), eight, true, "ppm"},
        {"ppm odd size", Encode(wide, "ppm"), wide, true, "ppm"},
        {"pgm", Encode(grey, "pgm"), grey.convertToFormat(QImage::Format_RGB32), true, "pgm"},
        lossy("jpeg", Encode(ColourGlyph(), "jpeg", 90), "jpg"),
        lossy("webp", Encode(eight, "webp", 80), "webp"),
    };
}

QString LoadDialogFilter()
{
    // arg() applies to the middle literal alone and replaces both %1, so the patterns appear in
    // the label and again as the filter itself.
    return QStringLiteral("Pictures (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png|")
           + QStringLiteral("All Pictures (%1)|%1|").arg(PictureCodecs::ReadPatterns())
           + QStringLiteral("All Files (*.*)|*.*||");
}

KeptColours CountKeptColours(const QImage& glyph, const QImage& copy)
{
    KeptColours kept;
    for (int y = 0; y < glyph.height() && y < copy.height(); ++y)
        for (int x = 0; x < glyph.width() && x < copy.width(); ++x) {
            const QRgb a = glyph.pixel(x, y);
            const QRgb b = copy.pixel(x, y);
            // Each comparison adds 0 or 1. Red must lead both other channels by more than 60,
            // while blue is measured against red alone, because the source blue has a green part
            // of 128.
            kept.red += a == qRgb(255, 0, 0) && qRed(b) > 150 && qRed(b) > qGreen(b) + 60 && qRed(b) > qBlue(b) + 60;
            kept.blue += a == qRgb(0, 128, 255) && qBlue(b) > 150 && qBlue(b) > qRed(b) + 60;
        }
    return kept;
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // The chain stops at the first failure; a short write counts as one, and flush() brings out
    // errors that buffering held back.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace picturebytes
