// Font sheets: slicing into cells, resampling each cell like a loaded
// picture, pairing characters into blocks, and rendering blocks back.

#include "font/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "glyph/CImage.h"
#include "chardata/DataTextParser.h"
#include "font/FontSheet.h"
#include "cli/PictureInput.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A glyph of 16 x 32 bits, drawn at a whole-number scale into a picture.
void DrawGlyph(QImage& picture, int left, int top, const GlyphRows& rows, int sx, int sy, QRgb ink)
{
    // Walks the target pixels, not the glyph bits: integer division maps each sx by sy square back
    // to one bit. With sx = 3, pixels 0 to 2 read bit 0 and pixels 3 to 5 read bit 1, so bit 0 is
    // the leftmost column.
    for (int y = 0; y < 32 * sy; ++y) {
        for (int x = 0; x < 16 * sx; ++x) {
            // Clear bits write nothing, so the picture must already be white where the glyph goes.
            if ((rows[y / sy] >> (x / sx)) & 1u)
                picture.setPixel(left + x, top + y, ink);
        }
    }
}

// Advances the caller's generator, so adding, dropping or reordering calls changes all later data
// of that seed.
GlyphRows RandomGlyph(QRandomGenerator& random)
{
    GlyphRows rows{};
    for (auto& r : rows)
        r = std::uint16_t(random.bounded(0x10000));
    return rows;
}

// Ink: black, or a colour next to white, which counts as set too.
QRgb RandomInk(QRandomGenerator& random)
{
    // The two near-white inks would be lost under a brightness cut-off; the tests that use them
    // expect every ink here to read back as a set bit.
    static const QRgb inks[] = {qRgb(0, 0, 0), qRgb(254, 254, 254), qRgb(255, 255, 254), qRgb(192, 192, 192),
                                qRgb(255, 0, 0)};
    // The bound has to match the number of inks above.
    return inks[random.bounded(5)];
}

QImage WhitePicture(int w, int h)
{
    // A QImage built from a size starts with undefined pixels, so the fill is required before any
    // glyph is drawn.
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    return picture;
}

// Character i of the eight-character fixture: a full bar on row i + 1 and
// one pixel at (i, 31).
GlyphRows Numbered(int i)
{
    GlyphRows rows{};
    // The bar tells glyphs apart by row and the pixel below tells them apart by column, so a
    // swapped or shifted cell shows up. For i = 0 to 7 the bars take rows 1 to 8 and stay clear of
    // row 31.
    rows[std::size_t(i + 1)] = 0xFFFF;
    rows[31] = std::uint16_t(1u << i);
    return rows;
}

}  // namespace

// Qt Test runs the private slots as tests and finds the rows for a test by name: the slot ending
// in _data feeds the one without the suffix, so both must be renamed together.
class TestFontSheet : public QObject {
    Q_OBJECT
private slots:
    void eightCharactersGiveFourBlocks();
    void otherCellSizes_data();
    void otherCellSizes();
    void cellsAreResampledLikeLoadedPictures();
    void oddCountPairsLastWithWhite();
    void wrongSizesRejected_data();
    void wrongSizesRejected();
    void cellSizeSyntax_data();
    void cellSizeSyntax();
    void blocksSplitIntoTheirGlyphs();
    void sheetLayout();
    void roundTripOverRandomSheets();
};

void TestFontSheet::eightCharactersGiveFourBlocks()
{
    // Four cells across, two down, in reading order.
    QImage picture = WhitePicture(64, 64);
    // Glyph 5, for example, lands in column 1 of the second row, at pixel (16, 32).
    for (int i = 0; i < 8; ++i)
        DrawGlyph(picture, (i % 4) * 16, (i / 4) * 32, Numbered(i), 1, 1, qRgb(0, 0, 0));

    FontSheet sheet;
    QString reason;
    QVERIFY2(sheet.Set(picture, QSize(16, 32), reason), qPrintable(reason));
    QCOMPARE(sheet.Count(), 8);
    QCOMPARE(sheet.BlockCount(), 4);
    for (int k = 0; k < 4; ++k) {
        const auto block = sheet.BlockAt(k);
        // The left glyph 2k sets the even bits, the right glyph 2k + 1 the odd.
        Block expected{};
        // Glyph i has its bar on row i + 1, so the two bars of a block fall on neighbouring rows:
        // for k = 1, glyph 2 fills the even bits of row 3 and glyph 3 the odd bits of row 4.
        expected[std::size_t(2 * k + 1)] |= 0x55555555u;
        expected[std::size_t(2 * k + 2)] |= 0xAAAAAAAAu;
        // Column x of the left glyph goes to bit 2x and column x of the right one to bit 2x + 1.
        // For k = 1 the pixels in columns 2 and 3 give bits 4 and 7, so the row is 0x90.
        expected[31] = (1u << (2 * (2 * k))) | (1u << (2 * (2 * k + 1) + 1));
        for (int y = 0; y < 32; ++y)
            QVERIFY2(block[std::size_t(y)] == expected[std::size_t(y)],
                     qPrintable(QStringLiteral("block %1 row %2").arg(k).arg(y)));
    }
}

