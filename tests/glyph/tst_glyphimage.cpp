// The glyph image, the bit rule and the two built-in glyph bitmaps.

#include "glyph/BitRule.h"
#include "res/BuiltinGlyphs.h"
#include "glyph/CImage.h"
#include "tests/support/GlyphFixtures.h"
#include "res/resource.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

// Pins down how CImage stores, returns, releases and draws pixels, how PixelBit turns a colour
// into a bit, and what the two built-in glyph bitmaps contain. The bitmaps are checked twice
// against the same drawings, kFramedL and kFramedR: first as raw file bytes, then as pixels
// decoded by LoadBitmapResource and attached to a CImage. Qt Test runs a slot ending in _data
// before its namesake, which then runs once per row and reads that row with QFETCH. Each test
// builds its own images, so the tests do not depend on their order.
class TestGlyphImage : public QObject {
    Q_OBJECT
private slots:
    void bitRule_data();
    void bitRule();
    void writtenColoursReadBackExactly();
    void emptyAndOutsideAreSafe();
    void destroyAndAttach();
    void drawCopiesOpaqueAtActualSize();
    void builtinFilesHaveTheResourceLayout_data();
    void builtinFilesHaveTheResourceLayout();
    void builtinGlyphsDecodeToTheDrawings();
};

void TestGlyphImage::bitRule_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<int>("bit");
    for (const fixtures::ColourBit& c : fixtures::kColourBits)
        QTest::newRow(c.name) << quint32(c.colour) << c.bit;
}

void TestGlyphImage::bitRule()
{
    QFETCH(quint32, colour);
    QFETCH(int, bit);
    QCOMPARE(PixelBit(colour), bit);
    // Through an image, as every reader sees it.
    CImage image;
    // A fresh CImage holds no bitmap and ignores writes, so it has to be filled before SetPixel
    // can take effect.
    fixtures::FillSolid(image, kBlack);
    image.SetPixel(3, 4, colour);
    QCOMPARE(image.GetPixel(3, 4), COLORREF(colour));
    QCOMPARE(PixelBit(image.GetPixel(3, 4)), bit);
}

void TestGlyphImage::writtenColoursReadBackExactly()
{
    CImage image;
    // Mid-grey differs from all three colours written below, so the last check can tell that the
    // neighbour of (0, 0) was left alone.
    fixtures::FillSolid(image, 0x808080);
    image.SetPixelRGB(0, 0, 255, 255, 255);
    image.SetPixelRGB(15, 31, 0, 0, 0);
    // Three different channel values expose a red and blue swap, which black and white would hide.
    image.SetPixelRGB(7, 9, 0x12, 0x34, 0x56);
    QCOMPARE(image.GetPixel(0, 0), COLORREF(0xFFFFFF));
    QCOMPARE(image.GetPixel(15, 31), COLORREF(0x000000));
    QCOMPARE(image.GetPixel(7, 9), COLORREF(0x563412));  // 0x00BBGGRR
    QCOMPARE(image.GetPixel(1, 0), COLORREF(0x808080));
}

void TestGlyphImage::emptyAndOutsideAreSafe()
{
    CImage image;
    QVERIFY(image.IsNull());
    QCOMPARE(image.GetWidth(), 0);
    QCOMPARE(image.GetPixel(0, 0), CLR_INVALID);
    image.SetPixelRGB(0, 0, 0, 0, 0);  // ignored, no crash
    image.Destroy();  // nothing to release
    QVERIFY(image.IsNull());

    fixtures::FillSolid(image, kWhite);
    // Valid x is 0 to 15 and y is 0 to 31, so (16, 0) and (0, 32) are the first positions past the
    // edges.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(16, 0), QPoint(0, 32), QPoint(1000, 1000)}) {
        QCOMPARE(image.GetPixel(p.x(), p.y()), CLR_INVALID);
        image.SetPixelRGB(p.x(), p.y(), 0, 0, 0);
    }
    // Catches an outside write that landed in another pixel, such as (16, 0) wrapping to the start
    // of row 1.
    QCOMPARE(fixtures::RowsOf(image), QStringList(32, QString(16, u'.')));
}

