// Transparency over white, by one rule in every type that carries alpha: a
// pixel flattens to exact white (paper) only when it is exact white or
// wholly transparent. (254, 254, 254) at alpha 64 is 254.75 over white, not
// white, so ink. Each case is a picture of one pixel colour throughout,
// written by the type's own library (or byte by byte for BMP), at the
// glyph's size (each pixel copied) and at three times it (areas
// averaged); and the same pixel through the other ways a picture with
// alpha becomes a glyph: an image handed to the copy (a font sheet's
// cell), a pasted picture, and a JPEG save.

#include "chardata/Block.h"
#include "font/GlyphClipboard.h"
#include "glyph/CopyImage.h"
#include "glyph/LoadGlyph.h"
#include "picture/jpeg/JpegEncoder.h"
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <vector>

namespace {

using picturebytes::Le16;
using picturebytes::Le32;

void WritePng(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(n));
}

void FlushPng(png_structp)
{
}

// A w x h PNG of pixel p throughout: "rgba" (8 bits), "rgba16", "grey-alpha"
// (p's red as the grey) or "palette" (one entry, its alpha in tRNS).
QByteArray Png(const QString& layout, QRgb p, int w, int h)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &out, WritePng, FlushPng);
    std::vector<png_byte> row;
    int type = PNG_COLOR_TYPE_RGB_ALPHA, depth = 8;
    if (layout == QLatin1String("rgba")) {
        for (int x = 0; x < w; ++x)
            row.insert(row.end(), {png_byte(qRed(p)), png_byte(qGreen(p)), png_byte(qBlue(p)), png_byte(qAlpha(p))});
    } else if (layout == QLatin1String("rgba16")) {
        depth = 16;
        for (int x = 0; x < w; ++x)
            for (int v : {qRed(p), qGreen(p), qBlue(p), qAlpha(p)})
                row.insert(row.end(), {png_byte(v), png_byte(v)});  // v * 257, big-endian
    } else if (layout == QLatin1String("grey-alpha")) {
        type = PNG_COLOR_TYPE_GRAY_ALPHA;
        for (int x = 0; x < w; ++x)
            row.insert(row.end(), {png_byte(qRed(p)), png_byte(qAlpha(p))});
    } else {
        type = PNG_COLOR_TYPE_PALETTE;
        row.assign(std::size_t(w), 0);
    }
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_color entry{png_byte(qRed(p)), png_byte(qGreen(p)), png_byte(qBlue(p))};
        png_set_PLTE(png, info, &entry, 1);
        png_byte alpha = png_byte(qAlpha(p));
        png_set_tRNS(png, info, &alpha, 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A w x h TIFF of pixel p throughout, alpha unassociated: "rgba", "grey-alpha"
// (p's red as the grey) or "palette-alpha" (index 0 of a map of 256).
QByteArray Tiff(const QString& layout, QRgb p, int w, int h)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tif"));
    TIFF* tif = dir.isValid() ? TIFFOpen(QFile::encodeName(path).constData(), "w") : nullptr;
    if (!tif)
        return QByteArray();
    std::vector<uchar> row;
    std::vector<uint16_t> map(256, 0);
    int photometric = PHOTOMETRIC_RGB;
    for (int x = 0; x < w; ++x) {
        if (layout == QLatin1String("rgba"))
            row.insert(row.end(), {uchar(qRed(p)), uchar(qGreen(p)), uchar(qBlue(p)), uchar(qAlpha(p))});
        else
            row.insert(row.end(),
                       {layout == QLatin1String("grey-alpha") ? uchar(qRed(p)) : uchar(0), uchar(qAlpha(p))});
    }
    if (layout == QLatin1String("grey-alpha"))
        photometric = PHOTOMETRIC_MINISBLACK;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout == QLatin1String("rgba") ? 4 : 2);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    if (layout == QLatin1String("palette-alpha")) {
        photometric = PHOTOMETRIC_PALETTE;
        std::vector<uint16_t> r(map), g(map), b(map);
        r[0] = uint16_t(qRed(p) * 257);
        g[0] = uint16_t(qGreen(p) * 257);
        b[0] = uint16_t(qBlue(p) * 257);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    }
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    QFile file(path);
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A lossless WebP, which keeps every value of a pixel that is not wholly
// transparent.
QByteArray Webp(QRgb p, int w, int h)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)), uint8_t(qAlpha(p))});
    uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &encoded);
    const QByteArray out(reinterpret_cast<const char*>(encoded), qsizetype(size));
    WebPFree(encoded);
    return out;
}

