// Every way a row reaches the resampler (colour, grey, palette, 1-bit,
// 16-bit, transparency, a picture already the glyph's size) against the
// area average worked out pixel by pixel from the colours the picture was
// made of.

#include "glyph/AreaResampler.h"
#include "glyph/CopyImage.h"
#include "glyph/GlyphSink.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A picture's colours as they read over white, one RGB triple a pixel.
struct Colours {
    int w = 0, h = 0;
    std::vector<QRgb> px;
    QRgb At(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Colour c at opacity a over white, rounded down: only exact white or a
// wholly transparent pixel comes out exact white.
int OverWhite(int c, int a)
{
    return int(std::floor((c * a + 255.0 * (255 - a)) / 255.0));
}

// The area average by its definition, pixel by pair of pixels: source pixel
// (sx, sy) covers [sx*cx, (sx+1)*cx) x [sy*cy, (sy+1)*cy) on a grid of
// sw*cx by sh*cy, destination pixel (dx, dy) covers [dx*sw, (dx+1)*sw) x
// [dy*sh, (dy+1)*sh); each channel is the overlap-weighted sum over sw*sh,
// rounded to nearest, never rounded up to 255 when any pixel was below it.
QImage AreaAverage(const Colours& src, int cx, int cy)
{
    const int sw = src.w, sh = src.h;
    auto overlap = [](qint64 a0, qint64 len, qint64 b0, qint64 blen) {
        return qMax<qint64>(0, qMin(a0 + len, b0 + blen) - qMax(a0, b0));
    };
    QImage out(cx, cy, QImage::Format_RGB32);
    const quint64 total = quint64(sw) * quint64(sh);
    for (int dy = 0; dy < cy; ++dy) {
        for (int dx = 0; dx < cx; ++dx) {
            quint64 sum[3] = {0, 0, 0};
            for (int sy = 0; sy < sh; ++sy) {
                const qint64 wy = overlap(qint64(sy) * cy, cy, qint64(dy) * sh, sh);
                for (int sx = 0; sx < sw && wy; ++sx) {
                    const qint64 w = wy * overlap(qint64(sx) * cx, cx, qint64(dx) * sw, sw);
                    const QRgb p = src.At(sx, sy);
                    sum[0] += quint64(w) * quint64(qRed(p));
                    sum[1] += quint64(w) * quint64(qGreen(p));
                    sum[2] += quint64(w) * quint64(qBlue(p));
                }
            }
            int c[3];
            for (int i = 0; i < 3; ++i) {
                quint64 v = (sum[i] + total / 2) / total;
                if (v >= 255 && sum[i] < total * 255)
                    v = 254;
                c[i] = int(v);
            }
            out.setPixel(dx, dy, qRgb(c[0], c[1], c[2]));
        }
    }
    return out;
}

// Pictures in one layout, made byte by byte, with the colours they hold.
struct Made {
    QImage image;
    Colours colours;
};

// Levels near white more often than not, so that the rounding guard and
// the largest sums both come up; light = every level at least 200.
int Level(QRandomGenerator& random, bool light)
{
    if (light)
        return 200 + int(random.bounded(56));
    return random.bounded(3) ? 230 + int(random.bounded(26)) : int(random.bounded(256));
}

Made Make(const QString& layout, int w, int h, quint32 seed, bool light = false)
{
    QRandomGenerator random(seed);
    Made m;
    m.colours.w = w;
    m.colours.h = h;
    m.colours.px.resize(std::size_t(w) * h);
    auto set = [&](int x, int y, QRgb p) { m.colours.px[std::size_t(y) * w + x] = p; };
    QImage& image = m.image;
    if (layout == "RGB32" || layout == "RGB888" || layout == "RGB888 (wide rows)") {
        image = QImage(w, h, layout == "RGB32" ? QImage::Format_RGB32 : QImage::Format_RGB888);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int r = Level(random, light), g = Level(random, light), b = Level(random, light);
                if (layout == "RGB32") {
                    reinterpret_cast<QRgb*>(line)[x] = qRgb(r, g, b);
                } else {
                    line[3 * x] = uchar(r);
                    line[3 * x + 1] = uchar(g);
                    line[3 * x + 2] = uchar(b);
                }
                set(x, y, qRgb(r, g, b));
            }
        }
    } else if (layout == "Grayscale8" || layout == "Grayscale16") {
        const bool wide = layout == "Grayscale16";
        image = QImage(w, h, wide ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int v = Level(random, light);
                if (wide)
                    reinterpret_cast<quint16*>(line)[x] = quint16(v * 257);  // exactly v in 8 bits
                else
                    line[x] = uchar(v);
                set(x, y, qRgb(v, v, v));
            }
        }
    } else if (layout == "RGBA64") {
        image = QImage(w, h, QImage::Format_RGBA64);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int r = Level(random, light), g = Level(random, light), b = Level(random, light);
                const int a = random.bounded(2) ? 255 : int(random.bounded(256));
                line[4 * x] = quint16(r * 257);
                line[4 * x + 1] = quint16(g * 257);
                line[4 * x + 2] = quint16(b * 257);
                line[4 * x + 3] = quint16(a * 257);
                set(x, y, qRgb(OverWhite(r, a), OverWhite(g, a), OverWhite(b, a)));
            }
        }
    } else if (layout == "ARGB32" || layout == "ARGB32_Premultiplied") {
        const bool pre = layout == "ARGB32_Premultiplied";
        image = QImage(w, h, pre ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int a = random.bounded(3) ? 255 : int(random.bounded(256));
                if (pre) {
                    // Premultiplied channels at most alpha; over white a
                    // channel c reads c + (255 - a).
                    const int r = int(random.bounded(a + 1)), g = int(random.bounded(a + 1)),
                              b = int(random.bounded(a + 1));
                    line[x] = qRgba(r, g, b, a);
                    set(x, y, qRgb(r + 255 - a, g + 255 - a, b + 255 - a));
                } else {
                    const int r = Level(random, light), g = Level(random, light), b = Level(random, light);
                    line[x] = qRgba(r, g, b, a);
                    set(x, y, qRgb(OverWhite(r, a), OverWhite(g, a), OverWhite(b, a)));
                }
            }
        }
    } else if (layout.startsWith("Indexed8")) {
        // A table of 200 entries (grey, colour or partly transparent), or
        // of 10 grey ones ("small"); indices past it read as black.
        const bool grey = layout.contains("grey"), alpha = layout.contains("alpha");
        const int entries = layout.contains("small") ? 10 : 200;
        QList<QRgb> table;
        for (int i = 0; i < entries; ++i) {
            const int v = Level(random, light);
            const int a = alpha && random.bounded(2) ? int(random.bounded(256)) : 255;
            table.append(grey ? qRgba(v, v, v, a) : qRgba(v, Level(random, light), Level(random, light), a));
        }
        image = QImage(w, h, QImage::Format_Indexed8);
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int index =
                    random.bounded(20) ? int(random.bounded(entries)) : entries + int(random.bounded(256 - entries));
                line[x] = uchar(index);
                if (index >= table.size()) {
                    set(x, y, qRgb(0, 0, 0));
                } else {
                    const QRgb p = table[index];
                    const int a = qAlpha(p);
                    set(x, y, qRgb(OverWhite(qRed(p), a), OverWhite(qGreen(p), a), OverWhite(qBlue(p), a)));
                }
            }
        }
    } else if (layout.startsWith("Mono")) {
        // Bit 0 a light blue (or white), bit 1 black; MSB first or LSB
        // first in a byte.
        const bool lsb = layout.startsWith("MonoLSB");
        const QRgb paper = layout.contains("white") ? qRgb(255, 255, 255) : qRgb(200, 230, 255);
        image = QImage(w, h, lsb ? QImage::Format_MonoLSB : QImage::Format_Mono);
        image.setColorTable({paper, qRgb(0, 0, 0)});
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const bool bit = random.bounded(4) == 0;
                const int shift = lsb ? (x & 7) : 7 - (x & 7);
                if (bit)
                    line[x >> 3] |= uchar(1u << shift);
                else
                    line[x >> 3] &= uchar(~(1u << shift));
                set(x, y, bit ? qRgb(0, 0, 0) : paper);
            }
        }
    }
    return m;
}

