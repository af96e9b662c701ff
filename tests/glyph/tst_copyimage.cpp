// The bitmap copy to 16 x 32: area averaging with exact coverage.

#include "glyph/CopyImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

namespace {

QImage Solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(QColor::fromRgba(colour));
    return image;
}

QImage RandomRgb(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000u | rng.bounded(0x1000000u));
    return image;
}

QRgb Opaque(QRgb p)
{
    return p | 0xFF000000u;
}

// A picture of w x h pixels from its colours in reading order.
QImage FromPixels(int w, int h, const QList<QRgb>& pixels)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int i = 0; i < w * h; ++i)
        image.setPixel(i % w, i / w, pixels.value(i));
    return image;
}

}  // namespace

class TestCopyImage : public QObject {
    Q_OBJECT
private slots:
    void sameSizeIsPixelForPixel();
    void resultIsOpaque16x32();
    void onePixelFillsTheGlyph();
    void halvesAndDoubles_data();
    void halvesAndDoubles();
    void averagesTheFootprint();
    void solidColourStaysExact_data();
    void solidColourStaysExact();
    void anyInkLeavesASetPixel_data();
    void anyInkLeavesASetPixel();
    void nearWhiteNeverRoundsToWhite();
    void transparencyFlattensOverWhite();
    void everyFormatGivesTheSameResult_data();
    void everyFormatGivesTheSameResult();
    void handWorkedAverages_data();
    void handWorkedAverages();
    void sourceIsLeftUnchanged();
    void nullSourceGivesNull();
};

void TestCopyImage::handWorkedAverages_data()
{
    // Each destination pixel is the coverage-weighted mean of the source
    // pixels under it, rounded to nearest, worked out by hand below.
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QList<QRgb>>("pixels");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<QList<QRgb>>("expected");
    const QRgb w = qRgb(255, 255, 255);
    // 3 -> 2 across: pixel 0 covers all of source 0 and a half of source 1
    // (weights 2 and 1 of 3), pixel 1 the other half and all of source 2.
    QTest::newRow("3x1 to 2x1, grey") << QSize(3, 1) << QList<QRgb>{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(30, 30, 30)}
                                      << QSize(2, 1) << QList<QRgb>{qRgb(30, 30, 30), qRgb(50, 50, 50)};
    QTest::newRow("3x1 to 2x1, each channel alone")
        << QSize(3, 1) << QList<QRgb>{qRgb(0, 30, 255), qRgb(90, 60, 0), w} << QSize(2, 1)
        << QList<QRgb>{qRgb(30, 40, 170), qRgb(200, 190, 170)};
    // (2 * 10 + 255) / 3 = 91.67 rounds up; (255 + 2 * 10) / 3 the same.
    QTest::newRow("3x1 to 2x1, rounding up") << QSize(3, 1) << QList<QRgb>{qRgb(10, 10, 10), w, qRgb(10, 10, 10)}
                                             << QSize(2, 1) << QList<QRgb>{qRgb(92, 92, 92), qRgb(92, 92, 92)};
    // The same down: 1 x 3 to 1 x 2.
    QTest::newRow("1x3 to 1x2") << QSize(1, 3) << QList<QRgb>{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(30, 30, 30)}
                                << QSize(1, 2) << QList<QRgb>{qRgb(30, 30, 30), qRgb(50, 50, 50)};
    // 3 x 3 to 2 x 2: pixel (0, 0) covers source (0, 0) with weight 4 of 9,
    // (1, 0) and (0, 1) with 2 each, (1, 1) with 1: (4 * 0 + 5 * 90) / 9.
    QTest::newRow("3x3 to 2x2") << QSize(3, 3) << QList<QRgb>{qRgb(0, 0, 0),    qRgb(90, 90, 90), qRgb(90, 90, 90),
                                                              qRgb(90, 90, 90), qRgb(90, 90, 90), qRgb(90, 90, 90),
                                                              qRgb(90, 90, 90), qRgb(90, 90, 90), qRgb(180, 180, 180)}
                                << QSize(2, 2)
                                << QList<QRgb>{qRgb(50, 50, 50), qRgb(90, 90, 90), qRgb(90, 90, 90),
                                               qRgb(130, 130, 130)};
    // 2 -> 3 across: source 0 covers destination 0 and half of 1.
    QTest::newRow("2x1 to 3x1") << QSize(2, 1) << QList<QRgb>{qRgb(0, 0, 0), qRgb(100, 100, 100)} << QSize(3, 1)
                                << QList<QRgb>{qRgb(0, 0, 0), qRgb(50, 50, 50), qRgb(100, 100, 100)};
    // One pixel of 254 among 100 of 255: (100 * 255 + 254) / 101 = 254.99,
    // which would round to white; any colour below white keeps the result
    // below it, so that the pixel still reads as ink.
    QList<QRgb> nearWhite(101, w);
    nearWhite[50] = qRgb(255, 254, 255);
    QTest::newRow("101x1 to 1x1, near white stays below white")
        << QSize(101, 1) << nearWhite << QSize(1, 1) << QList<QRgb>{qRgb(255, 254, 255)};
}