void TestGlyphImage::destroyAndAttach()
{
    CImage image;
    QImage bitmap(16, 32, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    image.Attach(bitmap);
    QVERIFY(!image.IsNull());
    QCOMPARE(image.GetWidth(), 16);
    QCOMPARE(image.GetHeight(), 32);
    image.Destroy();
    QVERIFY(image.IsNull());
    QCOMPARE(image.GetHeight(), 0);
}

void TestGlyphImage::drawCopiesOpaqueAtActualSize()
{
    CImage image;
    image.Attach(fixtures::ImageFromRows(fixtures::kFramedL));
    // A COLORREF keeps red in its low byte, while QRgb keeps it in bits 16 to 23, hence qRgb(255,
    // 0, 0) below.
    image.SetPixel(5, 5, 0x0000FF);  // red
    QImage canvas(40, 50, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        // The painter's scope ends before the canvas is read, because its destructor finishes the
        // painting.
        QPainter dc(&canvas);
        image.Draw(dc, 7, 9);
    }
    // Converting to RGB32 drops the alpha, so opacity needs its own check below.
    QCOMPARE(canvas.copy(7, 9, 16, 32).convertToFormat(QImage::Format_RGB32), static_cast<const QImage&>(image));
    QCOMPARE(canvas.pixel(7 + 5, 9 + 5), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(canvas.pixel(7 + 1, 9 + 1)), 255);  // opaque
    QCOMPARE(canvas.pixel(6, 9), qRgba(0, 0, 0, 0));  // nothing outside
    QCOMPARE(canvas.pixel(7 + 16, 9), qRgba(0, 0, 0, 0));
}

void TestGlyphImage::builtinFilesHaveTheResourceLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("drawing");
    QTest::newRow("left") << QStringLiteral(VELTRIN_SOURCE_DIR "/res/glyph_left.bmp") << fixtures::kFramedL;
    QTest::newRow("right") << QStringLiteral(VELTRIN_SOURCE_DIR "/res/glyph_right.bmp") << fixtures::kFramedR;
}

void TestGlyphImage::builtinFilesHaveTheResourceLayout()
{
    QFETCH(QString, file);
    QFETCH(QStringList, drawing);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // After the 14-byte file header come 40 bytes of info header, 16 * 4 of palette and 256 of
    // pixels, 360 in all.
    QCOMPARE(bytes.size(), 14 + 360);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    const uchar* d = reinterpret_cast<const uchar*>(bytes.constData()) + 14;
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(d + at); };
    auto i32 = [&](int at) { return qFromLittleEndian<qint32>(d + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(d + at); };
    QCOMPARE(u32(0), 40u);  // header size
    QCOMPARE(i32(4), 16);  // width
    QCOMPARE(i32(8), 32);  // height, positive: bottom row first
    QCOMPARE(u16(12), 1);  // planes
    QCOMPARE(u16(14), 4);  // bits per pixel
    QCOMPARE(u32(16), 0u);  // BI_RGB
    // 32 rows of 16 pixels at 4 bits are 8 bytes each; 8 is a multiple of 4, so rows need no
    // padding.
    QCOMPARE(u32(20), 256u);  // image size
    QCOMPARE(i32(24), 0);
    QCOMPARE(i32(28), 0);
    QCOMPARE(u32(32), 16u);  // colours used
    QCOMPARE(u32(36), 16u);  // colours important
    static const quint32 kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        const uchar* q = d + 40 + 4 * i;  // blue, green, red, reserved
        QCOMPARE((quint32(q[2]) << 16) | (quint32(q[1]) << 8) | q[0], kPalette[i]);
        QCOMPARE(q[3], uchar(0));
    }
    // Pixels: bottom row first, high nibble the left pixel, indices 0 and 15 only.
    const uchar* px = d + 40 + 64;
    for (int y = 0; y < 32; ++y) {
        // Drawing row 0 is the last stored row, at byte 8 * 31 = 248.
        const uchar* row = px + 8 * (31 - y);
        for (int x = 0; x < 16; ++x) {
            // For example, x = 4 is the high nibble of byte 2 and x = 5 its low nibble.
            const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF;
            QCOMPARE(index, drawing[y][x] == u'#' ? 0 : 15);
        }
    }
}

void TestGlyphImage::builtinGlyphsDecodeToTheDrawings()
{
    CImage left, right;
    left.Attach(LoadBitmapResource(IDB_GLYPH_LEFT));
    right.Attach(LoadBitmapResource(IDB_GLYPH_RIGHT));
    QCOMPARE(fixtures::RowsOf(left), fixtures::kFramedL);
    QCOMPARE(fixtures::RowsOf(right), fixtures::kFramedR);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            for (const CImage* g : {&left, &right}) {
                const COLORREF c = g->GetPixel(x, y);
                QVERIFY2(c == kBlack || c == kWhite, "only exact black and white");
            }
        }
    // These fixed points do not rely on the drawings; a vertical flip, for instance, would move
    // (12, 23) to row 8.
    QCOMPARE(left.GetPixel(0, 0), kBlack);
    QCOMPARE(right.GetPixel(0, 0), kBlack);
    QCOMPARE(left.GetPixel(1, 1), kWhite);
    QCOMPARE(right.GetPixel(1, 1), kWhite);
    QCOMPARE(left.GetPixel(12, 23), kBlack);
    QCOMPARE(left.GetPixel(13, 23), kWhite);
    QCOMPARE(right.GetPixel(11, 13), kBlack);
    QCOMPARE(right.GetPixel(12, 13), kWhite);
    // An unknown resource id yields a null image.
    QVERIFY(LoadBitmapResource(999).isNull());
}

QTEST_GUILESS_MAIN(TestGlyphImage)
#include "tst_glyphimage.moc"