int WriteGif(GifFileType* gif, const GifByteType* data, int n)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

// A GIF of p's colour throughout, its index marked transparent when p's
// alpha is 0 (GIF has no other alpha).
QByteArray Gif(QRgb p, int w, int h)
{
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteGif, &error);
    if (!gif)
        return QByteArray();
    const GifColorType colours[2] = {{GifByteType(qRed(p)), GifByteType(qGreen(p)), GifByteType(qBlue(p))},
                                     {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    GraphicsControlBlock control{};
    control.TransparentColor = qAlpha(p) == 0 ? 0 : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t extensionSize = EGifGCBToExtension(&control, extension);
    bool ok = EGifPutScreenDesc(gif, w, h, 1, 0, map) == GIF_OK
              && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extensionSize), extension) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(std::size_t(w), 0);
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return ok ? out : QByteArray();
}

// A 32-bit bitmap with the 56-byte header and its red, green, blue and
// alpha masks.
QByteArray Bmp(QRgb p, int w, int h)
{
    QByteArray pixels;
    for (int i = 0; i < w * h; ++i)
        pixels += Le32(quint32(p));  // 0xAARRGGBB
    const quint32 offBits = 14 + 56;
    QByteArray b = "BM";
    b += Le32(offBits + quint32(pixels.size())) + Le32(0) + Le32(offBits);
    b += Le32(56) + Le32(quint32(w)) + Le32(quint32(h)) + Le16(1) + Le16(32) + Le32(3);
    b += Le32(quint32(pixels.size())) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    b += Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF) + Le32(0xFF000000);
    return b + pixels;
}

QByteArray Picture(const QString& type, QRgb p, int w, int h)
{
    const QString layout = type.section(QLatin1Char(' '), 1);
    if (type.startsWith(QLatin1String("PNG")))
        return Png(layout, p, w, h);
    if (type.startsWith(QLatin1String("TIFF")))
        return Tiff(layout, p, w, h);
    if (type.startsWith(QLatin1String("WebP")))
        return Webp(p, w, h);
    if (type.startsWith(QLatin1String("GIF")))
        return Gif(p, w, h);
    return Bmp(p, w, h);
}

// Whether every pixel of the glyph is paper (exact white), or every one ink.
enum class Glyph { Paper, Ink, Mixed };
Glyph GlyphOf(const QImage& glyph)
{
    int paper = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            paper += (glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return paper == glyph.width() * glyph.height() ? Glyph::Paper : paper == 0 ? Glyph::Ink : Glyph::Mixed;
}

const char* const kTypes[] = {"PNG rgba",        "PNG rgba16",         "PNG grey-alpha", "PNG palette", "TIFF rgba",
                              "TIFF grey-alpha", "TIFF palette-alpha", "WebP",           "GIF",         "BMP"};

// The pixels, and what each flattens to. Grey ones only for the grey
// types, alpha 0 and 255 only for GIF.
struct Case {
    const char* name;
    QRgb pixel;
    bool ink;
};
const Case kCases[] = {
    {"near-white at alpha 64", qRgba(254, 254, 254, 64), true},
    {"near-white at alpha 1", qRgba(254, 254, 254, 1), true},
    {"near-white opaque", qRgba(254, 254, 254, 255), true},
    {"one channel off white at alpha 128", qRgba(255, 255, 254, 128), true},
    {"black at alpha 1", qRgba(0, 0, 0, 1), true},
    {"exact white at alpha 64", qRgba(255, 255, 255, 64), false},
    {"exact white at alpha 1", qRgba(255, 255, 255, 1), false},
    {"exact white opaque", qRgba(255, 255, 255, 255), false},
    {"black at alpha 0", qRgba(0, 0, 0, 0), false},
    {"near-white at alpha 0", qRgba(254, 254, 254, 0), false},
    {"colour at alpha 0", qRgba(12, 200, 7, 0), false},
};

bool Grey(QRgb p)
{
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
}

}  // namespace