const char* const kLayouts[] = {"RGB32",         "RGB888",         "Grayscale8",           "Grayscale16",
                                "RGBA64",        "ARGB32",         "ARGB32_Premultiplied", "Indexed8 colour",
                                "Indexed8 grey", "Indexed8 alpha", "Indexed8 small grey",  "Mono",
                                "MonoLSB",       "Mono white",     "MonoLSB white"};

}  // namespace

class TestResamplerPaths : public QObject {
    Q_OBJECT
private slots:
    void everyLayoutAndSize_data();
    void everyLayoutAndSize();
    void identityIsPixelForPixel_data();
    void identityIsPixelForPixel();
    void exactCellsReadInPlace_data();
    void exactCellsReadInPlace();
    void exactCellsOnlyWhereReadDirectly();
    void tallPicturesOutgrowNarrowSums_data();
    void tallPicturesOutgrowNarrowSums();
    void greyAndColourRowsMixed();
    void rowsHandedOnInRuns_data();
    void rowsHandedOnInRuns();
    void wideRowsReadAColumnAtATime_data();
    void wideRowsReadAColumnAtATime();
    void rowsInAnyOrder_data();
    void rowsInAnyOrder();
    void sinkTakesRowsInAnyOrder_data();
    void sinkTakesRowsInAnyOrder();
};

