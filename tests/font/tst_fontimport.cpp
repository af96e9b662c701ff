// The parts of the font import, each against facts worked out by hand: the
// character ranges, where a glyph lands in the 16 x 32 cell, the console
// font reader (both versions, Unicode tables, damaged files), FreeType's
// bitmap fonts placed pixel for pixel, and the text preview picture.

#include "font/CharRange.h"
#include "font/FontFile.h"
#include "font/FontImport.h"
#include "font/GlyphPlacement.h"
#include "font/PsfFont.h"
#include "font/TextPreview.h"
#include "tests/support/FontFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace fontfixtures;

namespace {

// The rows of a width x height block of ink with its top left at (left, top),
// cut to the cell.
GlyphRows Box(int left, int top, int width, int height)
{
    GlyphRows rows{};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (x >= 0 && x < 16 && y >= 0 && y < 32)
                rows[std::size_t(y)] |= std::uint16_t(1u << x);
    return rows;
}

// Row y of a console glyph bitmap as 8-bit rows, placed at (left, top).
GlyphRows FromBytes(const std::vector<std::uint8_t>& bytes, int left, int top)
{
    GlyphRows rows{};
    for (std::size_t y = 0; y < bytes.size(); ++y)
        for (int x = 0; x < 8; ++x)
            if ((bytes[y] >> (7 - x)) & 1u)
                rows[std::size_t(top) + y] |= std::uint16_t(1u << (left + x));
    return rows;
}

}  // namespace

class TestFontImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void charRanges_data();
    void charRanges();
    void charRangeErrors_data();
    void charRangeErrors();
    void cellOrigin_data();
    void cellOrigin();
    void placeClips();
    void fitSpan_data();
    void fitSpan();
    void consoleFontVersion1WithTable();
    void consoleFontVersion2();
    void damagedConsoleFonts_data();
    void damagedConsoleFonts();
    void bitmapFontPlacement_data();
    void bitmapFontPlacement();
    void charRemaps();
    void charsetConversion();
    void inkPastTheCell_data();
    void inkPastTheCell();
    void eachGlyphKeptWhole();
    void largeConsoleCells();
    void multiMemberGzip();
    void unreadableGlyphs();
    void emptyFamilyIsUnnamed();
    void typeOneIsAFontFile();
    void notFonts_data();
    void notFonts();
    void preview();
    void previewRefusals();

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestFontImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteFile(Path("font.bdf"), Bdf()));
    const QByteArray packed = Gzip(Bdf());
    QVERIFY2(!packed.isEmpty(), "the gzip program is needed to pack fixtures");
    QVERIFY(WriteFile(Path("font.bdf.gz"), packed));
}

void TestFontImport::charRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("chars");
    QTest::addColumn<QList<int>>("blocks");
    QTest::newRow("one code") << "65" << QList<int>{65} << QList<int>{32};
    QTest::newRow("a range") << "48-51" << QList<int>{48, 49, 50, 51} << QList<int>{24, 25};
    QTest::newRow("a list across blocks") << "1,4-5,255" << QList<int>{1, 4, 5, 255} << QList<int>{0, 2, 127};
    QTest::newRow("hex and blanks") << " 0x41 - 0x42 , 0X7e" << QList<int>{65, 66, 126} << QList<int>{32, 33, 63};
    QTest::newRow("overlaps") << "10-12,11" << QList<int>{10, 11, 12} << QList<int>{5, 6};
}

void TestFontImport::charRanges()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, chars);
    QFETCH(QList<int>, blocks);
    QString reason;
    const std::optional<CharRange> range = CharRange::Parse(text, reason);
    QVERIFY2(range, qPrintable(reason));
    QList<int> got;
    for (int c = -1; c <= 256; ++c)
        if (range->Contains(c))
            got << c;
    QCOMPARE(got, chars);
    QCOMPARE(range->Count(), chars.size());
    QCOMPARE(range->IsEmpty(), chars.isEmpty());
    const std::vector<int> touched = range->Blocks();
    QCOMPARE(QList<int>(touched.begin(), touched.end()), blocks);
}

void TestFontImport::charRangeErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a word") << "abc"
                            << "'abc' is not a character code or a range such as 32-126";
    QTest::newRow("past 255") << "0-300"
                              << "300 is past 255; the characters are 0 to 255";
    QTest::newRow("negative") << "-5"
                              << "'-5' is not a character code";
    QTest::newRow("open range") << "65-"
                                << "'65-' is not a character code";
    QTest::newRow("empty item") << "65,,66"
                                << "'' is not a character code";
    QTest::newRow("huge") << "99999999999"
                          << "'99999999999' is not a character code";
    QTest::newRow("bad hex") << "0xZZ"
                             << "'0xZZ' is not a character code";
    QTest::newRow("reversed range") << "90-65"
                                    << "'90-65' is a reversed range; write 65-90";
    QTest::newRow("a reversed part of a list") << "50-60,100-50"
                                               << "'100-50' is a reversed range; write 50-100";
    QTest::newRow("empty text") << ""
                                << "no characters given";
    QTest::newRow("blank text") << "  "
                                << "no characters given";
    QTest::newRow("remap past slot 255") << "0x2500-0x251F=>240"
                                         << "'0x2500-0x251F=>240' puts 32 characters from slot 240 on, past slot 255";
    QTest::newRow("remap to no slot") << "0x2500=>x"
                                      << "'x' after '=>' is not a slot";
    QTest::newRow("remap from past Unicode") << "0x110000=>0"
                                             << "1114112 is past the last Unicode code point";
    QTest::newRow("code past 255 not remapped") << "0x2500"
                                                << "9472 is past 255";
}

void TestFontImport::charRangeErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString got;
    QVERIFY(!CharRange::Parse(text, got));
    QVERIFY2(got.startsWith(reason), qPrintable(got));
}

