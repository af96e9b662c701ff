// The font model: characters 2k and 2k + 1 share block k, the even one in
// the even bits; the whole font's text is its blocks' texts in order.
#include "font/Font.h"

#include <QFile>
#include <QTest>

class TestFont : public QObject {
    Q_OBJECT
private slots:
    void newFontIsBlank();
    void glyphsLandInTheirBlockAndBits_data();
    void glyphsLandInTheirBlockAndBits();
    void settingOneSideKeepsTheOther();
    void textIsTheBlocksInOrder();
};

void TestFont::newFontIsBlank()
{
    const Font font(Font::kStandardBlocks);
    QCOMPARE(font.BlockCount(), 128);
    QCOMPARE(font.CharacterCount(), 256);
    for (const Block& block : font.Blocks())
        QCOMPARE(block, Block{});
    QVERIFY(Font(-3).IsEmpty());
}

void TestFont::glyphsLandInTheirBlockAndBits_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("block");
    QTest::addColumn<quint32>("row0");
    // Pixel 0 of row 0 set: bit 0 of the long for a left glyph, bit 1 for a
    // right one; pixel 15 is bit 30 or 31.
    QTest::newRow("char 0, left") << 0 << 0 << quint32(0x00000001);
    QTest::newRow("char 1, right") << 1 << 0 << quint32(0x00000002);
    QTest::newRow("char 6, left of block 3") << 6 << 3 << quint32(0x00000001);
    QTest::newRow("char 255, right of block 127") << 255 << 127 << quint32(0x00000002);
}

void TestFont::glyphsLandInTheirBlockAndBits()
{
    QFETCH(int, character);
    QFETCH(int, block);
    QFETCH(quint32, row0);
    Font font(128);
    GlyphRows rows{};
    rows[0] = 0x0001;  // pixel 0 of the top row
    rows[31] = 0x8000;  // pixel 15 of the bottom row
    font.SetGlyph(character, rows);
    QCOMPARE(font.BlockAt(block)[0], row0);
    QCOMPARE(font.BlockAt(block)[31], row0 == 1 ? quint32(0x40000000) : quint32(0x80000000));
    QCOMPARE(font.Glyph(character), rows);
    // Every other block stays blank.
    for (int k = 0; k < font.BlockCount(); ++k) {
        if (k != block)
            QCOMPARE(font.BlockAt(k), Block{});
    }
}

void TestFont::settingOneSideKeepsTheOther()
{
    Font font(1);
    GlyphRows left{};
    left.fill(0xFFFF);
    GlyphRows right{};
    right[5] = 0x0100;
    font.SetGlyph(0, left);
    font.SetGlyph(1, right);
    QCOMPARE(font.Glyph(0), left);
    QCOMPARE(font.Glyph(1), right);
    // Row 5: every even bit, and bit 17 (pixel 8 of the right glyph).
    QCOMPARE(font.BlockAt(0)[5], quint32(0x55555555 | 0x00020000));
    QCOMPARE(font.Glyphs().size(), std::size_t(2));
}

void TestFont::textIsTheBlocksInOrder()
{
    // The built-in pair's golden text, as a font of one block, then two.
    QFile golden(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/builtin_pair.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(golden.readAll());
    QCOMPARE(text.size(), 1632);
    Block block{};
    block[0] = 0xFFFFFFFF;
    for (int y = 1; y < 32; ++y)
        block[std::size_t(y)] = 0;
    Font font(2);
    font.SetBlock(1, block);
    const QString both = font.Text(QStringLiteral("\n"));
    QCOMPARE(both.count(u'\n'), 64);
    QVERIFY(both.section(u'\n', 32, 32).endsWith(QLatin1String("%11111111_11111111_11111111_11111111")));
    QVERIFY(both.section(u'\n', 0, 0).endsWith(QLatin1String("%00000000_00000000_00000000_00000000")));
    QCOMPARE(text.section(QStringLiteral("\r\n"), 0, 0), both.section(u'\n', 32, 32));
}

QTEST_APPLESS_MAIN(TestFont)
#include "tst_font.moc"