void TestResamplerPaths::everyLayoutAndSize_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("glyph");
    // Smaller and larger than the glyph, widths that leave a tail after
    // 16-byte steps, tall pictures whose rows sit wholly inside glyph rows,
    // short wide ones whose rows straddle them, and other result sizes.
    const QSize sizes[] = {{1, 1}, {5, 7}, {17, 33}, {33, 700}, {1000, 37}, {40, 20}, {21, 96}};
    const QSize glyphs[] = {{16, 32}, {5, 3}};
    for (const char* layout : kLayouts)
        for (const QSize size : sizes)
            for (const QSize glyph : glyphs) {
                if (glyph.width() == 5 && size.width() > 40)
                    continue;
                QTest::addRow("%s %dx%d to %dx%d", layout, size.width(), size.height(), glyph.width(), glyph.height())
                    << QString::fromLatin1(layout) << size << glyph;
            }
}

void TestResamplerPaths::everyLayoutAndSize()
{
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    QFETCH(QSize, glyph);
    const Made m =
        Make(layout, size.width(), size.height(), quint32(qHash(layout) ^ (size.width() * 31 + size.height())));
    QVERIFY(!m.image.isNull());
    QCOMPARE(CopyImage(m.image, glyph.width(), glyph.height()), AreaAverage(m.colours, glyph.width(), glyph.height()));
}

