/*
 * Builds small picture files byte by byte for testing which ones a reader takes and which it turns
 * down, and with what message. Ink() draws one black and white 16 x 32 picture, and the helpers
 * write it as bitmaps, GIFs, portable maps and TIFFs of many depths and layouts. ValidInk()
 * collects encodings of that drawing, EmptyFrameGifs() gives GIFs whose frame has no area, and
 * Refused() pairs bytes with the text of the expected refusal.
 */
#include "tests/support/VerdictPictures.h"

#include "tests/support/PictureBytes.h"

#include <QPainter>

#include <cstring>

namespace verdicts {

using picturebytes::Le16;
using picturebytes::Le32;

QImage Ink()
{
    // Pure black and white are exact at every sample depth, so one drawing can serve all the
    // encodings below.
    QImage image(16, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // A one-pixel pen makes drawRect() cover one more column and row than its size, so 15 x 31
    // outlines the full 16 x 32. The bar fills columns 4 and 5, off centre, so a row read
    // backwards looks different.
    p.drawRect(0, 0, 15, 31);
    p.fillRect(4, 8, 2, 16, Qt::black);
    return image;
}

namespace {

bool White(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// A bit stream, most significant bit first, each row ended on a whole byte.
class BitWriter {
public:
    void Put(quint64 value, int bits)
    {
        // Put(5, 3) appends 1, 0, 1. A value may cross a byte edge: a 12-bit sample fills one byte
        // and leaves four bits waiting in m_byte.
        for (int k = bits - 1; k >= 0; --k) {
            m_byte = uchar(m_byte << 1 | ((value >> k) & 1));
            if (++m_count == 8)
                Flush();
        }
    }
    void EndRow()
    {
        // Padding goes on the right, so waiting bits 10110 become 10110000; a row that ends on a
        // byte edge adds nothing.
        if (m_count) {
            m_byte = uchar(m_byte << (8 - m_count));
            Flush();
        }
    }
    QByteArray bytes;

private:
    void Flush()
    {
        bytes += char(m_byte);
        m_byte = 0;
        m_count = 0;
    }
    // The waiting bits are the low m_count bits, and m_count stays below 8 between calls.
    uchar m_byte = 0;
    int m_count = 0;
};

// One sample of a TIFF, little-endian: white is the largest value.
void PutSample(QByteArray& out, BitWriter& bits, bool white, int bitCount, int format)
{
    // Format 3 is IEEE floating point, where white is 1.0 and not the largest number; 0x3C00 is
    // 1.0 as a 16-bit half.
    if (format == 3) {
        if (bitCount == 16) {
            out += Le16(white ? 0x3C00 : 0);
        } else if (bitCount == 32) {
            const float v = white ? 1.0f : 0.0f;
            out += QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else {
            const double v = white ? 1.0 : 0.0;
            out += QByteArray(reinterpret_cast<const char*>(&v), 8);
        }
        return;
    }
    // Signed samples (format 2) lose a bit to the sign, so white is 127 at 8 bits where unsigned
    // white is 255. The 64-bit case stands apart because shifting a 64-bit value by 64 is
    // undefined.
    const quint64 max = format == 2 ? (quint64(1) << (bitCount - 1)) - 1
                                    : (bitCount == 64 ? ~quint64(0) : (quint64(1) << bitCount) - 1);
    const quint64 v = white ? max : 0;
    // Whole-byte samples go to `out`, low byte first, and others to the bit stream. With one bit
    // count per row just one of the two is filled, so InkTiff() can join them without disturbing
    // the sample order.
    if (bitCount % 8 == 0) {
        for (int i = 0; i < bitCount / 8; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    } else {
        bits.Put(v, bitCount);
    }
}

struct Field {
    quint16 tag;
    quint16 type;  // 3 SHORT, 4 LONG
    QList<quint32> values;
};

// A little-endian TIFF of the fields (in tag order) and the data blocks
// (strips or tiles) that offsetsTag and countsTag point at.
QByteArray Tiff(QList<Field> fields, const QList<QByteArray>& blocks, quint16 offsetsTag, quint16 countsTag)
{
    QList<quint32> counts;
    for (const QByteArray& b : blocks)
        counts << quint32(b.size());
    // The zeros hold the place of the offsets, which cannot be known until the number of fields
    // and the size of their values are fixed.
    fields.append({offsetsTag, 4, QList<quint32>(blocks.size(), 0)});
    fields.append({countsTag, 4, counts});
    // TIFF requires ascending tags, and the two fields just appended may be out of place.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    const quint32 ifdSize = 2 + quint32(fields.size()) * 12 + 4;
    // Values longer than four bytes follow the directory; then the blocks.
    quint32 extraAt = 8 + ifdSize;
    quint32 extraSize = 0;
    for (const Field& f : fields) {
        // Three SHORTs take 6 bytes and move out of the directory, while two SHORTs or one LONG
        // stay inside their field.
        const quint32 bytes = quint32(f.values.size()) * (f.type == 3 ? 2 : 4);
        if (bytes > 4)
            extraSize += bytes;
    }
    // A grey strip file from InkTiff() has 11 fields, so its directory takes 138 bytes and the
    // block starts at 146. With three samples, tags 258 and 339 each need 6 bytes outside, and the
    // first block starts at 158 if there is just one.
    quint32 blockAt = extraAt + extraSize;
    for (Field& f : fields) {
        if (f.tag == offsetsTag) {
            for (int i = 0; i < blocks.size(); ++i) {
                f.values[i] = blockAt;
                blockAt += quint32(blocks[i].size());
            }
        }
    }
    // The length is given because the fourth byte is 0 and would otherwise end the string.
    QByteArray head("II*\0", 4);
    head += Le32(8);
    head += Le16(quint16(fields.size()));
    QByteArray extra;
    for (const Field& f : fields) {
        QByteArray v;
        for (quint32 x : f.values)
            v += f.type == 3 ? Le16(quint16(x)) : Le32(x);
        head += Le16(f.tag);
        head += Le16(f.type);
        head += Le32(quint32(f.values.size()));
        if (v.size() > 4) {
            // This pass must use the same four-byte limit as the sizing loop above; if the two
            // disagreed, the block offsets would be wrong.
            head += Le32(extraAt + quint32(extra.size()));
            extra += v;
        } else {
            head += v + QByteArray(4 - v.size(), '\0');
        }
    }
    head += Le32(0);
    QByteArray out = head + extra;
    for (const QByteArray& b : blocks)
        out += b;
    return out;
}

QByteArray Pnm(const char* magic, const QByteArray& header, const QByteArray& raster)
{
    // Nothing is inserted between the parts, so the header must begin with white space or a
    // comment and end with the white space that precedes the raster.
    return QByteArray(magic) + header + raster;
}

QByteArray PlainRaster(const QImage& ink, int maxval, int channels, bool comments)
{
    QByteArray out;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            for (int c = 0; c < channels; ++c)
                out += QByteArray::number(White(ink, x, y) ? maxval : 0) + ' ';
        }
        out += comments && y % 4 == 0 ? "# row comment\n" : "\n";
    }
    return out;
}

// A raw PBM's rows of ink: 1 is black, 8 pixels a byte, each row padded to
// a whole byte.
QByteArray RawBits(const QImage& ink)
{
    QByteArray out;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x0 = 0; x0 < ink.width(); x0 += 8) {
            uchar byte = 0;
            for (int x = x0; x < x0 + 8 && x < ink.width(); ++x)
                byte |= White(ink, x, y) ? 0 : uchar(0x80 >> (x - x0));
            out += char(byte);
        }
    }
    return out;
}

QByteArray RawRaster(const QImage& ink, int maxval, int channels)
{
    QByteArray out;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int v = White(ink, x, y) ? maxval : 0;
                // A maxval above 255 takes two bytes per sample, high byte first: 1000 is written
                // as 03 E8.
                if (maxval > 255)
                    out += char(v >> 8);
                out += char(v & 0xFF);
            }
        }
    }
    return out;
}

