// TIFF samples read as what they are, in files written with libtiff: a
// palette index beside an alpha sample goes through the colour map and its
// alpha is laid over white, at every depth a palette takes (1 to 16 bits);
// grey and colour with alpha likewise at 8 and 16 bits; in one plane and in
// planes of their own, alpha associated or not. Each glyph is checked
// against bits worked out by hand. The orientation tag is kept as stored,
// not applied.

#include "glyph/LoadGlyph.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <vector>

namespace {

// The picture, a character a pixel: '#' black and '.' white, opaque; 't'
// black and wholly transparent; 'h' black and 'w' white, at half alpha.
// Rows 4 to 30 are white.
const char* const kTop[] = {"#.#..##.t#hw.h.#", "tttttttt########", "wwwwhhhh....####", "#..............."};
const char* const kBottom = "...............#";

// Its glyph, worked out by hand: black at any alpha but 0 is ink; white at
// any alpha, and anything wholly transparent, is paper.
const char* const kTopBits[] = {"1010011001100101", "0000000011111111", "0000111100001111", "1000000000000000"};
const char* const kBottomBits = "0000000000000001";

char PixelAt(int x, int y)
{
    if (y < 4)
        return kTop[y][x];
    return y == 31 ? kBottom[x] : '.';
}

enum class Kind { Palette, Grey, MinIsWhite, Rgb };

struct Layout {
    Kind kind;
    int bits;
    int alpha;  // EXTRASAMPLE_ASSOCALPHA or EXTRASAMPLE_UNASSALPHA
    bool separate;
    int orientation = ORIENTATION_TOPLEFT;
};

// The samples of pixel (x, y) in the layout: the index or the colour
// samples, then the alpha; values of `bits` bits.
std::vector<quint32> SamplesOf(const Layout& l, int x, int y)
{
    const quint32 max = l.bits == 32 ? 0xFFFFFFFFu : (quint32(1) << l.bits) - 1;
    const char c = PixelAt(x, y);
    // Half alpha, but never 0: a 1-bit alpha has only 0 and 1.
    const quint32 alpha = c == 't' ? 0 : (c == 'h' || c == 'w') ? std::max<quint32>(1, max / 2) : max;
    const bool white = c == '.' || c == 'w';
    const bool associated = l.alpha == EXTRASAMPLE_ASSOCALPHA;
    if (l.kind == Kind::Palette)
        return {white ? 1u : 0u, alpha};  // index 0 black, 1 white
    // The colour's level, premultiplied where the alpha is associated.
    const quint32 level = white ? (associated ? alpha : max) : 0;
    if (l.kind == Kind::Grey)
        return {level, alpha};
    if (l.kind == Kind::MinIsWhite)
        return {(associated ? alpha : max) - level, alpha};
    return {level, level, level, alpha};
}

// Packs samples of `bits` bits into a row, the first in the high bits.
class RowPacker {
public:
    explicit RowPacker(int bits) : m_bits(bits) {}
    void Put(quint32 v)
    {
        if (m_bits == 16) {
            const quint16 s = quint16(v);
            const auto* b = reinterpret_cast<const uchar*>(&s);  // the machine's order, as libtiff takes it
            bytes.push_back(b[0]);
            bytes.push_back(b[1]);
            return;
        }
        for (int k = m_bits - 1; k >= 0; --k) {
            if (m_used % 8 == 0)
                bytes.push_back(0);
            if ((v >> k) & 1)
                bytes.back() |= uchar(0x80 >> (m_used % 8));
            ++m_used;
        }
    }
    std::vector<uchar> bytes;

private:
    int m_bits;
    int m_used = 0;
};

// The 16 x 32 picture in the layout, uncompressed, written by libtiff.
QByteArray WriteTiff(const Layout& l)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QByteArray();
    const QString path = dir.filePath(QStringLiteral("picture.tif"));
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return QByteArray();
    const int colourSamples = l.kind == Kind::Rgb ? 3 : 1;
    const int samples = colourSamples + 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 32u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8u);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, l.orientation);
    const uint16_t extra[] = {uint16_t(l.alpha)};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    const int photometric[] = {PHOTOMETRIC_PALETTE, PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_RGB};
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric[int(l.kind)]);
    std::vector<uint16_t> map;
    if (l.kind == Kind::Palette) {
        // Black, white, then a mid grey for every other entry.
        const std::size_t entries = std::size_t(1) << l.bits;
        map.assign(entries, 0x8080);
        map[0] = 0;
        map[1] = 0xFFFF;
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    }
    bool ok = true;
    const int planes = l.separate ? samples : 1;
    for (int p = 0; p < planes && ok; ++p) {
        for (int y = 0; y < 32 && ok; ++y) {
            RowPacker row(l.bits);
            for (int x = 0; x < 16; ++x) {
                const std::vector<quint32> s = SamplesOf(l, x, y);
                for (int k = 0; k < samples; ++k)
                    if (!l.separate || k == p)
                        row.Put(s[std::size_t(k)]);
            }
            ok = TIFFWriteScanline(tif, row.bytes.data(), uint32_t(y), uint16_t(p)) >= 0;
        }
    }
    TIFFClose(tif);
    QFile file(path);
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The glyph's rows as bits, '1' for a set (not exact white) pixel.
QStringList BitsOf(const QImage& glyph)
{
    QStringList rows;
    for (int y = 0; y < glyph.height(); ++y) {
        QString row;
        for (int x = 0; x < glyph.width(); ++x)
            row += (glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? QLatin1Char('0') : QLatin1Char('1');
        rows << row;
    }
    return rows;
}

QStringList ExpectedBits()
{
    QStringList rows;
    for (const char* r : kTopBits)
        rows << QString::fromLatin1(r);
    while (rows.size() < 31)
        rows << QStringLiteral("0000000000000000");
    rows << QString::fromLatin1(kBottomBits);
    return rows;
}

}  // namespace

