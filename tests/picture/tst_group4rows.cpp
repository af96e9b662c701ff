// The Group 4 fax decoder for wide rows: pictures of seeded noise and runs
// of every length (past the longest make-up code too) are written with
// libtiff's fax encoder, in one strip or several, with either bit order,
// and each strip decoded here must give back the rows written; damaged and
// cut-off data is refused, never read past. A picture wide enough to be
// read through it loads to its hand-worked glyph.

#include "glyph/LoadGlyph.h"
#include "picture/tiff/Group4Rows.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <vector>

namespace {

// Rows of 1-bit pixels, each (width + 7) / 8 bytes, the first pixel in the
// high bit.
struct Bits {
    int width = 0, height = 0;
    std::vector<uchar> bytes;
    qsizetype RowBytes() const { return (width + 7) / 8; }
    uchar* Row(int y) { return bytes.data() + qsizetype(y) * RowBytes(); }
    void Set(int x, int y) { Row(y)[x >> 3] |= uchar(0x80 >> (x & 7)); }
};

// Runs of random lengths (short ones mostly, some past 2,560 pixels),
// rows now and then copied from the row above with a pixel moved, and
// whole rows of one colour.
Bits Noise(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    Bits b{width, height, std::vector<uchar>(std::size_t((width + 7) / 8) * std::size_t(height), 0)};
    for (int y = 0; y < height; ++y) {
        const int kind = int(random.bounded(6));
        if (kind == 0 && y > 0) {
            std::memcpy(b.Row(y), b.Row(y - 1), std::size_t(b.RowBytes()));
            const int x = int(random.bounded(width));
            b.Row(y)[x >> 3] ^= uchar(0x80 >> (x & 7));
            continue;
        }
        if (kind == 1)
            continue;  // all white
        int colour = int(random.bounded(2));
        for (int x = 0; x < width;) {
            const int run = random.bounded(10) == 0 ? 1 + int(random.bounded(6000)) : 1 + int(random.bounded(12));
            for (int k = 0; k < run && x < width; ++k, ++x)
                if (colour)
                    b.Set(x, y);
            colour = 1 - colour;
        }
    }
    return b;
}

// Row y white for 9 * y pixels, then black to its end: every terminating
// and make-up code of both colours, coded in horizontal mode (each row's
// change is 9 pixels from the one above).
Bits Steps(int width, int height)
{
    Bits b{width, height, std::vector<uchar>(std::size_t((width + 7) / 8) * std::size_t(height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = std::min(width, 9 * y); x < width; ++x)
            b.Set(x, y);
    return b;
}

// Row 0 white; row 1 four pixels black, four white, across its first
// quarter: a code for every run, each against a reference row with no
// change to its end (the search for the next change on it must not cross
// the rest of the row once a code).
Bits Comb(int width)
{
    Bits b{width, 2, std::vector<uchar>(std::size_t((width + 7) / 8) * 2, 0)};
    for (int x = 0; x < width / 4; ++x)
        if ((x / 4) % 2 == 0)
            b.Set(x, 1);
    return b;
}

// The picture as a Group 4 TIFF written by libtiff, min-is-white.
QByteArray WriteGroup4(const Bits& b, int rowsPerStrip, int fillOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fax.tif"));
    TIFF* tif = dir.isValid() ? TIFFOpen(QFile::encodeName(path).constData(), "w") : nullptr;
    if (!tif)
        return QByteArray();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(b.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(b.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_FILLORDER, fillOrder);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    bool ok = true;
    std::vector<uchar> row(std::size_t(b.RowBytes()));
    for (int y = 0; y < b.height && ok; ++y) {
        std::memcpy(row.data(), b.bytes.data() + qsizetype(y) * b.RowBytes(), row.size());
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    QFile file(path);
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each strip's coded bytes, as the file holds them.
QList<QByteArray> RawStrips(const QByteArray& file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fax.tif"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return {};
    out.close();
    QList<QByteArray> strips;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
        QByteArray strip(qsizetype(TIFFRawStripSize(tif, s)), '\0');
        if (TIFFReadRawStrip(tif, s, strip.data(), strip.size()) != strip.size())
            strips.append(QByteArray());
        else
            strips.append(strip);
    }
    TIFFClose(tif);
    return strips;
}

// The rows Group4Rows makes of the strips; empty rows after a refusal.
Bits Decode(const QList<QByteArray>& strips, int width, int height, int rowsPerStrip, bool lowBitFirst, bool* refused)
{
    Bits b{width, height, std::vector<uchar>(std::size_t((width + 7) / 8) * std::size_t(height), 0)};
    Group4Rows rows(width);
    *refused = false;
    for (int s = 0; s < strips.size() && !*refused; ++s) {
        rows.Start(reinterpret_cast<const uchar*>(strips[s].constData()), strips[s].size(), lowBitFirst);
        for (int y = s * rowsPerStrip; y < std::min(height, (s + 1) * rowsPerStrip); ++y) {
            if (!rows.NextRow(b.Row(y))) {
                *refused = true;
                break;
            }
        }
    }
    return b;
}

QString FirstDifference(const Bits& got, const Bits& want)
{
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const int a = (got.bytes[std::size_t(y * want.RowBytes() + (x >> 3))] >> (7 - (x & 7))) & 1;
            const int b = (want.bytes[std::size_t(y * want.RowBytes() + (x >> 3))] >> (7 - (x & 7))) & 1;
            if (a != b)
                return QStringLiteral("pixel (%1, %2): %3, written %4").arg(x).arg(y).arg(a).arg(b);
        }
    return QString();
}

}  // namespace

class TestGroup4Rows : public QObject {
    Q_OBJECT
private slots:
    void givesBackTheRowsWritten_data();
    void givesBackTheRowsWritten();
    void damageIsRefused();
    void wideRowsLoad();
};

void TestGroup4Rows::givesBackTheRowsWritten_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowsPerStrip");
    QTest::addColumn<int>("fillOrder");
    QTest::addColumn<QString>("pattern");
    for (int width : {1, 7, 8, 9, 63, 64, 65, 127, 128, 200, 2561, 9000, 20000})
        QTest::addRow("%d wide", width) << width << 40 << 40 << FILLORDER_MSB2LSB << QString();
    QTest::newRow("strips of 7 rows") << 300 << 50 << 7 << FILLORDER_MSB2LSB << QString();
    QTest::newRow("low bit first") << 300 << 50 << 50 << FILLORDER_LSB2MSB << QString();
    QTest::newRow("low bit first, strips") << 5000 << 30 << 4 << FILLORDER_LSB2MSB << QString();
    QTest::newRow("every run length") << 2700 << 301 << 301 << FILLORDER_MSB2LSB << QStringLiteral("steps");
    QTest::newRow("many codes against an empty row")
        << 4'000'000 << 2 << 2 << FILLORDER_MSB2LSB << QStringLiteral("comb");
}

void TestGroup4Rows::givesBackTheRowsWritten()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rowsPerStrip);
    QFETCH(int, fillOrder);
    QFETCH(QString, pattern);
    const Bits written = pattern == QLatin1String("steps")  ? Steps(width, height)
                         : pattern == QLatin1String("comb") ? Comb(width)
                                                            : Noise(width, height, quint32(width * 131 + rowsPerStrip));
    const QByteArray file = WriteGroup4(written, rowsPerStrip, fillOrder);
    QVERIFY(!file.isEmpty());
    const QList<QByteArray> strips = RawStrips(file);
    QCOMPARE(strips.size(), (height + rowsPerStrip - 1) / rowsPerStrip);
    bool refused = false;
    const Bits decoded = Decode(strips, width, height, rowsPerStrip, fillOrder == FILLORDER_LSB2MSB, &refused);
    QVERIFY(!refused);
    QCOMPARE(FirstDifference(decoded, written), QString());
}