// A bottom-up 24-bit bitmap of ink with an info header of infoSize bytes
// (40 and more; the fields past the first 40 left 0).
QByteArray BmpWithInfoSize(const QImage& ink, quint32 infoSize)
{
    // Sixteen pixels of three bytes make 48, already a multiple of four, so the padding below is
    // empty. The size is fixed here and in the header, so ink must be 16 x 32.
    const int stride = (16 * 3 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = ink.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < ink.width(); ++x) {
            const char v = White(ink, x, y) ? char(0xFF) : char(0);
            row += QByteArray(3, v);
        }
        pixels += row + QByteArray(stride - row.size(), '\0');
    }
    // The pixels start after the longer header, at byte 70 when it has 56 bytes; a reader that
    // assumed byte 54 would take the extra zeros for pixels.
    const quint32 offBits = 14 + infoSize;
    QByteArray b = "BM";
    b += Le32(offBits + quint32(pixels.size()));
    b += Le32(0);
    b += Le32(offBits);
    b += Le32(infoSize);
    b += Le32(16);
    b += Le32(32);
    b += Le16(1);
    b += Le16(24);
    b += Le32(0);
    b += Le32(quint32(pixels.size()));
    b += Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    b += QByteArray(int(infoSize) - 40, '\0');
    return b + pixels;
}

