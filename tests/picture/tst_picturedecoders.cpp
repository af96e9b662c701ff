// The PNG and JPEG decoders against Qt's readers: for every layout in a
// table of generated files, and for the project's picture corpora, the
// pixels are Qt's; the rows streamed into the 16 x 32 copy give the copy of
// the whole picture; damaged files are refused, quietly; a header claiming
// more than the pixel limit is refused with its size.

#include "tests/picture/EncodedPictures.h"
#include "tests/support/AddressSpaceCap.h"
#include "tests/support/HostilePictures.h"

#include "glyph/CImage.h"
#include "glyph/CopyImage.h"
#include "glyph/GlyphSink.h"
#include "picture/core/ImageSink.h"
#include "glyph/LoadGlyph.h"
#include "picture/PictureReader.h"
#include "res/ResourcePicture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryFile>
#include <QtTest>

#include <png.h>
#include <zlib.h>
#ifdef _WIN32
#include <io.h>  // dup, dup2, close
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

using encoded::JpegColours;
using encoded::JpegLayout;
using encoded::PngLayout;

namespace {

QImage QtDecode(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

// The first pixel that differs, as text; empty when the two are equal.
QString FirstDifference(const QImage& ours, const QImage& qt)
{
    if (ours.size() != qt.size())
        return QStringLiteral("size %1x%2, Qt's %3x%4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(qt.width())
            .arg(qt.height());
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
            if (a != b)
                return QStringLiteral("(%1, %2): %3, Qt's %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16);
        }
    }
    return QString();
}

// Runs f with standard error going to a temporary file; what was written.
template <typename F> QByteArray StandardErrorOf(F f)
{
    QTemporaryFile file;
    if (!file.open())
        return "cannot capture";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

// A PNG whose header claims width x height, with nothing after its IHDR.
QByteArray PngHeader(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height})
        ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray b("\x89PNG\r\n\x1A\n", 8);
    b.append("\0\0\0\x0D", 4);
    b += ihdr;
    uLong c = crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()));
    b.append(char(c >> 24)).append(char(c >> 16)).append(char(c >> 8)).append(char(c));
    return b;
}

// The pixels of a PNG of fewer than 16 bits a sample as libpng's own
// whole-file reader gives them: a byte a sample, palette indices as they
// are, rows from the top (interlacing undone); empty when it fails.
std::vector<std::vector<uchar>> LibpngSamples(const QByteArray& data)
{
    struct Input {
        const QByteArray* data;
        qsizetype at;
    } input{&data, 8};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<uchar>> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &input, [](png_structp p, png_bytep out, png_size_t n) {
        auto* in = static_cast<Input*>(png_get_io_ptr(p));
        if (in->at + qsizetype(n) > in->data->size())
            png_error(p, "cut off");
        std::memcpy(out, in->data->constData() + in->at, n);
        in->at += qsizetype(n);
    });
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rows.assign(png_get_image_height(png, info), std::vector<uchar>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (std::vector<uchar>& r : rows)
        pointers.push_back(r.data());
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

}  // namespace