class TestOverWhite : public QObject {
    Q_OBJECT
private slots:
    void everyTypeWithAlpha_data();
    void everyTypeWithAlpha();
    void everyOtherWayIn_data();
    void everyOtherWayIn();
};

void TestOverWhite::everyTypeWithAlpha_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<bool>("ink");
    for (const char* type : kTypes) {
        const bool grey = QByteArray(type).contains("grey");
        for (const Case& c : kCases) {
            if (grey && !Grey(c.pixel))
                continue;
            if (QByteArray(type) == "GIF" && qAlpha(c.pixel) != 0 && qAlpha(c.pixel) != 255)
                continue;
            QTest::addRow("%s, %s", type, c.name) << QString::fromLatin1(type) << c.pixel << c.ink;
        }
    }
}

void TestOverWhite::everyTypeWithAlpha()
{
    QFETCH(QString, type);
    QFETCH(QRgb, pixel);
    QFETCH(bool, ink);
    for (const int scale : {1, 3}) {
        const QByteArray file = Picture(type, pixel, 16 * scale, 32 * scale);
        QVERIFY(!file.isEmpty());
        const GlyphLoad load = DecodeGlyphData(file);
        QVERIFY2(load.ok(), qPrintable(load.reason));
        QCOMPARE(load.pictureSize, QSize(16 * scale, 32 * scale));
        QCOMPARE(GlyphOf(load.glyph), ink ? Glyph::Ink : Glyph::Paper);
    }
}

void TestOverWhite::everyOtherWayIn_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<bool>("ink");
    for (const Case& c : kCases)
        QTest::newRow(c.name) << c.pixel << c.ink;
}

void TestOverWhite::everyOtherWayIn()
{
    QFETCH(QRgb, pixel);
    QFETCH(bool, ink);
    const Glyph want = ink ? Glyph::Ink : Glyph::Paper;
    for (const int scale : {1, 3}) {
        QImage picture(16 * scale, 32 * scale, QImage::Format_ARGB32);
        picture.fill(pixel);
        // A cell of a font sheet, or any picture already decoded.
        QCOMPARE(GlyphOf(CopyImage(picture, 16, 32)), want);
        QImage indexed(16 * scale, 32 * scale, QImage::Format_Indexed8);
        indexed.setColorTable({pixel});
        indexed.fill(0);
        QCOMPARE(GlyphOf(CopyImage(indexed, 16, 32)), want);
        // A picture pasted into the font window.
        const std::optional<GlyphRows> rows = GlyphClipboard::GlyphOfPicture(picture);
        QVERIFY(rows.has_value());
        for (const std::uint16_t row : *rows)
            QCOMPARE(row, ink ? std::uint16_t(0xFFFF) : std::uint16_t(0));
    }
    // A JPEG save lays it over white first: a flat picture of paper reads
    // back as paper, one of near-white ink as ink.
    QImage picture(16, 32, QImage::Format_ARGB32);
    picture.fill(pixel);
    QByteArray jpeg;
    QString reason;
    QVERIFY2(JpegEncoder::Encode(picture, jpeg, reason), qPrintable(reason));
    const GlyphLoad load = DecodeGlyphData(jpeg);
    QVERIFY2(load.ok(), qPrintable(load.reason));
    QCOMPARE(GlyphOf(load.glyph), want);
}

QTEST_GUILESS_MAIN(TestOverWhite)
#include "tst_overwhite.moc"