// A 32-bit bitmap of ink with the 56-byte header and its four masks: red,
// green, blue and alpha, every pixel opaque.
QByteArray BitfieldBmp56(const QImage& ink)
{
    QByteArray pixels;
    for (int y = ink.height() - 1; y >= 0; --y) {
        for (int x = 0; x < ink.width(); ++x)
            pixels += Le32(White(ink, x, y) ? 0xFFFFFFFFu : 0xFF000000u);
    }
    const quint32 offBits = 14 + 56;
    QByteArray b = "BM";
    b += Le32(offBits + quint32(pixels.size()));
    b += Le32(0);
    b += Le32(offBits);
    b += Le32(56);
    b += Le32(16);
    b += Le32(32);
    b += Le16(1);
    b += Le16(32);
    // Compression 3 says that masks describe the channels; the four masks fill the last 16 of the
    // 56 header bytes.
    b += Le32(3);
    b += Le32(quint32(pixels.size()));
    b += Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    b += Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF) + Le32(0xFF000000);
    return b + pixels;
}

// A GIF89a of a w x h screen and a frame of fw x fh at (0, 0) with a
// global table of `entries` colours (black and white first) whose LZW data
// is `pixels` (indices, at most 4 distinct values) coded at 2 bits.
QByteArray GifOf(quint16 w, quint16 h, quint16 fw, quint16 fh, int entries, const QByteArray& pixels, bool table = true)
{
    // The minimum code size stays 2 even for a table of two entries, so indices 2 and 3 can be
    // coded without having a colour. Refused() depends on this.
    QByteArray b = picturebytes::GifHead(w, h, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, entries, fw, fh, 2);
    if (!table) {
        // No global table: clear its flag and take its bytes out.
        b[10] = char(uchar(b[10]) & 0x7F);
        b.remove(13, 3 * entries);
    }
    // A clear code every two pixels keeps the codes at 3 bits.
    QByteArray lzw;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        // GIF packs codes from the low bit up. Clear, index 0 and index 1 give 4 + (0 << 3) + (1
        // << 6) = 0x44 as the first byte, with one bit left over.
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            lzw += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(uchar(pixels[i]));
    }
    // With no pixels this is the only code, so an empty frame still has an LZW stream of one byte,
    // 05.
    put(5);
    if (bits)
        lzw += char(acc & 0xFF);
    return b + picturebytes::GifSubBlocks(lzw) + ';';
}

QByteArray InkIndices(const QImage& ink, char black, char white)
{
    QByteArray out;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            out += White(ink, x, y) ? white : black;
    return out;
}

}  // namespace