class TestPictureDecoders : public QObject {
    Q_OBJECT

private:
    void CheckAgainstQt(const QByteArray& data)
    {
        const QImage qt = QtDecode(data);
        QVERIFY2(!qt.isNull(), "Qt cannot read the file");
        const QImage ours = PictureReader::Decode(data);
        QVERIFY2(!ours.isNull(), "the decoder refused the file");
        const QString diff = FirstDifference(ours, qt);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Streamed into the copy row by row: the copy of Qt's whole picture.
        GlyphSink sink(16, 32);
        QVERIFY(PictureReader::Decode(data, sink));
        QCOMPARE(sink.PictureSize(), qt.size());
        QCOMPARE(sink.Glyph(), CopyImage(qt, 16, 32));
    }

private slots:
    void pngLayouts_data()
    {
        QTest::addColumn<PngLayout>("layout");
        struct Row {
            const char* name;
            PngLayout layout;
        } rows[] = {
            {"grey 1", {PNG_COLOR_TYPE_GRAY, 1, false, false}},
            {"grey 1 tRNS", {PNG_COLOR_TYPE_GRAY, 1, false, true}},
            {"grey 1 interlaced", {PNG_COLOR_TYPE_GRAY, 1, true, false}},
            {"grey 2", {PNG_COLOR_TYPE_GRAY, 2, false, false}},
            {"grey 2 interlaced", {PNG_COLOR_TYPE_GRAY, 2, true, false}},
            {"grey 4", {PNG_COLOR_TYPE_GRAY, 4, false, false}},
            {"grey 4 interlaced", {PNG_COLOR_TYPE_GRAY, 4, true, false}},
            {"grey 8", {PNG_COLOR_TYPE_GRAY, 8, false, false}},
            {"grey 8 tRNS", {PNG_COLOR_TYPE_GRAY, 8, false, true}},
            {"grey 2 tRNS", {PNG_COLOR_TYPE_GRAY, 2, false, true}},
            {"grey 4 tRNS", {PNG_COLOR_TYPE_GRAY, 4, false, true}},
            {"grey 4 tRNS interlaced", {PNG_COLOR_TYPE_GRAY, 4, true, true}},
            {"grey 16", {PNG_COLOR_TYPE_GRAY, 16, false, false}},
            {"grey 16 tRNS interlaced", {PNG_COLOR_TYPE_GRAY, 16, true, true}},
            {"grey-alpha 8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}},
            {"grey-alpha 16", {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false}},
            {"grey-alpha 8 interlaced", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false}},
            {"rgb 8", {PNG_COLOR_TYPE_RGB, 8, false, false}},
            {"rgb 8 interlaced", {PNG_COLOR_TYPE_RGB, 8, true, false}},
            {"rgb 8 tRNS", {PNG_COLOR_TYPE_RGB, 8, false, true}},
            {"rgb 16", {PNG_COLOR_TYPE_RGB, 16, false, false}},
            // Not 16-bit colour with a tRNS colour: Qt 6.4's reader gives
            // pixels of other colours and alphas than the file's there.
            {"rgba 8", {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}},
            {"rgba 8 interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false}},
            {"rgba 16", {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}},
            {"palette 1", {PNG_COLOR_TYPE_PALETTE, 1, false, false}},
            {"palette 1 tRNS", {PNG_COLOR_TYPE_PALETTE, 1, false, true}},
            {"palette 1 interlaced", {PNG_COLOR_TYPE_PALETTE, 1, true, false}},
            {"palette 2", {PNG_COLOR_TYPE_PALETTE, 2, false, false}},
            {"palette 2 tRNS", {PNG_COLOR_TYPE_PALETTE, 2, false, true}},
            {"palette 2 interlaced", {PNG_COLOR_TYPE_PALETTE, 2, true, false}},
            {"palette 4", {PNG_COLOR_TYPE_PALETTE, 4, false, false}},
            {"palette 4 tRNS", {PNG_COLOR_TYPE_PALETTE, 4, false, true}},
            {"palette 4 interlaced", {PNG_COLOR_TYPE_PALETTE, 4, true, false}},
            {"palette 8", {PNG_COLOR_TYPE_PALETTE, 8, false, false}},
            {"palette 8 tRNS interlaced", {PNG_COLOR_TYPE_PALETTE, 8, true, true}},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.layout;
    }

    void pngLayouts()
    {
        QFETCH(PngLayout, layout);
        // Odd sizes, so that packed rows end inside a byte and the
        // interlace passes are uneven; one size that is not resampled; rows
        // long enough to be unpacked many bytes at a time, and one that ends
        // on a byte.
        for (const QSize size : {QSize(37, 71), QSize(16, 32), QSize(3, 1), QSize(203, 9), QSize(128, 3)}) {
            const QByteArray png = encoded::Png(size.width(), size.height(), layout, 11);
            QVERIFY(!png.isEmpty());
            CheckAgainstQt(png);
        }
    }

    void paletteIndicesPastThePalette_data()
    {
        QTest::addColumn<PngLayout>("layout");
        QTest::newRow("1 bit, 1 colour") << PngLayout{PNG_COLOR_TYPE_PALETTE, 1, false, false, 1};
        QTest::newRow("2 bits, 3 colours") << PngLayout{PNG_COLOR_TYPE_PALETTE, 2, false, false, 3};
        QTest::newRow("4 bits, 5 colours") << PngLayout{PNG_COLOR_TYPE_PALETTE, 4, false, false, 5};
        QTest::newRow("4 bits, 5 colours, interlaced") << PngLayout{PNG_COLOR_TYPE_PALETTE, 4, true, false, 5};
        QTest::newRow("8 bits, 100 colours") << PngLayout{PNG_COLOR_TYPE_PALETTE, 8, false, false, 100};
    }

    void paletteIndicesPastThePalette()
    {
        // A damaged palette picture whose pixels use indices past its
        // palette is decoded, not refused: each index as the file has it
        // (as libpng's own reader gives it), the colour table the palette.
        // In the glyph an index past the palette reads as black, one in it
        // as its colour.
        QFETCH(PngLayout, layout);
        for (const QSize size : {QSize(16, 32), QSize(45, 7)}) {
            const QByteArray png = encoded::Png(size.width(), size.height(), layout, 7);
            const std::vector<std::vector<uchar>> indices = LibpngSamples(png);
            QCOMPARE(int(indices.size()), size.height());
            const QImage image = PictureReader::Decode(png);
            QVERIFY(!image.isNull());
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            QCOMPARE(image.colorCount(), layout.paletteSize);
            int past = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const uchar index = indices[std::size_t(y)][std::size_t(x)];
                    QCOMPARE(image.constScanLine(y)[x], index);
                    past += index >= layout.paletteSize;
                }
            }
            QVERIFY(past > 0);
            if (size != QSize(16, 32))
                continue;
            GlyphSink sink(16, 32);
            QVERIFY(PictureReader::Decode(png, sink));
            const QImage glyph = sink.Glyph();
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const uchar index = indices[std::size_t(y)][std::size_t(x)];
                    const QRgb expected = index < layout.paletteSize ? image.color(index) : qRgb(0, 0, 0);
                    QCOMPARE(glyph.pixel(x, y), expected);
                }
            }
        }
    }

    void jpegLayouts_data()
    {
        QTest::addColumn<JpegLayout>("layout");
        QTest::newRow("grey") << JpegLayout{JpegColours::Grey, false, 1, 1};
        QTest::newRow("grey progressive") << JpegLayout{JpegColours::Grey, true, 1, 1};
        QTest::newRow("colour 4:2:0") << JpegLayout{JpegColours::Rgb, false, 2, 2};
        QTest::newRow("colour 4:4:4") << JpegLayout{JpegColours::Rgb, false, 1, 1};
        QTest::newRow("colour 4:2:2 progressive") << JpegLayout{JpegColours::Rgb, true, 2, 1};
        QTest::newRow("cmyk") << JpegLayout{JpegColours::Cmyk, false, 1, 1};
        QTest::newRow("ycck progressive") << JpegLayout{JpegColours::Ycck, true, 2, 2};
    }

    void jpegLayouts()
    {
        QFETCH(JpegLayout, layout);
        for (const QSize size : {QSize(45, 83), QSize(16, 32), QSize(1, 1)})
            CheckAgainstQt(encoded::Jpeg(size.width(), size.height(), layout, 5));
    }

    void corpora()
    {
        // The fuzz seed corpus and the valid pictures of the robustness
        // tests: every PNG and JPEG among them.
        QList<QByteArray> files;
        const QDir corpus(QStringLiteral(VELTRIN_SOURCE_DIR "/fuzz/corpus/picture_load"));
        for (const QFileInfo& f : corpus.entryInfoList(QDir::Files)) {
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            files.append(file.readAll());
        }
        for (const hostile::NamedBytes& v : hostile::ValidPictures())
            files.append(v.bytes);
        int checked = 0;
        for (const QByteArray& data : files) {
            const QByteArray format = PictureReader::SniffFormat(data);
            if (format != "png" && format != "jpeg")
                continue;
            CheckAgainstQt(data);
            if (QTest::currentTestFailed())
                return;
            ++checked;
        }
        QVERIFY(checked >= 6);
    }

    void largerThanQtsAllocationLimit()
    {
        // 6,000 x 6,000 colour pixels: Qt 6.4's readers refuse anything
        // over 128 MB in 32 bits a pixel. Both load paths take it.
        const QByteArray png = encoded::Png(6000, 6000, {PNG_COLOR_TYPE_RGB, 8, false, false}, 3);
        CImage image;
        QCOMPARE(image.LoadWholeFromData(png), S_OK);
        QCOMPARE(image.GetWidth(), 6000);
        QCOMPARE(image.GetHeight(), 6000);
        // Held as decoded, three bytes a pixel.
        QCOMPARE(static_cast<const QImage&>(image).format(), QImage::Format_RGB888);
        const GlyphLoad glyph = DecodeGlyphData(png);
        QVERIFY(glyph.ok());
        QCOMPARE(glyph.pictureSize, QSize(6000, 6000));
        QCOMPARE(glyph.glyph, CopyImage(image, 16, 32));
        // The window's load holds the picture's copy to 16 x 32 only, and
        // gives the picture's size.
        CImage window;
        QCOMPARE(window.LoadFromData(png), S_OK);
        QCOMPARE(window.GetWidth(), 6000);
        QCOMPARE(window.GetHeight(), 6000);
        QCOMPARE(static_cast<const QImage&>(window).size(), QSize(16, 32));
        QCOMPARE(CopyImage(window, 16, 32), glyph.glyph);
    }

    void chunkLongerThanTheFileIsRefusedUnread()
    {
        // A small PNG whose text chunk claims 2 GB: refused from the chunk
        // headers, before libpng would allocate and clear the room (run
        // before the address space is capped, so that such an allocation
        // would succeed and show).
        const QByteArray png = encoded::Png(8, 8, {PNG_COLOR_TYPE_RGB, 8, false, false}, 1);
        QByteArray claim("\x7F\xFF\xFF\xFFzTXtkey\0\0", 13);
        claim += QByteArray(60, 'x');
        const QByteArray hostile = png.left(33) + claim;
#ifndef _WIN32
        struct rusage before {};
        getrusage(RUSAGE_SELF, &before);
#endif
        QVERIFY(PictureReader::Decode(hostile).isNull());
        QCOMPARE(DecodeGlyphData(hostile).reason, QStringLiteral("damaged or cut off"));
#ifndef _WIN32
        // The peak memory (getrusage is POSIX) grew by less than 64 MB.
        struct rusage after {};
        getrusage(RUSAGE_SELF, &after);
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 64 * 1024,
                 qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));