void TestCopyImage::handWorkedAverages()
{
    QFETCH(QSize, from);
    QFETCH(QList<QRgb>, pixels);
    QFETCH(QSize, to);
    QFETCH(QList<QRgb>, expected);
    const QImage out = CopyImage(FromPixels(from.width(), from.height(), pixels), to.width(), to.height());
    QCOMPARE(out.size(), to);
    for (int i = 0; i < to.width() * to.height(); ++i)
        QCOMPARE(Opaque(out.pixel(i % to.width(), i / to.width())), expected[i]);
}

void TestCopyImage::sameSizeIsPixelForPixel()
{
    const QImage src = RandomRgb(16, 32, 7);
    QCOMPARE(CopyImage(src, 16, 32), src);
}

void TestCopyImage::resultIsOpaque16x32()
{
    const QImage out = CopyImage(RandomRgb(45, 13, 3), 16, 32);
    QCOMPARE(out.size(), QSize(16, 32));
    QCOMPARE(out.format(), QImage::Format_RGB32);
}

void TestCopyImage::onePixelFillsTheGlyph()
{
    const QImage out = CopyImage(Solid(1, 1, qRgb(0x12, 0x80, 0xEE)), 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(Opaque(out.pixel(x, y)), qRgb(0x12, 0x80, 0xEE));
}

void TestCopyImage::halvesAndDoubles_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("32 x 16: half across, twice down") << 32 << 16;
    QTest::newRow("16 x 16: twice down") << 16 << 16;
    QTest::newRow("32 x 32: half across") << 32 << 32;
    QTest::newRow("32 x 64: half both ways") << 32 << 64;
    QTest::newRow("8 x 8: twice across, four times down") << 8 << 8;
}

void TestCopyImage::halvesAndDoubles()
{
    // A picture made of solid blocks, one block per glyph pixel (or per
    // group of glyph pixels when the picture is smaller), maps block to pixel.
    QFETCH(int, w);
    QFETCH(int, h);
    const QImage cells = RandomRgb(16, 32, quint32(w * 100 + h));
    QImage src(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source pixel (x, y) lies in glyph pixel (x * 16 / w, y * 32 / h).
            src.setPixel(x, y, cells.pixel(x * 16 / w, y * 32 / h));
        }
    const QImage out = CopyImage(src, 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each glyph pixel covers exactly one source colour.
            const QRgb expected = src.pixel(x * w / 16, y * h / 32);
            QCOMPARE(Opaque(out.pixel(x, y)), Opaque(expected));
        }
}

void TestCopyImage::averagesTheFootprint()
{
    // 32 x 32 halves across: glyph pixel x averages source columns 2x and 2x+1.
    QImage src(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            src.setPixel(x, y, x % 2 ? qRgb(200, 100, 0) : qRgb(100, 0, 51));
    const QImage out = CopyImage(src, 16, 32);
    QCOMPARE(Opaque(out.pixel(3, 5)), qRgb(150, 50, 26));  // 25.5 rounds up
    // 24 x 32: each glyph pixel covers 1.5 source columns.
    QImage src2(24, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x)
            src2.setPixel(x, y, x % 3 == 0 ? qRgb(0, 0, 0) : qRgb(90, 90, 90));
    const QImage out2 = CopyImage(src2, 16, 32);
    // Pixel 0 covers column 0 fully (0) and half of column 1 (90): 30.
    QCOMPARE(Opaque(out2.pixel(0, 0)), qRgb(30, 30, 30));
    // Pixel 1 covers half of column 1 and all of column 2: 90.
    QCOMPARE(Opaque(out2.pixel(1, 0)), qRgb(90, 90, 90));
}

void TestCopyImage::solidColourStaysExact_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("white 7 x 3") << 7 << 3 << quint32(0xFFFFFFFF);
    QTest::newRow("white 17 x 33") << 17 << 33 << quint32(0xFFFFFFFF);
    QTest::newRow("white 1001 x 999") << 1001 << 999 << quint32(0xFFFFFFFF);
    QTest::newRow("white 3 x 2000") << 3 << 2000 << quint32(0xFFFFFFFF);
    QTest::newRow("grey 33 x 65") << 33 << 65 << quint32(0xFF7F7F7F);
    QTest::newRow("near-white 555 x 77") << 555 << 77 << quint32(0xFFFEFEFE);
}

void TestCopyImage::solidColourStaysExact()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(quint32, colour);
    const QImage out = CopyImage(Solid(w, h, colour), 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(Opaque(out.pixel(x, y)), QRgb(colour));
}