void TestFontImport::charRemaps()
{
    QString reason;
    // Box drawing into slots 0 to 31.
    std::optional<CharRange> range = CharRange::Parse("0x2500-0x251F=>0", reason);
    QVERIFY2(range, qPrintable(reason));
    QCOMPARE(range->Count(), 32);
    QVERIFY(range->Remaps());
    QCOMPARE(range->SourceOf(0), char32_t(0x2500));
    QCOMPARE(range->SourceOf(31), char32_t(0x251F));
    QVERIFY(!range->Contains(32));
    QCOMPARE(range->Blocks().size(), std::size_t(16));
    // A later part decides a slot: all of Latin-1, then 'a' shows 'A', and
    // two slots swapped.
    range = CharRange::Parse("0-255,65=>97,200=>201,201=>200", reason);
    QVERIFY2(range, qPrintable(reason));
    QCOMPARE(range->Count(), 256);
    QCOMPARE(range->SourceOf(97), char32_t(65));
    QCOMPARE(range->SourceOf(65), char32_t(65));
    QCOMPARE(range->SourceOf(200), char32_t(201));
    QCOMPARE(range->SourceOf(201), char32_t(200));
    QCOMPARE(range->SourceOf(98), char32_t(98));
    // Without remapping, no slot holds another character.
    QVERIFY(!CharRange::Parse("32-126", reason)->Remaps());
    QVERIFY(!CharRange::All().Remaps());
}

void TestFontImport::cellOrigin_data()
{
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("pen");
    const int centre = int(GlyphPlacement::Align::Centre), topLeft = int(GlyphPlacement::Align::TopLeft);
    QTest::newRow("16x32 fills the cell") << QSize(16, 32) << centre << QPoint(0, 0) << 16 << 0;
    QTest::newRow("8x16 centred") << QSize(8, 16) << centre << QPoint(4, 8) << 8 << 4;
    QTest::newRow("odd spare pixel right and below") << QSize(15, 31) << centre << QPoint(0, 0) << 15 << 0;
    QTest::newRow("7x13") << QSize(7, 13) << centre << QPoint(4, 9) << 7 << 4;
    QTest::newRow("wider and taller: cut on both sides") << QSize(20, 36) << centre << QPoint(-2, -2) << 20 << -2;
    QTest::newRow("one wider") << QSize(17, 33) << centre << QPoint(-1, -1) << 17 << -1;
    QTest::newRow("top-left") << QSize(8, 16) << topLeft << QPoint(0, 0) << 0 << 8;
}

void TestFontImport::cellOrigin()
{
    QFETCH(QSize, cell);
    QFETCH(int, align);
    QFETCH(QPoint, origin);
    QFETCH(int, advance);
    QFETCH(int, pen);
    QCOMPARE(GlyphPlacement::CellOrigin(cell, GlyphPlacement::Align(align)), origin);
    QCOMPARE(GlyphPlacement::CentredPen(advance), pen);
}

namespace {

// A one-bit bitmap drawn as text ('#' ink), packed as fonts pack it, with
// every padding bit set to show that padding is no ink.
struct Drawn {
    std::vector<unsigned char> bytes;
    GlyphPlacement::MonoBitmap bitmap;
    explicit Drawn(const QStringList& rows)
    {
        const int width = int(rows.first().size()), pitch = (width + 7) / 8;
        bytes.assign(std::size_t(pitch) * rows.size(), 0);
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < pitch * 8; ++x)
                if (x >= width || rows[y][x] == u'#')
                    bytes[std::size_t(y * pitch + x / 8)] |= std::uint8_t(0x80u >> (x % 8));
        bitmap = {bytes.data(), pitch, width, int(rows.size())};
    }
};

}  // namespace

void TestFontImport::placeClips()
{
    const Drawn box3x2({"###", "###"}), box3x3({"###", "###", "###"}), box2x2({"##", "##"});
    // Inside: exactly the box, nothing clipped.
    GlyphPlacement::Placed placed = GlyphPlacement::Place(box3x2.bitmap, QPoint(13, 30));
    QCOMPARE(placed.rows, Box(13, 30, 3, 2));
    QVERIFY(!placed.clipped);
    // Over the right and bottom edges: the part inside, clipped.
    placed = GlyphPlacement::Place(box3x3.bitmap, QPoint(14, 30));
    QCOMPARE(placed.rows, Box(14, 30, 2, 2));
    QVERIFY(placed.clipped);
    // Over the top left.
    placed = GlyphPlacement::Place(box2x2.bitmap, QPoint(-1, -1));
    QCOMPARE(placed.rows, Box(0, 0, 1, 1));
    QVERIFY(placed.clipped);
    // Paper outside the cell is no clipping, and padding bits are no ink.
    const Drawn left2({"##.."});
    placed = GlyphPlacement::Place(left2.bitmap, QPoint(14, 0));
    QCOMPARE(placed.rows, Box(14, 0, 2, 1));
    QVERIFY(!placed.clipped);
    QCOMPARE(left2.bitmap.InkBox(), QRect(0, 0, 2, 1));
    // A bitmap of 4,096 pixels a side with ink at two far corners: only
    // the corner placed in the cell lands, and the other is clipped.
    QStringList big(4096, QString(4096, u'.'));
    big[0][0] = u'#';
    big[4095][4095] = u'#';
    const Drawn corners(big);
    QCOMPARE(corners.bitmap.InkBox(), QRect(0, 0, 4096, 4096));
    placed = GlyphPlacement::Place(corners.bitmap, QPoint(-4090, -4090));
    QCOMPARE(placed.rows, Box(5, 5, 1, 1));
    QVERIFY(placed.clipped);
    // An empty bitmap: nothing, and nothing clipped.
    const Drawn empty({"....", "...."});
    QVERIFY(empty.bitmap.InkBox().isEmpty());
    placed = GlyphPlacement::Place(empty.bitmap, QPoint(-3, -3));
    QCOMPARE(placed.rows, GlyphRows{});
    QVERIFY(!placed.clipped);
}