void TestResamplerPaths::identityIsPixelForPixel_data()
{
    QTest::addColumn<QString>("layout");
    for (const char* layout : kLayouts)
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

void TestResamplerPaths::identityIsPixelForPixel()
{
    // A picture of the glyph's size (a sheet's cell) gives its own colours
    // over white, exactly, and the area average agrees.
    QFETCH(QString, layout);
    const Made m = Make(layout, 16, 32, 1616);
    const QImage out = CopyImage(m.image, 16, 32);
    QCOMPARE(out.format(), QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(out.pixel(x, y) | 0xFF000000u, m.colours.At(x, y) | 0xFF000000u);
    QCOMPARE(out, AreaAverage(m.colours, 16, 32));
    // A cell viewed in place in a larger picture, as a sheet reads it.
    const Made sheet = Make(layout, 48, 64, 4864);
    if (sheet.image.depth() >= 8) {
        const QImage cell(sheet.image.constScanLine(32) + 16 * (sheet.image.depth() / 8), 16, 32,
                          sheet.image.bytesPerLine(), sheet.image.format());
        QImage view = cell;
        view.setColorTable(sheet.image.colorTable());
        const QImage got = CopyImage(view, 16, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(got.pixel(x, y) | 0xFF000000u, sheet.colours.At(16 + x, 32 + y) | 0xFF000000u);
    }
}

void TestResamplerPaths::exactCellsReadInPlace_data()
{
    QTest::addColumn<QString>("layout");
    for (const char* layout : kLayouts)
        if (QByteArray(layout) != "Grayscale16" && QByteArray(layout) != "RGBA64")
            QTest::newRow(layout) << QString::fromLatin1(layout);
}

void TestResamplerPaths::exactCellsReadInPlace()
{
    // A 16 x 32 cell of a sheet read straight from the sheet's rows: bit x
    // of row y set exactly where the cell's pixel over white is not exact
    // white, at any place in the sheet (bit offsets inside a byte for 1-bit
    // rows), and the same bits as the identity copy of the cell.
    QFETCH(QString, layout);
    Made sheet = Make(layout, 53, 70, 5370);
    QImage& image = sheet.image;
    if (image.depth() >= 24 || image.format() == QImage::Format_Grayscale8) {
        // Exact white here and there, and white with one level off it.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = (y * 3) % 5; x < image.width(); x += 5) {
                const QRgb p = (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(255, 254, 255);
                image.setPixel(x, y, image.format() == QImage::Format_Grayscale8 ? qRgb(255, 255, 255) : p);
                sheet.colours.px[std::size_t(y) * 53 + x] =
                    image.format() == QImage::Format_Grayscale8 ? qRgb(255, 255, 255) : p;
            }
        }
    }
    AreaResampler exact(16, 32, 16, 32);
    int set = 0, clear = 0;
    for (const QPoint at : {QPoint(0, 0), QPoint(16, 32), QPoint(37, 38), QPoint(3, 1)}) {
        std::uint16_t masks[32] = {};
        QVERIFY(exact.ExactCellMasks(image, at.x(), at.y(), masks));
        const QImage copy = CopyImage(image.copy(at.x(), at.y(), 16, 32), 16, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool ink = (sheet.colours.At(at.x() + x, at.y() + y) & 0xFFFFFFu) != 0xFFFFFFu;
                const bool bit = (masks[y] >> x) & 1u;
                QVERIFY2(bit == ink,
                         qPrintable(
                             QStringLiteral("cell at (%1, %2), pixel (%3, %4)").arg(at.x()).arg(at.y()).arg(x).arg(y)));
                QCOMPARE(bit, (copy.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu);
                ++(bit ? set : clear);
            }
        }
    }
    QVERIFY(set > 0);
    QVERIFY(clear > 0 || layout.startsWith(QLatin1String("Indexed8")) || layout == QLatin1String("Mono")
            || layout == QLatin1String("MonoLSB"));
}

void TestResamplerPaths::exactCellsOnlyWhereReadDirectly()
{
    // Nothing is read, and nothing written, for a cell outside the picture,
    // a layout whose rows are converted first, or a resampler that is not
    // pixel for pixel.
    const Made rgb = Make(QStringLiteral("RGB888"), 40, 40, 1);
    const Made deep = Make(QStringLiteral("Grayscale16"), 40, 40, 2);
    std::uint16_t masks[32];
    std::fill(std::begin(masks), std::end(masks), std::uint16_t(0xABCD));
    AreaResampler exact(16, 32, 16, 32);
    QVERIFY(!exact.ExactCellMasks(rgb.image, 25, 0, masks));
    QVERIFY(!exact.ExactCellMasks(rgb.image, 0, 9, masks));
    QVERIFY(!exact.ExactCellMasks(rgb.image, -1, 0, masks));
    QVERIFY(!exact.ExactCellMasks(deep.image, 0, 0, masks));
    AreaResampler scaled(32, 64, 16, 32);
    QVERIFY(!scaled.ExactCellMasks(rgb.image, 0, 0, masks));
    for (const std::uint16_t m : masks)
        QCOMPARE(m, std::uint16_t(0xABCD));
    QVERIFY(exact.ExactCellMasks(rgb.image, 24, 8, masks));
}

void TestResamplerPaths::tallPicturesOutgrowNarrowSums_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("height");
    // 9,000 and 20,000 rows: 281 and 625 rows to a glyph row, each summed
    // before it is spread across, all near 255.
    for (const char* layout :
         {"RGB888", "Grayscale8", "Indexed8 grey", "Indexed8 small grey", "Indexed8 colour", "Mono", "Mono white"})
        for (int height : {9000, 20000})
            QTest::addRow("%s 3x%d", layout, height) << QString::fromLatin1(layout) << height;
}

void TestResamplerPaths::tallPicturesOutgrowNarrowSums()
{
    QFETCH(QString, layout);
    QFETCH(int, height);
    const Made m = Make(layout, 3, height, quint32(height), true);
    QCOMPARE(CopyImage(m.image, 16, 32), AreaAverage(m.colours, 16, 32));
    // All white stays exactly white; one grey-level step below white in the
    // last row still shows in the last glyph row, and only there.
    QImage white(3, height, QImage::Format_Grayscale8);
    white.fill(255);
    QImage out = CopyImage(white, 16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(out.pixel(x, y), qRgb(255, 255, 255));
    white.scanLine(height - 1)[2] = 254;
    out = CopyImage(white, 16, 32);
    QCOMPARE(out.pixel(15, 31), qRgb(254, 254, 254));
    QCOMPARE(out.pixel(15, 30), qRgb(255, 255, 255));
}

void TestResamplerPaths::greyAndColourRowsMixed()
{
    // Rows of one picture may come in different layouts: grey and colour
    // rows alternate, the sums of both meet in the same glyph rows.
    const int w = 37, h = 2000;
    const Made grey = Make("Grayscale8", w, h, 7, true);
    const Made colour = Make("RGB888", w, h, 8, true);
    Colours expected = colour.colours;
    AreaResampler resampler(w, h, 16, 32);
    for (int y = 0; y < h; ++y) {
        const bool useGrey = (y / 3) % 2 == 0;
        resampler.AddRow(useGrey ? grey.image : colour.image, y);
        if (useGrey)
            for (int x = 0; x < w; ++x)
                expected.px[std::size_t(y) * w + x] = grey.colours.At(x, y);
    }
    QCOMPARE(resampler.RowsAdded(), h);
    QCOMPARE(resampler.Result(), AreaAverage(expected, 16, 32));
}

void TestResamplerPaths::rowsHandedOnInRuns_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("longestRun");
    // Runs of rows as a decoder's sink hands them on: one to four rows, and
    // up to 300 as narrow rows go; tall enough that runs meet the 16-bit
    // sums' spill and glyph-row borders.
    for (const char* layout : {"RGB888", "Grayscale8", "RGB32", "Indexed8 small grey", "Indexed8 colour", "Mono"})
        for (const QSize size : {QSize(45, 9001), QSize(1000, 37), QSize(70, 333), QSize(1, 20000)})
            for (int longestRun : {4, 300})
                QTest::addRow("%s %dx%d, runs up to %d", layout, size.width(), size.height(), longestRun)
                    << QString::fromLatin1(layout) << size << longestRun;
}

void TestResamplerPaths::rowsHandedOnInRuns()
{
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    QFETCH(int, longestRun);
    const Made m = Make(layout, size.width(), size.height(), 77, true);
    QRandomGenerator random(78);
    AreaResampler resampler(size.width(), size.height(), 16, 32);
    for (int y = 0; y < size.height();) {
        const int run = std::min(1 + int(random.bounded(longestRun)), size.height() - y);
        resampler.AddRows(m.image, y, run);
        y += run;
    }
    QCOMPARE(resampler.RowsAdded(), size.height());
    QCOMPARE(resampler.Result(), AreaAverage(m.colours, 16, 32));
}

void TestResamplerPaths::wideRowsReadAColumnAtATime_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("glyph");
    // Rows past the wide-row width, each layout read a glyph column's
    // pixels at a time: one row spread over several glyph rows, and rows
    // that would otherwise be summed whole inside one glyph row. Small
    // glyphs keep the pixel-by-pixel average quick.
    const int w = AreaResampler::kWideRow;
    for (const char* layout : kLayouts) {
        QTest::addRow("%s %dx1 to 5x3", layout, w + 3) << QString::fromLatin1(layout) << QSize(w + 3, 1) << QSize(5, 3);
        QTest::addRow("%s %dx3 to 7x2", layout, w + 5) << QString::fromLatin1(layout) << QSize(w + 5, 3) << QSize(7, 2);
    }
}