#endif
        // A chunk cut off by the end of the file, and a file with no end
        // chunk, are refused the same way.
        QVERIFY(PictureReader::Decode(png.left(png.size() - 20)).isNull());
        QVERIFY(PictureReader::Decode(png.left(png.size() - 12)).isNull());
        QVERIFY(!PictureReader::Decode(png).isNull());
    }

    void pictureAtThePixelLimitLoadsUnderTheCap()
    {
        // 16,000 x 16,000 pixels, the limit, with the address space capped
        // as in the robustness tests: veltrin-data's load and the window's
        // take rows only, a whole decode holds the grey picture in a byte
        // a pixel.
        QString why;
        if (!AddressSpaceCap::Apply(AddressSpaceCap::kDefaultBytes, &why))
            qInfo("not capped: %s", qPrintable(why));
        const QByteArray png = encoded::LargePng(16000, 16000, false);
        QVERIFY(!png.isEmpty());
        const GlyphLoad glyph = DecodeGlyphData(png);
        QVERIFY2(glyph.ok(), qPrintable(glyph.reason));
        QCOMPARE(glyph.pictureSize, QSize(16000, 16000));
        // The middle third of the rows is a bar over the middle third of
        // the columns: glyph rows 11 to 20 (partly covered ones included)
        // are set in columns 5 to 10, the rest is white.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool ink = y >= 10 && y <= 21 && x >= 5 && x <= 10;
                const bool white = glyph.glyph.pixel(x, y) == qRgb(255, 255, 255);
                if (y != 10 && y != 21 && x != 5 && x != 10)
                    QVERIFY2(white != ink, qPrintable(QStringLiteral("glyph pixel (%1, %2)").arg(x).arg(y)));
            }
        }
        CImage image;
        QCOMPARE(image.LoadWholeFromData(png), S_OK);
        QCOMPARE(static_cast<const QImage&>(image).format(), QImage::Format_Grayscale8);
        QCOMPARE(CopyImage(image, 16, 32), glyph.glyph);
        image.Destroy();
        // The window's load, like veltrin-data's, holds no picture.
        CImage window;
        QCOMPARE(window.LoadFromData(png), S_OK);
        QCOMPARE(window.GetWidth(), 16000);
        QCOMPARE(static_cast<const QImage&>(window).size(), QSize(16, 32));
        QCOMPARE(CopyImage(window, 16, 32), glyph.glyph);
    }

    void headerOverTheLimitIsRefusedWithItsSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("png 16001 x 16000")
            << PngHeader(16001, 16000) << "too large: 16001 x 16000 pixels, the limit is 256 megapixels";
        QTest::newRow("png 100000 x 3000")
            << PngHeader(100000, 3000) << "too large: 100000 x 3000 pixels, the limit is 256 megapixels";
        // At the limit the header is no reason: the cut-off file is damaged.
        QTest::newRow("png 16000 x 16000, cut off") << PngHeader(16000, 16000) << "damaged or cut off";
    }

    void headerOverTheLimitIsRefusedWithItsSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QCOMPARE(DecodeGlyphData(data).reason, reason);
        CImage image;
        QString why;
        QCOMPARE(image.LoadFromData(data, &why), E_FAIL);
        QCOMPARE(why, reason);
        QVERIFY(image.IsNull());
    }

    void damagedJpegIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray jpeg = encoded::Jpeg(64, 64, {JpegColours::Rgb, false, 2, 2}, 9);
        const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
        const int header = (uchar(jpeg[scan + 2]) << 8) | uchar(jpeg[scan + 3]);
        const qsizetype data = scan + 2 + header;
        // Forty-eight 1 bits in the entropy-coded data (each 0xFF byte
        // stuffed with a 0x00): no Huffman code is that long, and Qt's
        // reader only warns about it.
        QByteArray badCode = jpeg;
        badCode.replace(data + 40, 6, QByteArray("\xFF\x00\xFF\x00\xFF\x00", 6));
        QTest::newRow("bad Huffman code") << badCode;
        // The scan cut short before its end marker.
        QByteArray shortScan = jpeg.left(data + 100) + QByteArray("\xFF\xD9", 2);
        QTest::newRow("scan cut short") << shortScan;
    }

    void damagedJpegIsRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!QtDecode(data).isNull());  // Qt's reader hands back a picture
        QByteArray err;
        err = StandardErrorOf([&] {
            QVERIFY(PictureReader::Decode(data).isNull());
            GlyphSink sink(16, 32);
            QVERIFY(!PictureReader::Decode(data, sink));
        });
        QCOMPARE(err, QByteArray());
    }

    void libraryMessagesStayQuiet()
    {
        // A PNG with a damaged text chunk (libpng warns and skips it) still
        // loads, and nothing is printed.
        QByteArray png = encoded::Png(20, 20, {PNG_COLOR_TYPE_RGB, 8, false, false}, 1);
        const QByteArray text("\0\0\0\x05tEXtab\0cd\0\0\0\0", 17);  // wrong CRC
        png.insert(33, text);
        QByteArray err = StandardErrorOf([&] { QVERIFY(!PictureReader::Decode(png).isNull()); });
        QCOMPARE(err, QByteArray());
        // A damaged picture fails quietly too.
        const QByteArray cut = png.left(png.size() / 2);
        err = StandardErrorOf([&] { QVERIFY(PictureReader::Decode(cut).isNull()); });
        QCOMPARE(err, QByteArray());
    }

    void resourcePicturesAreQts()
    {
        // The built-in bitmaps and the icon, read without Qt's readers.
        for (const char* name : {":/res/glyph_left.bmp", ":/res/glyph_right.bmp"}) {
            const QByteArray bytes = ResourcePicture::Bytes(QString::fromLatin1(name));
            QVERIFY(!bytes.isEmpty());
            const QImage ours = ResourcePicture::FromBmp(bytes);
            QCOMPARE(ours.size(), QSize(16, 32));
            QCOMPARE(ours, QtDecode(bytes).convertToFormat(QImage::Format_RGB32));
        }
        for (const char* name :
             {":/res/icon/veltrin-16.png", ":/res/icon/veltrin-32.png", ":/res/icon/veltrin-48.png"}) {
            const QByteArray bytes = ResourcePicture::Bytes(QString::fromLatin1(name));
            const QImage ours = ResourcePicture::FromPng(bytes);
            QVERIFY(!ours.isNull());
            QCOMPARE(FirstDifference(ours, QtDecode(bytes)), QString());
        }
        // Qt's own writer's bitmaps at every depth the reader takes.
        const QImage sample = QtDecode(encoded::Png(13, 7, {PNG_COLOR_TYPE_RGB, 8, false, false}, 4));
        for (QImage::Format f :
             {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_RGB32}) {
            QByteArray bmp;
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            const QImage converted = sample.convertToFormat(f);
            QVERIFY(converted.save(&buffer, "BMP"));
            QCOMPARE(ResourcePicture::FromBmp(bmp), QtDecode(bmp).convertToFormat(QImage::Format_RGB32));
        }
    }

    void pngStopsAtItsLastRow()
    {
        // Megabytes of image data past the last row are not decoded: the
        // picture is the one the rows make.
        const QByteArray png = encoded::Png(64, 64, {PNG_COLOR_TYPE_RGB, 8, false, false}, 2);
        const QByteArray longer = encoded::PngWithExtraImageData(png, 4 * 1024 * 1024);
        QVERIFY(longer.size() > 4 * 1024 * 1024);
        const QImage image = PictureReader::Decode(longer);
        QVERIFY(!image.isNull());
        QCOMPARE(FirstDifference(image, QtDecode(png)), QString());
        // Without its end chunk the file is cut off.
        QVERIFY(PictureReader::Decode(longer.left(longer.size() - 12)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestPictureDecoders)
#include "tst_picturedecoders.moc"