void TestFontSheet::otherCellSizes_data()
{
    QTest::addColumn<int>("sx");  // cell = 16 * sx / divisor wide
    QTest::addColumn<int>("sy");
    QTest::addColumn<bool>("halved");  // glyph drawn at half resolution
    QTest::newRow("32x64 cells, shrunk by two") << 2 << 2 << false;
    QTest::newRow("48x32 cells, shrunk across only") << 3 << 1 << false;
    QTest::newRow("8x16 cells, stretched by two") << 1 << 1 << true;
}

void TestFontSheet::otherCellSizes()
{
    // A glyph drawn at a whole-number scale comes back as the same bits.
    QFETCH(int, sx);
    QFETCH(int, sy);
    QFETCH(bool, halved);
    // A fixed seed repeats the same glyphs and inks on every run, so a failure can be reproduced.
    QRandomGenerator random(7);
    std::vector<GlyphRows> glyphs;
    for (int i = 0; i < 6; ++i) {
        GlyphRows g = RandomGlyph(random);
        if (halved) {
            // Pixels in 2 x 2 squares, so that an 8 x 16 drawing holds them.
            for (int y = 0; y < 32; ++y) {
                // Each bit is copied from the even row and even column of its square, e.g. row 7,
                // column 5 from row 6, column 4. Working in place is fine, because row 6 keeps its
                // even columns when it is rewritten before row 7 reads it.
                std::uint16_t r = 0;
                for (int x = 0; x < 16; ++x)
                    r |= ((g[std::size_t(y & ~1)] >> (x & ~1)) & 1u) << x;
                g[std::size_t(y)] = r;
            }
        }
        glyphs.push_back(g);
    }
    // The halved case has a fixed 8 x 16 cell and ignores sx and sy; the other rows give 32 x 64
    // and 48 x 32 cells.
    const QSize cell = halved ? QSize(8, 16) : QSize(16 * sx, 32 * sy);
    QImage picture = WhitePicture(cell.width() * 3, cell.height() * 2);
    for (int i = 0; i < 6; ++i) {
        const int left = (i % 3) * cell.width(), top = (i / 3) * cell.height();
        if (halved) {
            // Takes one bit from each 2 x 2 square, at row 2y and column 2x. The sheet has to
            // double it in both directions to get the whole glyph back.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((glyphs[std::size_t(i)][std::size_t(2 * y)] >> (2 * x)) & 1u)
                        picture.setPixel(left + x, top + y, qRgb(0, 0, 0));
        } else {
            DrawGlyph(picture, left, top, glyphs[std::size_t(i)], sx, sy, RandomInk(random));
        }
    }
    FontSheet sheet;
    QString reason;
    QVERIFY2(sheet.Set(picture, cell, reason), qPrintable(reason));
    QCOMPARE(sheet.Count(), 6);
    for (int i = 0; i < 6; ++i)
        QVERIFY2(sheet.Glyph(i) == glyphs[std::size_t(i)], qPrintable(QStringLiteral("glyph %1").arg(i)));
}