void TestFontImport::fitSpan_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("fitted");
    QTest::newRow("inside stays") << 4 << 0 << 8 << 4;
    QTest::newRow("above the top moves down") << 0 << -3 << 13 << 3;
    QTest::newRow("past the end moves back") << 10 << 0 << 8 << 8;
    QTest::newRow("exactly the room") << -2 << 2 << 18 << -2;
    QTest::newRow("longer than the room stays") << -1 << 0 << 17 << -1;
    QTest::newRow("empty stays") << 30 << 5 << 5 << 30;
}

void TestFontImport::fitSpan()
{
    QFETCH(int, offset);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, fitted);
    QCOMPARE(GlyphPlacement::FitSpan(offset, low, high, 16), fitted);
}

void TestFontImport::consoleFontVersion1WithTable()
{
    // Glyph g shows U+g for 32..126, except: glyph 5 shows U+00E9 and a
    // sequence (e, combining acute) that names no single character; glyphs
    // 7 and 9 both list U+00B0 (the first wins); glyph 200 lists U+0100,
    // past the range.
    std::vector<std::vector<std::uint16_t>> table(256);
    for (int g = 32; g < 127; ++g)
        table[std::size_t(g)] = {std::uint16_t(g)};
    table[5] = {0x00E9, 0xFFFE, 0x0065, 0x0301};
    table[7] = {0x00B0};
    table[9] = {0x00B0, 0x00B1};
    table[200] = {0x0100};
    const auto rows = [](int g, int y) { return PatternRow(g, y, 1); };
    QVERIFY(WriteFile(Path("v1.psf"), Psf1(16, rows, table)));
    QVERIFY(WriteFile(Path("v1.psf.gz"), Gzip(Psf1(16, rows, table))));

    for (const QString name : {"v1.psf", "v1.psf.gz"}) {
        FontImport import;
        QString reason;
        QVERIFY2(import.Open(Path(name), 0, reason), qPrintable(reason));
        QCOMPARE(import.FontKind(), FontImport::Kind::Console);
        QVERIFY(import.UsesUnicode());
        QCOMPARE(import.Description(), QStringLiteral("console font (PSF 1) of 8x16 cells with a Unicode table"));
        for (const auto align : {GlyphPlacement::Align::Centre, GlyphPlacement::Align::TopLeft}) {
            FontImport::Settings settings;
            settings.align = align;
            FontImport::Result result;
            QVERIFY(import.Render(settings, result, reason));
            QCOMPARE(result.blocks.size(), std::size_t(128));
            QCOMPARE(result.glyphs.size(), std::size_t(256));
            // 95 printable, U+00E9, U+00B0, U+00B1.
            QCOMPARE(result.fromFont, 98);
            QCOMPARE(result.missing, 256 - 98);
            QCOMPARE(result.outside, 0);
            QCOMPARE(result.clipped, 0);
            const QPoint at = align == GlyphPlacement::Align::Centre ? QPoint(4, 8) : QPoint(0, 0);
            const auto expected = [&](int g) {
                std::vector<std::uint8_t> bytes;
                for (int y = 0; y < 16; ++y)
                    bytes.push_back(std::uint8_t(PatternRow(g, y, 1)[0]));
                return FromBytes(bytes, at.x(), at.y());
            };
            for (int c = 0; c < 256; ++c) {
                int glyph = (c >= 32 && c < 127) ? c : -1;
                if (c == 0xE9)
                    glyph = 5;
                if (c == 0xB0)
                    glyph = 7;
                if (c == 0xB1)
                    glyph = 9;
                const GlyphRows want = glyph < 0 ? GlyphRows{} : expected(glyph);
                QVERIFY2(result.glyphs[std::size_t(c)] == want,
                         qPrintable(QStringLiteral("%1 character %2:\n%3")
                                        .arg(name)
                                        .arg(c)
                                        .arg(Show(result.glyphs[std::size_t(c)]))));
            }
        }
    }
}

void TestFontImport::consoleFontVersion2()
{
    // 12 x 20 glyphs (two bytes a row, four padding bits), 300 of them,
    // without a table: glyph i shows character i. Then a table in UTF-8.
    const auto rows = [](int g, int y) {
        QByteArray r = PatternRow(g, y, 2);
        r[1] = char(r[1] & 0xF0);
        return r;
    };
    const auto pixel = [&](int g, int x, int y) { return (std::uint8_t(rows(g, y)[x / 8]) >> (7 - x % 8)) & 1u; };
    PsfFont psf;
    QString reason;
    QVERIFY2(psf.Read(Psf2(12, 20, 300, rows), reason), qPrintable(reason));
    QCOMPARE(psf.Version(), 2);
    QCOMPARE(psf.CellSize(), QSize(12, 20));
    QCOMPARE(psf.GlyphCount(), 300);
    QVERIFY(!psf.HasUnicodeTable());
    QCOMPARE(psf.GlyphOf(U'A'), 65);
    QCOMPARE(psf.GlyphOf(char32_t(299)), 299);
    QCOMPARE(psf.GlyphOf(char32_t(300)), -1);
    for (const int g : {0, 65, 299})
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 12; ++x)
                QCOMPARE(psf.Pixel(g, x, y), bool(pixel(g, x, y)));
    QVERIFY(!psf.Pixel(0, 12, 0));
    QVERIFY(!psf.Pixel(300, 0, 0));

    // UTF-8 entries of one to four bytes, and a sequence after 0xFE.
    std::vector<QByteArray> table(300);
    table[1] = QByteArray("A");
    table[2] =
        QString::fromUtf8("\u00e9").toUtf8() + char(0xFE) + QByteArray("e") + QString::fromUtf8("\u0301").toUtf8();
    table[3] = QString::fromUtf8("\u20ac").toUtf8();
    table[4] = QString::fromUcs4(U"\U0001F600").toUtf8();
    QVERIFY2(psf.Read(Psf2(12, 20, 300, rows, table), reason), qPrintable(reason));
    QVERIFY(psf.HasUnicodeTable());
    QCOMPARE(psf.GlyphOf(U'A'), 1);
    QCOMPARE(psf.GlyphOf(U'\u00e9'), 2);
    QCOMPARE(psf.GlyphOf(U'e'), -1);
    QCOMPARE(psf.GlyphOf(U'\u20ac'), 3);
    QCOMPARE(psf.GlyphOf(U'\U0001F600'), 4);
    QCOMPARE(psf.GlyphOf(char32_t(0)), -1);
}

