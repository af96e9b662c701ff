/*
 * Builds blank white image files of a requested size as byte arrays, for tests that need huge
 * pictures from little data. Make checks the size against MaxSide and then hands over to one
 * builder per format: PNG, BMP and PNM bytes are laid out by hand, while the rest go through
 * giflib, libtiff, libwebp or Qt's image writer. An empty array is the one sign of failure. Types,
 * KindsOf, MaxSide and MaxPixels let a caller choose names and sizes before calling Make.
 */
#include "tests/robustness/BigPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <gif_lib.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace bigpictures {

namespace {

// Writes the low byte first and drops anything above 16 bits.
void PutLe16(QByteArray& b, quint32 v)
{
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

void PutLe32(QByteArray& b, quint32 v)
{
    PutLe16(b, v & 0xFFFF);
    PutLe16(b, v >> 16);
}

void PutBe32(QByteArray& b, quint32 v)
{
    b += char(v >> 24);
    b += char((v >> 16) & 0xFF);
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}

// The length field counts the body alone, while the CRC covers the four type letters and the body.
// That is why the two are joined before the checksum; an empty body still gets a CRC over its
// type.
void PngChunk(QByteArray& out, const char* type, const QByteArray& body)
{
    PutBe32(out, quint32(body.size()));
    const QByteArray typed = QByteArray(type, 4) + body;
    out += typed;
    PutBe32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// 1-bit grey, every bit 1 (white), each row a filter byte and its bits,
// deflated a block of rows at a time.
QByteArray Png(int w, int h)
{
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr;
    PutBe32(ihdr, quint32(w));
    PutBe32(ihdr, quint32(h));
    ihdr += char(1);  // depth
    ihdr += char(0);  // grey
    ihdr += QByteArray(3, '\0');
    PngChunk(out, "IHDR", ihdr);
    // Rounds up to whole bytes: 9 pixels take 2. The unused low bits of the last byte are set too,
    // which decoders ignore.
    const qint64 rowBytes = (qint64(w) + 7) / 8;
    QByteArray row(qsizetype(rowBytes + 1), char(0xFF));
    // Filter type 0 (none), so the 0xFF bytes after it are the pixels themselves.
    row[0] = 0;
    z_stream z{};
    deflateInit(&z, 6);
    std::vector<uchar> buffer(1 << 20);
    QByteArray idat;
    // Rows are fed in groups of about a megabyte.
    const qint64 perGroup = std::max<qint64>(1, (1 << 20) / row.size());
    QByteArray group;
    for (qint64 y = 0; y < h;) {
        const qint64 n = std::min<qint64>(perGroup, h - y);
        group = row.repeated(qsizetype(n));
        // Must advance before flush is chosen: only when y has reached h does the last group go in
        // with Z_FINISH, which ends the stream.
        y += n;
        z.next_in = reinterpret_cast<Bytef*>(group.data());
        z.avail_in = uInt(group.size());
        const int flush = y == h ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean deflate has more to give, so it is called again until it
        // leaves room. By then the whole group is consumed and can be overwritten.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // Decoders join the IDAT bodies into one zlib stream, so the cuts may fall anywhere.
    for (qsizetype at = 0; at < idat.size(); at += 1 << 20)
        PngChunk(out, "IDAT", idat.mid(at, 1 << 20));
    PngChunk(out, "IEND", QByteArray());
    return out;
}

// 8-bit with a two-colour table, white first. Bottom-up rows of zeros; a
// tall picture (rows of under 4 pixels cost 4 bytes each) is run-length
// coded instead: a run per row up to the first skip, then moves up 255 rows
// at a time, which leave their pixels at index 0, white.
QByteArray Bmp(int w, int h)
{
    const bool runLength = w < 4;
    QByteArray pixels;
    if (runLength) {
        qint64 y = 0;
        while (y < h) {
            // A move is written only if it is a full 255 rows and stays below h. For h = 600 there
            // are two, reaching row 510; the last 90 rows are left to the end-of-bitmap code. For
            // h = 510 there is one, as a second would land on h.
            const int up = int(std::min<qint64>(255, h - y));
            if (up < 255 || y + up >= h)
                break;
            pixels += QByteArray("\x00\x02\x00\xFF", 4);
            y += up;
        }
        pixels += QByteArray("\x00\x01", 2);
    } else {
        // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8.
        const qint64 stride = (qint64(w) + 3) / 4 * 4;
        pixels = QByteArray(qsizetype(stride * h), '\0');
    }
    // File header, info header and two 4-byte table entries: the pixels start at byte 62.
    const quint32 offBits = 14 + 40 + 8;
    QByteArray b = "BM";
    PutLe32(b, offBits + quint32(pixels.size()));
    PutLe32(b, 0);
    PutLe32(b, offBits);
    PutLe32(b, 40);
    PutLe32(b, quint32(w));
    PutLe32(b, quint32(h));
    PutLe16(b, 1);
    PutLe16(b, 8);
    // Compression 1 is BI_RLE8, 0 is uncompressed; it must agree with the branch that filled
    // pixels.
    PutLe32(b, runLength ? 1 : 0);
    PutLe32(b, quint32(pixels.size()));
    PutLe32(b, 2835);
    PutLe32(b, 2835);
    PutLe32(b, 2);
    PutLe32(b, 0);
    b += QByteArray("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8);
    return b + pixels;
}

// giflib's output callback. UserData is the array passed to EGifOpen, and returning n reports a
// complete write.
int WriteGif(GifFileType* gif, const GifByteType* data, int n)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

// For an interlaced file the rows should arrive in pass order, but all rows here are identical, so
// one plain loop serves both kinds.
QByteArray Gif(int w, int h, bool interlaced)
{
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteGif, &error);
    if (!gif)
        return QByteArray();
    const GifColorType colours[2] = {{255, 255, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    bool ok = EGifPutScreenDesc(gif, w, h, 1, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(std::size_t(w), 0);
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    GifFreeMapObject(map);
    // Closing appends the GIF trailer through WriteGif, so out is complete only after this call.
    EGifCloseFile(gif, &error);
    return ok ? out : QByteArray();
}

// Writes through a temporary file: libtiff's encoders want one.
QByteArray Tiff(int w, int h, bool lzw)
{
    const QByteArray path = QByteArray("/tmp/veltrin-bigpicture-") + QByteArray::number(qint64(getpid())) + ".tif";
    // The 8 asks for BigTIFF, with 64-bit offsets.
    TIFF* tif = TIFFOpen(path.constData(), "w8");
    if (!tif)
        return QByteArray();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, quint32(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, quint32(h));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (lzw) {
        // 8-bit grey, LZW, strips of about 8 KB.
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // libtiff works out the strip size from the row size, so width, sample count and depth
        // have to be set before this.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    } else {
        // 1-bit fax-coded (Group 4) in one strip, as scanners write it.
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, quint32(h));
    }
    // White is 255 under MINISBLACK and 0 under MINISWHITE, so the fill follows the photometric
    // tag chosen above.
    std::vector<uchar> row(std::size_t(lzw ? w : (w + 7) / 8), lzw ? 255 : 0);
    bool ok = true;
    for (int y = 0; ok && y < h; ++y)
        ok = TIFFWriteScanline(tif, row.data(), quint32(y), 0) >= 0;
    // The close flushes pending data and writes the directory; the file can be read back only
    // afterwards.
    TIFFClose(tif);
    QFile file(QString::fromLocal8Bit(path));
    QByteArray out;
    if (ok && file.open(QIODevice::ReadOnly))
        out = file.readAll();
    file.remove();
    return out;
}

QByteArray Webp(int w, int h)
{
    std::vector<uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3, 255);
    uint8_t* encoded = nullptr;
    // Returns 0 on failure, which makes out empty. The bytes are copied because libwebp's buffer
    // must be released with WebPFree.
    const std::size_t size = WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &encoded);
    QByteArray out(reinterpret_cast<const char*>(encoded), qsizetype(size));
    WebPFree(encoded);
    return out;
}

QByteArray Jpeg(int w, int h)
{
    QImage grey(w, h, QImage::Format_Grayscale8);
    if (grey.isNull())
        return QByteArray();
    grey.fill(255);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    return writer.write(grey) ? out : QByteArray();
}

// A maxval of 0 leaves out that header line, which PBM does not have. A 2 x 1 PPM becomes "P6", "2
// 1", "255" and six 0xFF bytes.
QByteArray Pnm(const char* magic, int w, int h, qint64 rowBytes, char white, int maxval)
{
    QByteArray b = QByteArray(magic) + '\n' + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    if (maxval > 0)
        b += QByteArray::number(maxval) + '\n';
    return b + QByteArray(qsizetype(rowBytes * h), white);
}

}  // namespace

QStringList Types()
{
    return {"png", "jpeg", "bmp", "gif", "gif-interlaced", "tiff", "tiff-lzw", "webp", "pbm", "pgm", "ppm"};
}

// The hyphen in the prefix test keeps to variants of the exact name: "gif" finds "gif" and
// "gif-interlaced", while "p" finds nothing.
QStringList KindsOf(const QByteArray& format)
{
    QStringList kinds;
    const QString name = QString::fromLatin1(format);
    for (const QString& type : Types()) {
        if (type == name || type.startsWith(name + u'-'))
            kinds << type;
    }
    return kinds;
}

int MaxSide(const QString& type)
{
    if (type == "gif" || type == "gif-interlaced")
        return 65535;
    if (type == "jpeg")
        return 65500;  // libjpeg's largest
    if (type == "webp")
        return 16383;
    return 0;
}

// Make does not enforce this bound, so callers have to apply it themselves.
qint64 MaxPixels(const QString& type)
{
    return type == "ppm" ? 85'000'000 : 256'000'000;
}

// A side limit of 0 means unlimited and skips that check. A "webp" of 20000 x 10 is turned away
// before any encoder runs; an unknown type falls through to the empty result. A name added to
// Types needs a branch here.
QByteArray Make(const QString& type, int width, int height)
{
    const int side = MaxSide(type);
    if (width <= 0 || height <= 0 || (side && (width > side || height > side)))
        return QByteArray();
    if (type == "png")
        return Png(width, height);
    if (type == "jpeg")
        return Jpeg(width, height);
    if (type == "bmp")
        return Bmp(width, height);
    if (type == "gif" || type == "gif-interlaced")
        return Gif(width, height, type == "gif-interlaced");
    if (type == "tiff" || type == "tiff-lzw")
        return Tiff(width, height, type == "tiff-lzw");
    if (type == "webp")
        return Webp(width, height);
    if (type == "pbm")
        return Pnm("P4", width, height, (qint64(width) + 7) / 8, '\0', 0);
    if (type == "pgm")
        return Pnm("P5", width, height, width, char(255), 255);
    if (type == "ppm")
        return Pnm("P6", width, height, qint64(width) * 3, char(255), 255);
    return QByteArray();
}

}  // namespace bigpictures