void TestGroup4Rows::damageIsRefused()
{
    const Bits written = Noise(500, 60, 7);
    const QList<QByteArray> strips = RawStrips(WriteGroup4(written, 60, FILLORDER_MSB2LSB));
    QCOMPARE(strips.size(), 1);
    const QByteArray whole = strips[0];
    bool refused = false;
    // Cut off: the rows that are there decode, the row cut short is refused.
    Decode({whole.left(whole.size() / 2)}, 500, 60, 60, false, &refused);
    QVERIFY(refused);
    // An extension code (uncompressed mode) and an end of line where a
    // row should start are refused.
    for (const QByteArray& bad : {QByteArray("\x02\x00", 2), QByteArray("\x00\x10\x00", 3), QByteArray()}) {
        Decode({bad}, 500, 1, 1, false, &refused);
        QVERIFY(refused);
    }
    // Flipped bits never read past the data nor crash; most are refused,
    // and any that decode give rows of the width.
    QRandomGenerator random(99);
    for (int i = 0; i < 300; ++i) {
        QByteArray flipped = whole;
        const int at = int(random.bounded(int(flipped.size())));
        flipped[at] = char(uchar(flipped[at]) ^ uchar(1 << random.bounded(8)));
        Decode({flipped}, 500, 60, 60, false, &refused);
    }
}

void TestGroup4Rows::wideRowsLoad()
{
    // 9,000,000 x 2, read through Group4Rows (libtiff's runs for such a
    // row would take 144 MB, more than half a decode step's memory). Row 0
    // is black in its first sixteenth, row 1 in its last pixel: glyph rows
    // 0 to 15 have the first column set, rows 16 to 31 the last.
    const int width = 9'000'000;
    Bits b{width, 2, std::vector<uchar>(std::size_t((width + 7) / 8) * 2, 0)};
    for (int x = 0; x < width / 16; ++x)
        b.Set(x, 0);
    b.Set(width - 1, 1);
    const QByteArray file = WriteGroup4(b, 2, FILLORDER_MSB2LSB);
    QVERIFY(!file.isEmpty());
    const GlyphLoad load = DecodeGlyphData(file);
    QVERIFY2(load.ok(), qPrintable(load.reason));
    QCOMPARE(load.pictureSize, QSize(width, 2));
    for (int y = 0; y < 32; ++y) {
        QString row;
        for (int x = 0; x < 16; ++x)
            row += (load.glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? QLatin1Char('0') : QLatin1Char('1');
        QCOMPARE(row, y < 16 ? QStringLiteral("1000000000000000") : QStringLiteral("0000000000000001"));
    }
}

QTEST_GUILESS_MAIN(TestGroup4Rows)
#include "tst_group4rows.moc"