void TestFontImport::damagedConsoleFonts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const auto rows = [](int g, int y) { return PatternRow(g, y, 2); };
    const QByteArray good = Psf2(16, 32, 4, rows);
    const auto with = [&](int at, std::uint32_t value) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((value >> (8 * i)) & 0xFF);
        return b;
    };
    QTest::newRow("header cut off") << good.left(20) << "damaged console font: the header is cut off";
    QTest::newRow("glyphs cut off") << good.left(good.size() - 1) << "damaged console font: the glyphs are cut off";
    QTest::newRow("zero width") << with(28, 0) << "damaged console font: glyphs of 0x32 pixels";
    QTest::newRow("huge height") << with(24, 0x7FFFFFFF) << "damaged console font: glyphs of 16x2147483647 pixels";
    QTest::newRow("no glyphs") << with(16, 0) << "damaged console font: 0 glyphs";
    QTest::newRow("count overflows") << with(16, 0xFFFFFFFF) << "damaged console font: 4294967295 glyphs";
    QTest::newRow("glyph size disagrees") << with(20, 63) << "damaged console font: 63 bytes a glyph for 16x32 pixels";
    QTest::newRow("header past the end") << with(8, 1u << 30) << "damaged console font: a header of 1073741824 bytes";
    QByteArray flagged = with(12, 1);
    QTest::newRow("table missing") << flagged << "damaged console font: the Unicode table is cut off";
    QTest::newRow("table bad UTF-8") << flagged + QByteArray("\xC3\xFF\xFF\xFF\xFF")
                                     << "damaged console font: bad UTF-8";
    const QByteArray separators("\xFF\xFF\xFF\xFF");
    QTest::newRow("overlong two bytes") << flagged + QByteArray("\xC1\x81") + separators
                                        << "damaged console font: bad UTF-8";
    QTest::newRow("overlong NUL") << flagged + QByteArray("\xC0\x80") + separators << "damaged console font: bad UTF-8";
    QTest::newRow("overlong three bytes")
        << flagged + QByteArray("\xE0\x81\x81") + separators << "damaged console font: bad UTF-8";
    QTest::newRow("overlong four bytes") << flagged + QByteArray("\xF0\x80\x81\x81") + separators
                                         << "damaged console font: bad UTF-8";
    QTest::newRow("surrogate") << flagged + QByteArray("\xED\xA0\x80") + separators
                               << "damaged console font: bad UTF-8";
    QTest::newRow("past U+10FFFF") << flagged + QByteArray("\xF4\x90\x80\x80") + separators
                                   << "damaged console font: bad UTF-8";
    QTest::newRow("lead byte past F4") << flagged + QByteArray("\xF5\x80\x80\x80") + separators
                                       << "damaged console font: bad UTF-8";
    QTest::newRow("table cut inside a character")
        << flagged + QByteArray("A\xFF\xE2\x82") << "damaged console font: the Unicode table is cut off";
    QTest::newRow("version 1 cut off") << QByteArray("\x36\x04\x00\x10", 4) + QByteArray(100, 'x')
                                       << "damaged console font: the glyphs are cut off";
    QTest::newRow("version 1 zero rows") << QByteArray("\x36\x04\x00\x00", 4)
                                         << "damaged console font: glyphs of 0 rows";
    QTest::newRow("version 1 table cut off")
        << QByteArray("\x36\x04\x02\x01", 4) + QByteArray(256, 'x') + QByteArray("\x41\x00", 2)
        << "damaged console font: the Unicode table is cut off";
}

void TestFontImport::damagedConsoleFonts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(PsfFont::LooksLikePsf(bytes));
    PsfFont psf;
    QString got;
    QVERIFY(!psf.Read(bytes, got));
    QVERIFY2(got.startsWith(reason), qPrintable(got));
    QCOMPARE(psf.GlyphCount(), 0);

    // Through the import too, packed or not: a clean failure.
    QVERIFY(WriteFile(Path("damaged.psf"), bytes));
    QVERIFY(WriteFile(Path("damaged.psf.gz"), Gzip(bytes)));
    for (const QString name : {"damaged.psf", "damaged.psf.gz"}) {
        FontImport import;
        QVERIFY(!import.Open(Path(name), 0, got));
        QVERIFY2(got.startsWith(reason), qPrintable(got));
    }
}

void TestFontImport::bitmapFontPlacement_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("a");  // top left of 'A' in the cell
    QTest::addColumn<QPoint>("g");
    QTest::addColumn<QPoint>("w");
    // Centred: the 20-row cell starts at row 6, so the baseline is below
    // row 6 + 16 - 1 = 21; an 8-pixel advance starts at column 4, the
    // 20-pixel one at -2.
    const int centre = int(GlyphPlacement::Align::Centre), topLeft = int(GlyphPlacement::Align::TopLeft);
    QTest::newRow("BDF, centre") << "font.bdf" << centre << QPoint(5, 14) << QPoint(5, 19) << QPoint(-2, 16);
    QTest::newRow("BDF gzip, centre") << "font.bdf.gz" << centre << QPoint(5, 14) << QPoint(5, 19) << QPoint(-2, 16);
    // Top left: the baseline below row 15, every pen at column 0.
    QTest::newRow("BDF, top-left") << "font.bdf" << topLeft << QPoint(1, 8) << QPoint(1, 13) << QPoint(0, 10);
}