class TestTiffSamples : public QObject {
    Q_OBJECT
private slots:
    void alphaBesideTheColour_data();
    void alphaBesideTheColour();
    void orientationIsKeptAsStored();
};

void TestTiffSamples::alphaBesideTheColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("separate");
    const struct {
        Kind kind;
        const char* name;
        QList<int> bits;
    } kinds[] = {{Kind::Palette, "palette", {1, 2, 4, 8, 16}},
                 {Kind::Grey, "grey", {8, 16}},
                 {Kind::MinIsWhite, "min-is-white", {8, 16}},
                 {Kind::Rgb, "rgb", {8, 16}}};
    for (const auto& k : kinds)
        for (int bits : k.bits)
            for (int alpha : {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_ASSOCALPHA})
                for (bool separate : {false, true})
                    QTest::addRow("%s %d-bit %s%s", k.name, bits,
                                  alpha == EXTRASAMPLE_ASSOCALPHA ? "associated" : "unassociated",
                                  separate ? " planes" : "")
                        << int(k.kind) << bits << alpha << separate;
}

void TestTiffSamples::alphaBesideTheColour()
{
    QFETCH(int, kind);
    QFETCH(int, bits);
    QFETCH(int, alpha);
    QFETCH(bool, separate);
    const QByteArray file = WriteTiff({Kind(kind), bits, alpha, separate});
    QVERIFY(!file.isEmpty());
    const GlyphLoad load = DecodeGlyphData(file);
    QVERIFY2(load.ok(), qPrintable(load.reason));
    QCOMPARE(load.pictureSize, QSize(16, 32));
    QCOMPARE(BitsOf(load.glyph), ExpectedBits());
}

void TestTiffSamples::orientationIsKeptAsStored()
{
    // Orientation 3 says the rows are stored turned half round; the load
    // keeps them as stored (the ink of the first stored row stays on top).
    for (const Kind kind : {Kind::Palette, Kind::Rgb}) {
        const QByteArray file = WriteTiff({kind, 8, EXTRASAMPLE_UNASSALPHA, false, ORIENTATION_BOTRIGHT});
        QVERIFY(!file.isEmpty());
        const GlyphLoad load = DecodeGlyphData(file);
        QVERIFY2(load.ok(), qPrintable(load.reason));
        QCOMPARE(BitsOf(load.glyph), ExpectedBits());
    }
}

QTEST_GUILESS_MAIN(TestTiffSamples)
#include "tst_tiffsamples.moc"