QByteArray InkTiff(int bits, int format, int photometric, int samples, bool tiled, bool separate)
{
    const QImage ink = Ink();
    // Photometric 0 means that 0 is white, so the samples are inverted to keep the drawing the
    // same.
    const bool invert = photometric == 0;
    // Gives the lines y0 to y1 - 1. With separate planes it keeps the one sample asked for;
    // otherwise the samples of a pixel follow each other and `sample` has no effect.
    auto rows = [&](int y0, int y1, int sample) {
        QByteArray out;
        for (int y = y0; y < y1; ++y) {
            BitWriter writer;
            QByteArray row;
            for (int x = 0; x < 16; ++x) {
                const bool white = White(ink, x, y) != invert;
                for (int s = 0; s < samples; ++s) {
                    if (separate && s != sample)
                        continue;
                    PutSample(row, writer, white, bits, format);
                }
            }
            writer.EndRow();
            out += row + writer.bytes;
        }
        return out;
    };
    QList<QByteArray> blocks;
    const int planes = separate ? samples : 1;
    for (int p = 0; p < planes; ++p) {
        // Tiles are 16 x 16, so one spans the width and two the height. Blocks are listed plane by
        // plane: three separate planes give six tiles, the first two belonging to the first plane.
        if (tiled) {
            blocks << rows(0, 16, p) << rows(16, 32, p);
        } else {
            blocks << rows(0, 32, p);
        }
    }
    // Tags 258 and 339, bits per sample and sample format, carry one value for each sample, so
    // their lists grow with `samples`.
    QList<Field> fields = {
        {256, 3, {16}},
        {257, 3, {32}},
        {258, 3, QList<quint32>(samples, quint32(bits))},
        {259, 3, {1}},
        {262, 3, {quint32(photometric)}},
        {277, 3, {quint32(samples)}},
        {284, 3, {separate ? 2u : 1u}},
        {339, 3, QList<quint32>(samples, quint32(format))},
    };
    if (tiled) {
        // Tiled files carry tags 322 to 325 in place of the strip tags 273, 278 and 279.
        fields << Field{322, 3, {16}} << Field{323, 3, {16}};
        return Tiff(fields, blocks, 324, 325);
    }
    fields << Field{278, 3, {32}};
    return Tiff(fields, blocks, 273, 279);
}

QByteArray WhiteBitTiff(quint32 width, quint32 height)
{
    // Nine pixels need two bytes. The 64-bit arithmetic keeps width + 7 from wrapping near the
    // 32-bit limit, and the whole strip is built in memory.
    const qint64 rowBytes = (qint64(width) + 7) / 8;
    const QByteArray strip(qsizetype(rowBytes * height), '\0');
    // Tag 262 is 0, so the all-zero strip reads as white.
    return Tiff({{256, 4, {width}},
                 {257, 4, {height}},
                 {258, 3, {1}},
                 {259, 3, {1}},
                 {262, 3, {0}},
                 {277, 3, {1}},
                 {278, 4, {height}}},
                {strip}, 273, 279);
}