void TestFontImport::bitmapFontPlacement()
{
    QFETCH(QString, file);
    QFETCH(int, align);
    QFETCH(QPoint, a);
    QFETCH(QPoint, g);
    QFETCH(QPoint, w);
    FontImport import;
    QString reason;
    QVERIFY2(import.Open(Path(file), 0, reason), qPrintable(reason));
    QCOMPARE(import.FontKind(), FontImport::Kind::Bitmap);
    QVERIFY(import.UsesUnicode());
    QCOMPARE(import.Description(), QStringLiteral("Fixture Regular, bitmap font of 20x20 cells"));
    FontImport::Settings settings;
    settings.align = GlyphPlacement::Align(align);
    QString error;
    settings.chars = *CharRange::Parse("65,87,103", error);
    FontImport::Result result;
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(QList<int>(result.blocks.begin(), result.blocks.end()), (QList<int>{32, 43, 51}));
    QCOMPARE(result.fromFont, 3);
    QCOMPARE(result.outside, 3);
    QCOMPARE(result.missing, 0);
    QCOMPARE(result.clipped, 1);  // 'W', 20 pixels wide
    QCOMPARE(result.clippedChars, std::vector<int>{87});

    const std::vector<std::uint8_t> aRows = {0xFC, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x84};
    QCOMPARE(Show(result.glyphs[1]), Show(FromBytes(aRows, a.x(), a.y())));  // 65, the right glyph of block 32
    QCOMPARE(Show(result.glyphs[0]), Show(GlyphRows{}));  // 64, outside the range
    QCOMPARE(Show(result.glyphs[3]), Show(Box(w.x(), w.y(), 20, 4)));  // 87
    QCOMPARE(Show(result.glyphs[4]), Show(GlyphRows{}));  // 102
    QCOMPARE(Show(result.glyphs[5]), Show(Box(g.x(), g.y(), 5, 6)));  // 103
}

namespace {

// Glyph i of a test font: one row of i + 1 pixels of ink, so that each
// glyph tells which it is.
BdfGlyph Bar(int code, int i)
{
    const unsigned bits = 0xFFFFu << (16 - (i + 1));
    return BdfGlyph{code, 16, 1, 0, 0, 16, {QByteArray::number(bits & 0xFFFF, 16).rightJustified(4, '0')}};
}

}  // namespace

void TestFontImport::charsetConversion()
{
    // A KOI8-R font, slots worked out by hand from the KOI8-R table: 0x41
    // 'A' is U+0041; 0x9A is U+00A0 (no-break space), 0x9C U+00B0 (degree),
    // 0x9D U+00B2 (superscript two), 0x9E U+00B7 (middle dot), 0x9F U+00F7
    // (division), 0xBF U+00A9 (copyright); 0xC1 is U+0430 and 0xE1 U+0410,
    // Cyrillic, in no Latin-1 slot.
    const std::vector<int> codes = {0x41, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xBF, 0xC1, 0xE1};
    std::vector<BdfGlyph> glyphs;
    for (std::size_t i = 0; i < codes.size(); ++i)
        glyphs.push_back(Bar(codes[i], int(i)));
    QVERIFY(WriteFile(Path("koi8.bdf"), BdfFont("KOI8", "R", 8, 2, glyphs)));
    FontImport import;
    QString reason;
    QVERIFY2(import.Open(Path("koi8.bdf"), 0, reason), qPrintable(reason));
    QVERIFY(import.UsesUnicode());
    QCOMPARE(import.ConvertedFrom(), QStringLiteral("KOI8-R"));
    FontImport::Settings settings;
    settings.align = GlyphPlacement::Align::TopLeft;
    FontImport::Result result;
    QVERIFY(import.Render(settings, result, reason));
    const std::map<int, int> expected = {{0x41, 0}, {0xA0, 1}, {0xB0, 2}, {0xB2, 3}, {0xB7, 4}, {0xF7, 5}, {0xA9, 6}};
    QCOMPARE(result.fromFont, 7);
    QCOMPARE(result.missing, 256 - 7);
    for (int c = 0; c < 256; ++c) {
        const auto it = expected.find(c);
        // Rows above the baseline: 8; the bar stands on it, row 7.
        const GlyphRows want = it == expected.end() ? GlyphRows{} : Box(0, 7, it->second + 1, 1);
        QVERIFY2(result.glyphs[std::size_t(c)] == want,
                 qPrintable(QStringLiteral("slot %1:\n%2").arg(c).arg(Show(result.glyphs[std::size_t(c)]))));
    }
    // Cyrillic letters remapped into slots by their Unicode code points.
    settings.chars = *CharRange::Parse("0x0410=>1,0x0430=>2", reason);
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.fromFont, 2);
    QCOMPARE(result.glyphs[1], Box(0, 7, 9, 1));  // 0xE1, glyph 8
    QCOMPARE(result.glyphs[2], Box(0, 7, 8, 1));  // 0xC1, glyph 7

    // A PT154 font (registry PARATYPE, as X fonts name it), slots from the
    // PT154 table: 0x41 'A'; 0xA0 U+00A0 and 0xA9 U+00A9 as in Latin-1;
    // 0x80 U+0496, 0xC0 U+0410 and 0xE0 U+0430, Cyrillic.