void TestFontSheet::cellsAreResampledLikeLoadedPictures()
{
    // At a cell size that is no whole-number scale, every cell gives the
    // glyph that loading the cell alone as a picture gives.
    QRandomGenerator random(11);
    // Neither 23 nor 41 is a multiple or a simple fraction of 16 or 32, so the result depends on
    // the exact resampling rule, which must be the same on both paths.
    const QSize cell(23, 41);
    QImage picture = WhitePicture(cell.width() * 4, cell.height() * 3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (random.bounded(5) == 0)
                picture.setPixel(x, y, RandomInk(random));
    FontSheet sheet;
    QString reason;
    QVERIFY(sheet.Set(picture, cell, reason));
    QTemporaryDir dir;
    for (int i = 0; i < sheet.Count(); ++i) {
        const QString path = dir.filePath(QStringLiteral("cell%1.png").arg(i));
        // PNG is lossless, so near-white inks survive the trip through the file. The offsets
        // follow reading order, as Glyph(i) does: cell 6 is cut out at (46, 41).
        QVERIFY(picture.copy((i % 4) * cell.width(), (i / 4) * cell.height(), cell.width(), cell.height()).save(path));
        const GlyphLoad loaded = DecodeGlyphFile(path);
        QVERIFY2(loaded.ok(), qPrintable(loaded.reason));
        CImage glyph;
        glyph.Attach(loaded.glyph);
        // The size is checked before the rows are compared, so a wrongly scaled picture fails here
        // with a clear message.
        QCOMPARE(glyph.GetWidth(), 16);
        QCOMPARE(glyph.GetHeight(), 32);
        QVERIFY2(sheet.Glyph(i) == GlyphRowsOf(glyph), qPrintable(QStringLiteral("cell %1").arg(i)));
    }
}

void TestFontSheet::oddCountPairsLastWithWhite()
{
    QImage picture = WhitePicture(48, 32);
    for (int i = 0; i < 3; ++i)
        DrawGlyph(picture, i * 16, 0, Numbered(i), 1, 1, qRgb(0, 0, 0));
    FontSheet sheet;
    QString reason;
    QVERIFY(sheet.Set(picture, QSize(16, 32), reason));
    QCOMPARE(sheet.Count(), 3);
    QCOMPARE(sheet.BlockCount(), 2);
    // Block 1 holds glyph 2 on the left and has no glyph left for its right half.
    const auto last = sheet.BlockAt(1);
    QVERIFY(LeftRowsOf(last) == Numbered(2));
    QVERIFY(RightRowsOf(last) == GlyphRows{});
    // Looks at the raw odd bits as well, so the check does not rest on RightRowsOf alone.
    for (std::uint32_t v : last)
        QCOMPARE(v & 0xAAAAAAAAu, 0u);
}

void TestFontSheet::wrongSizesRejected_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("cell");
    // Each row breaks the rule on one axis only, so width and height are tested apart: here 33 is
    // 2 * 16 + 1 while the height fits exactly.
    QTest::newRow("one column too wide") << QSize(33, 32) << QSize(16, 32);
    QTest::newRow("one row short") << QSize(16, 31) << QSize(16, 32);
    QTest::newRow("smaller than a cell") << QSize(15, 32) << QSize(16, 32);
    // 100 is 6 * 16 + 4, while the width is exactly 8 cells.
    QTest::newRow("height not whole") << QSize(64, 100) << QSize(8, 16);
    // 100 is 14 * 7 + 2, while the height is exactly 2 cells.
    QTest::newRow("width not whole") << QSize(100, 64) << QSize(7, 32);
}

void TestFontSheet::wrongSizesRejected()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, cell);
    FontSheet sheet;
    QString reason;
    QVERIFY(!sheet.Set(WhitePicture(picture.width(), picture.height()), cell, reason));
    // The wording is compared in full, picture size first and cell size second, so a change to the
    // message must be made here too.
    QCOMPARE(reason, QStringLiteral("%1x%2 pixels is not a whole number of %3x%4 cells")
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(cell.width())
                         .arg(cell.height()));
    // After a refused picture, a new sheet still has no cells.
    QCOMPARE(sheet.Count(), 0);
}

void TestFontSheet::cellSizeSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");  // invalid: refused
    QTest::newRow("16x32") << "16x32" << QSize(16, 32);
    QTest::newRow("upper X") << "8X16" << QSize(8, 16);
    QTest::newRow("1x1") << "1x1" << QSize(1, 1);
    // The expected value is QSize() and not QSize(0, 32), because Qt counts a zero width as valid
    // and the test would then expect the text to be accepted.
    QTest::newRow("zero width") << "0x32" << QSize();
    QTest::newRow("one number") << "16" << QSize();
    QTest::newRow("no height") << "16x" << QSize();
    QTest::newRow("no width") << "x32" << QSize();
    QTest::newRow("negative") << "-1x2" << QSize();
    QTest::newRow("three numbers") << "16x32x1" << QSize();
    QTest::newRow("space") << " 16x32" << QSize();
    // Well formed, yet refused for its size alone.
    QTest::newRow("too large") << "1000000x1" << QSize();
}

void TestFontSheet::cellSizeSyntax()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    const std::optional<QSize> parsed = FontSheet::ParseCellSize(text);
    // An invalid expected size stands for a refusal, so one comparison covers both outcomes; the
    // value is read only when there is one.
    QCOMPARE(parsed.has_value(), size.isValid());
    if (parsed)
        QCOMPARE(*parsed, size);
}