QList<hostile::NamedBytes> ValidInk()
{
    const QImage ink = Ink();
    // The plain bit format allows digits without white space between them, so each row is 16
    // digits run together.
    QByteArray packedPbm = "P1\n16 32\n";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            packedPbm += White(ink, x, y) ? '0' : '1';
        packedPbm += '\n';
    }
    QByteArray commentedPbm = "P1 # made by hand\n16 # wide\n32\n";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            commentedPbm += White(ink, x, y) ? "0" : "1";
        commentedPbm += "# end of a row\n";
    }
    QList<hostile::NamedBytes> list = {
        {"plain-packed.pbm", packedPbm},
        {"plain-comments.pbm", commentedPbm},
        {"plain-comments.pgm",
         Pnm("P2", "\n# grey\n16 32 # size\n# maxval next\n255\n", PlainRaster(ink, 255, 1, true))},
        {"plain-maxval-10.pgm", Pnm("P2", "\n16 32\n10\n", PlainRaster(ink, 10, 1, false))},
        {"plain-comments.ppm", Pnm("P3", " 16\n#\n32 65535\n", PlainRaster(ink, 65535, 3, true))},
        {"raw-comments.pgm", Pnm("P5", "\n#a\n16\n#b\n32\n#c\n255\n", RawRaster(ink, 255, 1))},
        {"raw-16bit-comments.ppm", Pnm("P6", "#x\n16 32 #y\n1000\n", RawRaster(ink, 1000, 3))},
        // A comment right after the last number runs to the end of its
        // line, which is the one white space byte before the raster.
        {"raw-comment-after-maxval.pgm", Pnm("P5", " 16 32 255#x\n", RawRaster(ink, 255, 1))},
        {"raw-comment-after-maxval-cr.ppm", Pnm("P6", "\n16 32\n255# by hand\r", RawRaster(ink, 255, 3))},
        {"raw-comment-after-height.pbm", Pnm("P4", " 16 32#x\n", RawBits(ink))},
        {"info-56-bytes.bmp", BmpWithInfoSize(ink, 56)},
        {"info-52-bytes.bmp", BmpWithInfoSize(ink, 52)},
        {"bitfields-56-bytes.bmp", BitfieldBmp56(ink)},
        // No colour table at all: index 0 reads black and 1 white.
        {"no-colour-table.gif", GifOf(16, 32, 16, 32, 2, InkIndices(ink, 0, 1), false)},
    };
    // Depths of 1, 2, 4, 10, 12 and 14 bits go through BitWriter; the others are written as whole
    // bytes.
    for (int bits : {1, 2, 4, 8, 10, 12, 14, 16, 24, 32, 64})
        list.append({QStringLiteral("grey-%1-bit.tif").arg(bits), InkTiff(bits, 1, 1, 1)});
    for (int bits : {8, 16, 32})
        list.append({QStringLiteral("grey-signed-%1-bit.tif").arg(bits), InkTiff(bits, 2, 1, 1)});
    for (int bits : {16, 32, 64})
        list.append({QStringLiteral("grey-float-%1-bit.tif").arg(bits), InkTiff(bits, 3, 1, 1)});
    list.append({"min-is-white-12-bit.tif", InkTiff(12, 1, 0, 1)});
    list.append({"rgb-16-bit.tif", InkTiff(16, 1, 2, 3)});
    list.append({"rgb-float-32-bit.tif", InkTiff(32, 3, 2, 3)});
    list.append({"rgb-tiled.tif", InkTiff(8, 1, 2, 3, true)});
    list.append({"rgb-12-bit-tiled.tif", InkTiff(12, 1, 2, 3, true)});
    list.append({"rgb-separate-planes.tif", InkTiff(8, 1, 2, 3, false, true)});
    list.append({"rgb-separate-tiled.tif", InkTiff(16, 1, 2, 3, true, true)});
    list.append({"grey-1-bit-tiled.tif", InkTiff(1, 1, 1, 1, true)});
    return list;
}

QList<hostile::NamedBytes> EmptyFrameGifs()
{
    // The screen is a normal 16 x 32 and just the frame has no area, so a check of the screen size
    // alone would not notice these.
    return {
        {"frame-0x32.gif", GifOf(16, 32, 0, 32, 2, QByteArray())},
        {"frame-16x0.gif", GifOf(16, 32, 16, 0, 2, QByteArray())},
        {"frame-0x0.gif", GifOf(16, 32, 0, 0, 2, QByteArray())},
    };
}