#ifndef _WIN32
    {
        const std::vector<int> pt154 = {0x41, 0xA0, 0xA9, 0x80, 0xC0, 0xE0};
        std::vector<BdfGlyph> bars;
        for (std::size_t i = 0; i < pt154.size(); ++i)
            bars.push_back(Bar(pt154[i], int(i)));
        QVERIFY(WriteFile(Path("pt154.bdf"), BdfFont("PARATYPE", "PT154", 8, 2, bars)));
        QVERIFY2(import.Open(Path("pt154.bdf"), 0, reason), qPrintable(reason));
        QVERIFY(import.UsesUnicode());
        QCOMPARE(import.ConvertedFrom(), QStringLiteral("PARATYPE-PT154"));
        FontImport::Settings latin;
        latin.align = GlyphPlacement::Align::TopLeft;
        QVERIFY(import.Render(latin, result, reason));
        QCOMPARE(result.fromFont, 3);
        QCOMPARE(result.glyphs[0x41], Box(0, 7, 1, 1));
        QCOMPARE(result.glyphs[0xA0], Box(0, 7, 2, 1));
        QCOMPARE(result.glyphs[0xA9], Box(0, 7, 3, 1));
        QCOMPARE(result.glyphs[0x80], GlyphRows{});
        latin.chars = *CharRange::Parse("0x0496=>1,0x0410=>2,0x0430=>3", reason);
        QVERIFY(import.Render(latin, result, reason));
        QCOMPARE(result.fromFont, 3);
        QCOMPARE(result.glyphs[1], Box(0, 7, 4, 1));
        QCOMPARE(result.glyphs[2], Box(0, 7, 5, 1));
        QCOMPARE(result.glyphs[3], Box(0, 7, 6, 1));
    }
#endif

    // A character set the converter does not know: read by its own codes.
    QVERIFY(WriteFile(Path("private.bdf"), BdfFont("FIXTURE", "PRIVATE", 8, 2, glyphs)));
    QVERIFY2(import.Open(Path("private.bdf"), 0, reason), qPrintable(reason));
    QVERIFY(!import.UsesUnicode());
    QVERIFY(import.ConvertedFrom().isEmpty());
    settings.chars = CharRange::All();
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.fromFont, int(codes.size()));
    QCOMPARE(result.glyphs[0xC1], Box(0, 7, 8, 1));
}

void TestFontImport::inkPastTheCell_data()
{
    // A font of 8 x 12 cells (ascent 10, descent 2) whose 'A' (an all-ink
    // 6 x 13 box on the baseline) reaches 3 rows above the ascent and whose
    // 'j' (4 x 12, from 2 left of the pen to 2 below the baseline) reaches
    // left of the pen.
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("a");
    QTest::addColumn<QRect>("j");
    QTest::addColumn<int>("clipped");
    const int centre = int(GlyphPlacement::Align::Centre), topLeft = int(GlyphPlacement::Align::TopLeft);
    // Top left: the baseline moves from under row 9 to under row 12, the
    // pens from column 0 to 2: both glyphs whole.
    QTest::newRow("top-left") << topLeft << QPoint() << QRect(2, 0, 6, 13) << QRect(0, 3, 4, 12) << 0;
    // Centred: the 12-row cell starts at row 10, the baseline under row
    // 19, the 8-pixel advance at column 4; both fit as they are.
    QTest::newRow("centre") << centre << QPoint() << QRect(4, 7, 6, 13) << QRect(2, 10, 4, 12) << 0;
    QTest::newRow("top-left moved") << topLeft << QPoint(1, 2) << QRect(3, 2, 6, 13) << QRect(1, 5, 4, 12) << 0;
    // Moved past the edge: cut off, and counted.
    QTest::newRow("moved past the right") << centre << QPoint(8, 0) << QRect(12, 7, 4, 13) << QRect(10, 10, 4, 12) << 1;
}

void TestFontImport::inkPastTheCell()
{
    QFETCH(int, align);
    QFETCH(QPoint, offset);
    QFETCH(QRect, a);
    QFETCH(QRect, j);
    QFETCH(int, clipped);
    const BdfGlyph glyphA{65, 6, 13, 0, 0, 8, std::vector<QByteArray>(13, "FC")};
    const BdfGlyph glyphJ{106, 4, 12, -2, -2, 8, std::vector<QByteArray>(12, "F0")};
    QVERIFY(WriteFile(Path("tall.bdf"), BdfFont("ISO10646", "1", 10, 2, {glyphA, glyphJ})));
    FontImport import;
    QString reason;
    QVERIFY2(import.Open(Path("tall.bdf"), 0, reason), qPrintable(reason));
    QCOMPARE(import.Description(), QStringLiteral("Fixture Regular, bitmap font of 8x12 cells"));
    FontImport::Settings settings;
    settings.align = GlyphPlacement::Align(align);
    settings.offset = offset;
    settings.chars = *CharRange::Parse("65,106", reason);
    FontImport::Result result;
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.fromFont, 2);
    QCOMPARE(result.clipped, clipped);
    QCOMPARE(Show(result.glyphs[1]), Show(Box(a.x(), a.y(), a.width(), a.height())));
    QCOMPARE(Show(result.glyphs[2]), Show(Box(j.x(), j.y(), j.width(), j.height())));
}

void TestFontImport::eachGlyphKeptWhole()
{
    // Ink of the font wider and taller than the cell as a whole, each glyph
    // fitting alone (ascent 10, descent 2, advance 8): 'A' from 6 left of
    // the pen, 'B' from 6 right of it, both 10 wide; 'C' 20 rows above the
    // baseline, 'D' 20 below it. Top left, the font keeps its pen at
    // column 0 and its baseline under row 9; 'A' and 'C' move on their own.
    const std::vector<QByteArray> wide(1, "FFC0"), tall(20, "F0");
    const std::vector<BdfGlyph> glyphs = {{65, 10, 1, -6, 0, 8, wide},
                                          {66, 10, 1, 6, 0, 8, wide},
                                          {67, 4, 20, 0, 0, 8, tall},
                                          {68, 4, 20, 0, -20, 8, tall}};
    FontImport import;
    QString reason;
    QVERIFY2(import.OpenData(BdfFont("ISO10646", "1", 10, 2, glyphs), 0, reason), qPrintable(reason));
    FontImport::Settings settings;
    settings.align = GlyphPlacement::Align::TopLeft;
    settings.chars = *CharRange::Parse("65-68", reason);
    FontImport::Result result;
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.clipped, 0);
    QCOMPARE(Show(result.glyphs[1]), Show(Box(0, 9, 10, 1)));  // 'A', moved right by 6
    QCOMPARE(Show(result.glyphs[2]), Show(Box(6, 9, 10, 1)));  // 'B'
    QCOMPARE(Show(result.glyphs[3]), Show(Box(0, 0, 4, 20)));  // 'C', moved down by 10
    QCOMPARE(Show(result.glyphs[4]), Show(Box(0, 10, 4, 20)));  // 'D'
}