void TestResamplerPaths::wideRowsReadAColumnAtATime()
{
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    QFETCH(QSize, glyph);
    const Made m = Make(layout, size.width(), size.height(), quint32(size.height()));
    QVERIFY(!m.image.isNull());
    QCOMPARE(CopyImage(m.image, glyph.width(), glyph.height()), AreaAverage(m.colours, glyph.width(), glyph.height()));
}

namespace {

// The rows 0 to h - 1 in an order: "interlaced" (every 8th row from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1), "reversed" or
// "shuffled".
QList<int> RowOrder(const QString& order, int h)
{
    QList<int> rows;
    if (order == QLatin1String("interlaced")) {
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < h; y += step[pass])
                rows << y;
        return rows;
    }
    for (int y = 0; y < h; ++y)
        rows << y;
    if (order == QLatin1String("reversed"))
        std::reverse(rows.begin(), rows.end());
    else
        std::shuffle(rows.begin(), rows.end(), QRandomGenerator(h));
    return rows;
}

}  // namespace

void TestResamplerPaths::rowsInAnyOrder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QString>("order");
    // Source rows straddling two glyph rows (45 and 37 rows to 32, 7 to 3),
    // rows wholly inside one (700, 9,000: the 16-bit sums spill), fewer
    // rows than the glyph's, the glyph's own size, and rows past the
    // wide-row width.
    const QSize sizes[] = {{17, 45}, {33, 700}, {1000, 37}, {5, 7}, {16, 32}, {3, 9000}};
    for (const char* layout : kLayouts) {
        for (const QSize size : sizes)
            for (const char* order : {"interlaced", "reversed", "shuffled"})
                QTest::addRow("%s %dx%d %s", layout, size.width(), size.height(), order)
                    << QString::fromLatin1(layout) << size << QSize(16, 32) << QString::fromLatin1(order);
        QTest::addRow("%s %dx7 to 5x3 interlaced", layout, 40)
            << QString::fromLatin1(layout) << QSize(40, 7) << QSize(5, 3) << QStringLiteral("interlaced");
    }
    for (const char* layout : {"RGB888", "Indexed8 colour", "Mono"})
        QTest::addRow("%s %dx3 to 7x2 reversed", layout, AreaResampler::kWideRow + 5)
            << QString::fromLatin1(layout) << QSize(AreaResampler::kWideRow + 5, 3) << QSize(7, 2)
            << QStringLiteral("reversed");
}