QList<Refusal> Refused()
{
    const QImage ink = Ink();
    const QString damaged = QStringLiteral("damaged or cut off");
    const QString unsupported = QStringLiteral("not a picture of a supported type");
    // The arguments are 64-bit because one header below claims a width of 99999999999, which no
    // 32-bit integer holds.
    auto tooLarge = [](qint64 w, qint64 h) {
        return QStringLiteral("too large: %1 x %2 pixels, the limit is 256 megapixels").arg(w).arg(h);
    };
    // A 2-entry table, and ink whose black pixels use index 2 or 3.
    const QByteArray pastTable = GifOf(16, 32, 16, 32, 2, InkIndices(ink, 2, 1));
    // 511 pixels within the table and one with index 3 make the full 512, so a reader must check
    // up to the last pixel.
    const QByteArray lastPastTable = GifOf(16, 32, 16, 32, 2, InkIndices(ink, 0, 1).left(511) + char(3));
    QByteArray pgm = Pnm("P5", "\n16 32\n200\n", RawRaster(ink, 200, 1));
    pgm[pgm.size() - 20] = char(201);
    QByteArray ppm16 = Pnm("P6", "\n16 32\n1000\n", RawRaster(ink, 1000, 3));
    ppm16[ppm16.size() - 2] = char(0x03);  // 0x03E9: 1001
    ppm16[ppm16.size() - 1] = char(0xE9);
    const QByteArray webp = picturebytes::Encode(ink, "webp");
    // 64 bytes are exactly 16 x 32 bits, so dropping one byte below cuts into the last row.
    const QByteArray pbm = Pnm("P4", "\n16 32\n", QByteArray(64, '\0'));
    const QByteArray ppm = Pnm("P6", "\n16 32\n255\n", RawRaster(ink, 255, 3));
    // A 16 x 32 frame on a 60,000 x 60,000 screen, 78 bytes.
    const QByteArray bigScreen = GifOf(60000, 60000, 16, 32, 2, InkIndices(ink, 0, 1));
    QByteArray gifCode9 = GifOf(16, 32, 16, 32, 2, InkIndices(ink, 0, 1));
    // Skips the 13-byte header, two table entries of 3 bytes and the 10-byte image descriptor to
    // reach the minimum code size, which the format limits to 8.
    gifCode9[13 + 6 + 10] = char(9);
    return {
        {"index-past-table.gif", pastTable, damaged},
        {"last-pixel-past-table.gif", lastPastTable, damaged},
        {"code-size-9.gif", gifCode9, damaged},
        {"plain-sample-past-maxval.pgm", QByteArray("P2 2 1 10\n32 0\n"), damaged},
        {"raw-sample-past-maxval.pgm", pgm, damaged},
        {"raw-16bit-sample-past-maxval.ppm", ppm16, damaged},
        {"plain-bit-not-a-bit.pbm", QByteArray("P1 2 1\n0 2\n"), damaged},
        {"header-only.ppm", QByteArray("P6\n16 32\n255\n"), damaged},
        {"cut-off.ppm", ppm.left(ppm.size() - 1), damaged},
        {"cut-off.pbm", pbm.left(pbm.size() - 1), damaged},
        {"cut-off-plain.pgm", Pnm("P2", "\n16 32\n255\n", PlainRaster(ink, 255, 1, false)).chopped(8), damaged},
        {"cut-off-half.webp", webp.left(webp.size() / 2), damaged},
        {"cut-off-last-byte.webp", webp.chopped(1), damaged},
        {"screen-60000x60000.gif", bigScreen, tooLarge(60000, 60000)},
        {"header-60000x60000.pbm", QByteArray("P4\n60000 60000\n") + QByteArray(64, '\x7F'), tooLarge(60000, 60000)},
        {"header-99999999999x2.pgm", QByteArray("P5\n99999999999 2\n255\n") + QByteArray(64, '\x7F'),
         tooLarge(99999999999, 2)},
        // Sizes past any integer are named as the header writes them.
        {"header-4294967295x4294967295.pgm", QByteArray("P5 4294967295 4294967295 255\n") + QByteArray(64, '\x7F'),
         tooLarge(4294967295, 4294967295)},
        {"header-30-digits.ppm", QByteArray("P6 16 000123456789012345678901234567890 255\n") + QByteArray(64, '\x7F'),
         QStringLiteral("too large: 16 x 123456789012345678901234567890 pixels, the limit is 256 megapixels")},
        {"grey-float-24-bit.tif", InkTiff(24, 3, 1, 1), unsupported},
        {"grey-complex-int-16-bit.tif", InkTiff(16, 5, 1, 1), unsupported},
        {"grey-signed-64-bit.tif", InkTiff(64, 2, 1, 1), unsupported},
    };
}

}  // namespace verdicts