void TestFontImport::largeConsoleCells()
{
    // 40 x 40 cells, glyph 65 a 10 x 10 block at (30, 30): centred, the
    // cell starts at (-12, -4) and the block would land at (18, 26), cut;
    // it moves the least that brings it in, to (6, 22).
    const auto rows = [](int g, int y) {
        QByteArray r(5, '\0');
        if (g == 65 && y >= 30) {
            r[3] = char(0x03);
            r[4] = char(0xFF);
        }
        return r;
    };
    FontImport import;
    QString reason;
    QVERIFY2(import.OpenData(Psf2(40, 40, 256, rows), 0, reason), qPrintable(reason));
    FontImport::Settings settings;
    settings.chars = *CharRange::Parse("65", reason);
    FontImport::Result result;
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.clipped, 0);
    QCOMPARE(Show(result.glyphs[1]), Show(Box(6, 22, 10, 10)));

    // One 4,096 x 4,096 glyph of ink everywhere, listed for all 256
    // characters: each lands as the whole cell, clipped; only the 16 x 32
    // that land are read for each.
    std::vector<QByteArray> table(1);
    for (int c = 0; c < 256; ++c)
        table[0] += QString(QChar(c)).toUtf8();
    const QByteArray huge = Psf2(
        4096, 4096, 1, [](int, int) { return QByteArray(512, '\xFF'); }, table);
    QVERIFY2(import.OpenData(huge, 0, reason), qPrintable(reason));
    settings.chars = CharRange::All();
    QVERIFY(import.Render(settings, result, reason));
    QCOMPARE(result.fromFont, 256);
    QCOMPARE(result.clipped, 256);
    QCOMPARE(result.glyphs[200], Box(0, 0, 16, 32));
}

void TestFontImport::multiMemberGzip()
{
    // gzip unpacks members one after another into one file: so does the
    // import, wherever the font is split.
    const QByteArray font = Psf1(16, [](int g, int y) { return PatternRow(g, y, 1); });
    FontImport whole;
    QString reason;
    QVERIFY2(whole.OpenData(font, 0, reason), qPrintable(reason));
    FontImport::Result expected;
    QVERIFY(whole.Render(FontImport::Settings(), expected, reason));
    for (const int split : {1, 4, 1000, int(font.size()) - 1}) {
        const QByteArray packed = Gzip(font.left(split)) + Gzip(font.mid(split));
        QCOMPARE(Gunzip(packed), font);  // as the gzip program reads it
        FontImport import;
        QVERIFY2(import.OpenData(packed, 0, reason), qPrintable(reason));
        FontImport::Result result;
        QVERIFY(import.Render(FontImport::Settings(), result, reason));
        QCOMPARE(result.glyphs, expected.glyphs);
    }
    // A cut-off second member is still cut off.
    const QByteArray cut = Gzip(font.left(100)) + Gzip(font.mid(100)).left(30);
    FontImport import;
    QVERIFY(!import.OpenData(cut, 0, reason));
    QCOMPARE(reason, QStringLiteral("damaged or cut-off gzip data"));
}

void TestFontImport::typeOneIsAFontFile()
{
    // Type 1 fonts open in the font window as fonts: a .pfa is PostScript
    // text, a .pfb begins with the header of its first segment, 0x80 0x01
    // and the segment's length (little-endian), then that text.
    QCOMPARE(FontFile::Sniff("%!PS-AdobeFont-1.0: Fixture 001.000\n"), FontFile::Kind::FontFile);
    QCOMPARE(FontFile::Sniff("%!FontType1-1.0: Fixture\n"), FontFile::Kind::FontFile);
    QCOMPARE(FontFile::Sniff(QByteArray("\x80\x01\x2a\x00\x00\x00%!PS-AdobeFont-1.0: Fixture", 34)),
             FontFile::Kind::FontFile);
    // A data text is none.
    QCOMPARE(FontFile::Sniff("        LONG %00000000_00000000_00000000_00000000\r\n"), FontFile::Kind::DataText);
}

void TestFontImport::emptyFamilyIsUnnamed()
{
    // The fixture's family name, then none: the description says "unnamed".
    const std::vector<BdfGlyph> glyphs = {Bar(0x41, 0)};
    QByteArray named = BdfFont("ISO8859", "1", 8, 2, glyphs);
    QVERIFY(named.contains("FAMILY_NAME \"Fixture\""));
    QByteArray unnamed = named;
    unnamed.replace("FAMILY_NAME \"Fixture\"", "FAMILY_NAME \"\"");
    QVERIFY(WriteFile(Path("named.bdf"), named));
    QVERIFY(WriteFile(Path("unnamed.bdf"), unnamed));
    FontImport import;
    QString reason;
    QVERIFY2(import.Open(Path("named.bdf"), 0, reason), qPrintable(reason));
    QVERIFY2(import.Description().startsWith(QStringLiteral("Fixture")), qPrintable(import.Description()));
    QVERIFY2(import.Open(Path("unnamed.bdf"), 0, reason), qPrintable(reason));
    QVERIFY2(import.Description().startsWith(QStringLiteral("unnamed")), qPrintable(import.Description()));
    QVERIFY2(!import.Description().startsWith(QStringLiteral(" ")), qPrintable(import.Description()));
}