void TestResamplerPaths::rowsInAnyOrder()
{
    // Each row added at its place in another order gives the area average,
    // which is what the rows in order give.
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    QFETCH(QSize, glyph);
    QFETCH(QString, order);
    const Made m = Make(layout, size.width(), size.height(), quint32(size.width() * 7 + size.height()));
    AreaResampler resampler(size.width(), size.height(), glyph.width(), glyph.height());
    const QList<int> rows = RowOrder(order, size.height());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(resampler.Result(), QImage());
        resampler.AddRowAt(m.image, rows[i], rows[i]);
    }
    QCOMPARE(resampler.RowsAdded(), size.height());
    const QImage expected = AreaAverage(m.colours, glyph.width(), glyph.height());
    QCOMPARE(resampler.Result(), expected);
    QCOMPARE(CopyImage(m.image, glyph.width(), glyph.height()), expected);
}

void TestResamplerPaths::sinkTakesRowsInAnyOrder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("inOrder");
    // The sink batches rows of at most 256 bytes 256 at a time, rows of up
    // to 1 MB 8 at a time and longer ones alone: rows in order first (none,
    // part of a batch, more than one batch), then the rest interlaced.
    for (const char* layout : {"RGB888", "Grayscale8", "Indexed8 colour", "ARGB32", "Mono"})
        for (const QSize size : {QSize(50, 777), QSize(300, 45), QSize(AreaResampler::kWideRow / 2, 11)})
            for (int inOrder : {0, 5, 300})
                QTest::addRow("%s %dx%d, %d rows in order", layout, size.width(), size.height(), inOrder)
                    << QString::fromLatin1(layout) << size << inOrder;
}

void TestResamplerPaths::sinkTakesRowsInAnyOrder()
{
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    QFETCH(int, inOrder);
    const Made m = Make(layout, size.width(), size.height(), quint32(size.height()));
    GlyphSink sink(16, 32);
    QVERIFY(sink.TakesRowsInAnyOrder());
    QVERIFY(sink.Start(size.width(), size.height(), m.image.format(), m.image.colorTable()));
    const int first = std::min(inOrder, size.height());
    QList<int> rows;
    for (int y = 0; y < first; ++y)
        rows << y;
    for (int y : RowOrder(QStringLiteral("interlaced"), size.height() - first))
        rows << first + y;
    const std::size_t bytes = std::size_t((qint64(size.width()) * m.image.depth() + 7) / 8);
    for (int y : rows) {
        std::memcpy(sink.Row(y), m.image.constScanLine(y), bytes);
        sink.RowDone(y);
    }
    QCOMPARE(sink.Glyph(), CopyImage(m.image, 16, 32));
}

QTEST_GUILESS_MAIN(TestResamplerPaths)
#include "tst_resamplerpaths.moc"