void TestCopyImage::anyInkLeavesASetPixel_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QPoint>("ink");
    QTest::addColumn<QPoint>("glyphPixel");
    QTest::newRow("corner of 1000 x 2000") << 1000 << 2000 << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("far corner of 1000 x 2000") << 1000 << 2000 << QPoint(999, 1999) << QPoint(15, 31);
    QTest::newRow("middle of 1000 x 2000") << 1000 << 2000 << QPoint(500, 1000) << QPoint(8, 16);
    QTest::newRow("odd size 1237 x 3001") << 1237 << 3001 << QPoint(600, 1777) << QPoint(7, 18);
    // A source pixel across a footprint boundary inks both glyph pixels.
    QTest::newRow("straddling 1237 x 3001") << 1237 << 3001 << QPoint(618, 1777) << QPoint(-1, 18);
}

void TestCopyImage::anyInkLeavesASetPixel()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QPoint, ink);
    QFETCH(QPoint, glyphPixel);
    QImage src = Solid(w, h, 0xFFFFFFFF);
    src.setPixel(ink, qRgb(0, 0, 0));
    const QImage out = CopyImage(src, 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool white = Opaque(out.pixel(x, y)) == 0xFFFFFFFFu;
            // x = -1 stands for the two columns 7 and 8.
            const bool inked =
                glyphPixel.x() < 0 ? (y == glyphPixel.y() && (x == 7 || x == 8)) : QPoint(x, y) == glyphPixel;
            QCOMPARE(white, !inked);
        }
}

void TestCopyImage::nearWhiteNeverRoundsToWhite()
{
    // One slightly off-white pixel among 40,000 white ones per glyph pixel.
    QImage src = Solid(3200, 6400, 0xFFFFFFFF);
    src.setPixel(1234, 4321, qRgb(255, 255, 254));
    const QImage out = CopyImage(src, 16, 32);
    const QPoint hit(1234 * 16 / 3200, 4321 * 32 / 6400);
    QVERIFY(Opaque(out.pixel(hit)) != 0xFFFFFFFFu);
    QCOMPARE(Opaque(out.pixel(hit)), qRgb(255, 255, 254));
}

void TestCopyImage::transparencyFlattensOverWhite()
{
    // A PNG with a transparent background and an opaque black stroke.
    QImage src(32, 64, QImage::Format_ARGB32);
    src.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y)
        src.setPixel(10, y, qRgba(0, 0, 0, 255));
    src.setPixel(30, 2, qRgba(0, 0, 0, 128));  // half-transparent black
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "png").write(src));
    QImage decoded;
    decoded.loadFromData(png, "PNG");
    QVERIFY(decoded.hasAlphaChannel());

    const QImage out = CopyImage(decoded, 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = Opaque(out.pixel(x, y));
            if (x == 5)
                QCOMPARE(p, qRgb(128, 128, 128));  // half the footprint is black
            else if (x == 15 && y == 1)
                QVERIFY(p != 0xFFFFFFFFu);  // the half-transparent pixel counts
            else
                QCOMPARE(p, 0xFFFFFFFFu);
        }
    // The same in premultiplied form.
    const QImage pre = CopyImage(decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), 16, 32);
    QCOMPARE(pre, out);
}

void TestCopyImage::everyFormatGivesTheSameResult_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8);
    QTest::newRow("Mono") << int(QImage::Format_Mono);
    QTest::newRow("MonoLSB") << int(QImage::Format_MonoLSB);
    QTest::newRow("Grayscale8") << int(QImage::Format_Grayscale8);
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
    QTest::newRow("RGB16 (converted by rows)") << int(QImage::Format_RGB16);
    QTest::newRow("RGBA64 (converted by rows)") << int(QImage::Format_RGBA64);
}

void TestCopyImage::everyFormatGivesTheSameResult()
{
    QFETCH(int, format);
    // Black, white and two greys that every format holds exactly.
    QImage src(50, 70, QImage::Format_RGB32);
    const bool mono = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    const bool rgb16 = format == QImage::Format_RGB16;
    QRandomGenerator rng(99);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 50; ++x) {
            const int pick = rng.bounded(mono ? 2 : 4);
            const QRgb greys[4] = {qRgb(0, 0, 0), qRgb(255, 255, 255), rgb16 ? qRgb(0, 0, 0) : qRgb(17, 17, 17),
                                   rgb16 ? qRgb(255, 255, 255) : qRgb(200, 200, 200)};
            src.setPixel(x, y, greys[pick]);
        }
    const QImage converted = src.convertToFormat(QImage::Format(format), Qt::ThresholdDither);
    QCOMPARE(converted.format(), QImage::Format(format));
    QCOMPARE(converted.convertToFormat(QImage::Format_RGB32), src);
    QCOMPARE(CopyImage(converted, 16, 32), CopyImage(src, 16, 32));
}

void TestCopyImage::sourceIsLeftUnchanged()
{
    const QImage src = RandomRgb(40, 40, 5);
    const QImage before = src.copy();
    CopyImage(src, 16, 32);
    QCOMPARE(src, before);
}

void TestCopyImage::nullSourceGivesNull()
{
    QVERIFY(CopyImage(QImage(), 16, 32).isNull());
}

QTEST_GUILESS_MAIN(TestCopyImage)
#include "tst_copyimage.moc"