void TestFontImport::unreadableGlyphs()
{
    // The made TrueType font: squares for 'A' to 'J'. Its squares at 16
    // pixels per em, with --size, are the reference.
    FontImport import;
    QString reason;
    QVERIFY2(import.OpenData(TrueType(10), 0, reason), qPrintable(reason));
    QCOMPARE(import.FontKind(), FontImport::Kind::Outline);
    FontImport::Settings settings;
    settings.chars = *CharRange::Parse("65-74", reason);
    FontImport::Result result;
    QVERIFY2(import.Render(settings, result, reason), qPrintable(reason));
    QCOMPARE(result.fromFont, 10);
    QCOMPARE(result.unreadable, 0);
    QVERIFY(result.glyphs[1] != GlyphRows{});

    // Glyphs 2 and 5 ('B', 'E') cannot be loaded: counted and named as
    // such, not as missing; the others are as before.
    QVERIFY2(import.OpenData(TrueType(10, {2, 5}), 0, reason), qPrintable(reason));
    FontImport::Result damaged;
    QVERIFY2(import.Render(settings, damaged, reason), qPrintable(reason));
    QCOMPARE(damaged.fromFont, 8);
    QCOMPARE(damaged.missing, 0);
    QCOMPARE(damaged.unreadable, 2);
    QCOMPARE(damaged.unreadableChars, (std::vector<int>{66, 69}));
    QCOMPARE(damaged.glyphs[2], GlyphRows{});
    QCOMPARE(damaged.glyphs[1], result.glyphs[1]);

    // Most of them: the font is refused.
    QVERIFY2(import.OpenData(TrueType(10, {1, 2, 3, 4, 5, 6}), 0, reason), qPrintable(reason));
    QVERIFY(!import.Render(settings, damaged, reason));
    QCOMPARE(reason, QStringLiteral("damaged font: 6 of the 10 glyphs it has for the characters cannot be read"));
}

void TestFontImport::notFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text") << "notes.ttf" << QByteArray("just some text, no font\n") << "not a font of a supported type";
    QTest::newRow("TrueType header, then junk")
        << "cut.ttf" << QByteArray("\x00\x01\x00\x00\x00\x09junk", 10) << "damaged font";
    QTest::newRow("empty") << "empty.ttf" << QByteArray() << "empty, not a font";
    QTest::newRow("cut-off gzip") << "cut.pcf.gz" << Gzip(QByteArray(5000, 'x')).left(20)
                                  << "damaged or cut-off gzip data";
    QTest::newRow("gzip of nothing") << "nothing.gz" << Gzip(QByteArray()) << "empty, not a font";
    QTest::newRow("gzip of text") << "text.gz" << Gzip("hello\n") << "not a font of a supported type";
    QTest::newRow("gzip bomb") << "bomb.gz" << Gzip(QByteArray(65 * 1024 * 1024, '\0')) << "more than 64 MB unpacked";
    QTest::newRow("missing") << "missing.ttf" << QByteArray("-") << "no such file";
    QTest::newRow("directory") << "folder" << QByteArray("/") << "is a directory, not a font";
}

void TestFontImport::notFonts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    if (bytes == "/")
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    else if (bytes != "-")
        QVERIFY(WriteFile(Path(name), bytes));
    FontImport import;
    QString got;
    QVERIFY(!import.Open(Path(name), 0, got));
    QCOMPARE(got, reason);
    QCOMPARE(import.FontKind(), FontImport::Kind::None);
}

void TestFontImport::preview()
{
    // Glyph c: a c-pixel-wide bar on row c % 32, so every glyph differs.
    std::vector<GlyphRows> glyphs(256);
    for (int c = 0; c < 256; ++c)
        glyphs[std::size_t(c)] = Box(0, c % 32, 1 + c % 16, 1);
    glyphs[65] = Box(3, 5, 2, 4);
    const QImage picture = TextPreview::Render(glyphs, QStringLiteral("AB\nA"), 3);
    QCOMPARE(picture.size(), QSize(2 * 16 * 3, 2 * 32 * 3));
    const auto glyphAt = [&](int cx, int cy) -> const GlyphRows* {
        if (cy == 0)
            return &glyphs[cx == 0 ? 65 : 66];
        return cx == 0 ? &glyphs[65] : nullptr;  // the second line is shorter
    };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const GlyphRows* g = glyphAt(x / 48, y / 96);
            const bool ink = g && Ink(*g, (x % 48) / 3, (y % 96) / 3);
            QCOMPARE(picture.pixel(x, y), ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
}

void TestFontImport::previewRefusals()
{
    std::vector<GlyphRows> glyphs(4);
    QCOMPARE(TextPreview::CheckText(QStringLiteral("\x01\x03"), 4), QString());
    QCOMPARE(TextPreview::CheckText(QStringLiteral("\x04"), 4),
             QStringLiteral("character 4 is past the last one the data holds (3)"));
    QCOMPARE(TextPreview::CheckText(QString::fromUtf8("a\u20ac"), 256),
             QString::fromUtf8("'\u20ac' (U+20ac) is not one of the characters 0 to 255"));
    QVERIFY(TextPreview::Render(glyphs, QStringLiteral("\x04"), 1).isNull());
    QVERIFY(TextPreview::Render(glyphs, QStringLiteral("\x01"), 0).isNull());
    QCOMPARE(TextPreview::PictureSize(QString(2048, QChar(1)), 1), QSize(32768, 32));
    QVERIFY(!TextPreview::PictureSize(QString(2049, QChar(1)), 1).isValid());
    QVERIFY(!TextPreview::PictureSize(QString(), 1).isValid());
}

QTEST_GUILESS_MAIN(TestFontImport)
#include "tst_fontimport.moc"