void TestFontSheet::blocksSplitIntoTheirGlyphs()
{
    QRandomGenerator random(3);
    for (int round = 0; round < 100; ++round) {
        const GlyphRows left = RandomGlyph(random), right = RandomGlyph(random);
        const Block block = InterleaveRows(left, right);
        // Checking both halves against different random glyphs also catches left and right being
        // swapped.
        QVERIFY(LeftRowsOf(block) == left);
        QVERIFY(RightRowsOf(block) == right);
    }
    // The pictures are black and white, set where the bits are.
    const GlyphRows g = RandomGlyph(random);
    const QImage image = BlockPictures::GlyphImage(g);
    QCOMPARE(image.size(), QSize(16, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(image.pixel(x, y), (g[std::size_t(y)] >> x) & 1u ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

void TestFontSheet::sheetLayout()
{
    std::vector<GlyphRows> glyphs;
    for (int i = 0; i < 5; ++i)
        glyphs.push_back(Numbered(i));
    // Five glyphs in two columns need three rows, hence 32 x 96 pixels with one cell left over at
    // (16, 64).
    const QImage picture = BlockPictures::Sheet(glyphs, 2);
    QCOMPARE(picture.size(), QSize(32, 96));
    FontSheet sheet;
    QString reason;
    QVERIFY(sheet.Set(picture, QSize(16, 32), reason));
    for (int i = 0; i < 5; ++i)
        QVERIFY(sheet.Glyph(i) == Numbered(i));
    QVERIFY(sheet.Glyph(5) == GlyphRows{});  // the unused cell stays white
    // An empty list gives a null picture, not a blank one.
    QVERIFY(BlockPictures::Sheet({}, 2).isNull());
}

void TestFontSheet::roundTripOverRandomSheets()
{
    // Sheet to text to sheet, over seeded random sheets in random inks:
    // the text read back renders a sheet with the same bits.
    QRandomGenerator random(424242);
    for (int round = 0; round < 40; ++round) {
        // Sheets hold 1 to 24 glyphs, so both odd and even counts can come up, such as 5 x 3 = 15.
        const int columns = 1 + random.bounded(6), rows = 1 + random.bounded(4);
        std::vector<GlyphRows> glyphs;
        QImage picture = WhitePicture(columns * 16, rows * 32);
        for (int i = 0; i < columns * rows; ++i) {
            glyphs.push_back(RandomGlyph(random));
            DrawGlyph(picture, (i % columns) * 16, (i / columns) * 32, glyphs.back(), 1, 1, RandomInk(random));
        }
        FontSheet sheet;
        QString reason;
        QVERIFY(sheet.Set(picture, QSize(16, 32), reason));
        QString text;
        // The blocks are joined into one text, with CRLF line ends in even rounds and LF in odd
        // ones, so the parser meets both.
        for (int k = 0; k < sheet.BlockCount(); ++k)
            text += FormatCharacterData(sheet.BlockAt(k), round % 2 ? QStringLiteral("\n") : QStringLiteral("\r\n"));

        DataTextParser parser;
        std::vector<Block> blocks;
        // Parse has to succeed before the blocks are taken; the && keeps that order.
        QVERIFY2(parser.Parse(text) && parser.TakeBlocks(blocks), qPrintable(parser.ErrorMessage()));
        std::vector<GlyphRows> back = BlockPictures::GlyphsOf(blocks);
        // Blocks always split into pairs, so the count is rounded up to even: 15 glyphs come back
        // as 16, the last one blank.
        QCOMPARE(int(back.size()), (glyphs.size() + 1) / 2 * 2);
        if (glyphs.size() % 2)
            QVERIFY(back.back() == GlyphRows{});
        // Drops the blank partner. If it stayed, 16 glyphs in 5 columns would need a fourth row,
        // and the new sheet would count 20 cells instead of 15.
        back.resize(glyphs.size());
        QVERIFY(back == glyphs);

        FontSheet again;
        QVERIFY(again.Set(BlockPictures::Sheet(back, columns), QSize(16, 32), reason));
        QCOMPARE(again.Count(), sheet.Count());
        for (int k = 0; k < sheet.BlockCount(); ++k)
            QVERIFY(again.BlockAt(k) == sheet.BlockAt(k));
    }
}

// QImage needs no GUI application, so the guiless main lets the tests run without a display. The
// moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFontSheet)
#include "tst_fontsheet.moc"
