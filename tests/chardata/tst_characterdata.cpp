// The interleaved data text made from a glyph pair.

#include "chardata/BuildCharacterData.h"
#include "res/BuiltinGlyphs.h"
#include "glyph/CImage.h"
#include "tests/support/GlyphFixtures.h"
#include "res/resource.h"

#include <QFile>
#include <QtTest>

namespace {

QString Line(const QString& digits)
{
    return QStringLiteral("        LONG %") + digits + QStringLiteral("\r\n");
}

QString Repeat(const QString& line)
{
    QString s;
    for (int i = 0; i < 32; ++i)
        s += line;
    return s;
}

} // namespace

class TestCharacterData : public QObject {
    Q_OBJECT
private slots:
    void builtinPairGivesGoldenText();
    void solidPairs_data();
    void solidPairs();
    void singlePixelSetsOneDigit_data();
    void singlePixelSetsOneDigit();
    void anyColourButWhiteIsOne_data();
    void anyColourButWhiteIsOne();
    void bitsFollowTheFormula();
    void emptyImagesDoNotCrash();
};

void TestCharacterData::builtinPairGivesGoldenText()
{
    CImage left, right;
    left.Attach(LoadBitmapResource(IDB_GLYPH_LEFT));
    right.Attach(LoadBitmapResource(IDB_GLYPH_RIGHT));
    const QString expected = QString::fromLatin1(fixtures::BuiltinPairText());
    QCOMPARE(expected.size(), 1632);

    const QString text = BuildCharacterData(left, right);
    QCOMPARE(text, expected);
    QCOMPARE(text.size(), 1632);
    for (int y = 0; y < 32; ++y)
        QCOMPARE(text.mid(51 * y + 49, 2), QStringLiteral("\r\n"));
    // The call changes neither glyph.
    QCOMPARE(fixtures::RowsOf(left), fixtures::kFramedL);
    QCOMPARE(fixtures::RowsOf(right), fixtures::kFramedR);
}

void TestCharacterData::solidPairs_data()
{
    QTest::addColumn<quint32>("left");
    QTest::addColumn<quint32>("right");
    QTest::addColumn<QString>("digits");
    QTest::newRow("white white") << quint32(kWhite) << quint32(kWhite)
                                 << QStringLiteral("00000000_00000000_00000000_00000000");
    QTest::newRow("black black") << quint32(kBlack) << quint32(kBlack)
                                 << QStringLiteral("11111111_11111111_11111111_11111111");
    QTest::newRow("black white") << quint32(kBlack) << quint32(kWhite)
                                 << QStringLiteral("01010101_01010101_01010101_01010101");
    QTest::newRow("white black") << quint32(kWhite) << quint32(kBlack)
                                 << QStringLiteral("10101010_10101010_10101010_10101010");
}

void TestCharacterData::solidPairs()
{
    QFETCH(quint32, left);
    QFETCH(quint32, right);
    QFETCH(QString, digits);
    CImage l, r;
    fixtures::FillSolid(l, left);
    fixtures::FillSolid(r, right);
    QCOMPARE(BuildCharacterData(l, r), Repeat(Line(digits)));
}

void TestCharacterData::singlePixelSetsOneDigit_data()
{
    QTest::addColumn<bool>("onLeft");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("digitIndex");  // index among the 32 digits, 0 = first after '%'
    QTest::newRow("left (0,0) is the last digit") << true << 0 << 0 << 31;
    QTest::newRow("left (0,17)") << true << 0 << 17 << 31;
    QTest::newRow("right (15,31) is the first digit") << false << 15 << 31 << 0;
    QTest::newRow("right (15,5)") << false << 15 << 5 << 0;
    QTest::newRow("left (15,9) is the second digit") << true << 15 << 9 << 1;
    QTest::newRow("right (0,30) is the next to last") << false << 0 << 30 << 30;
    QTest::newRow("right (12,3) starts the second pair") << false << 12 << 3 << 6;
    QTest::newRow("left (11,3)") << true << 11 << 3 << 9;
}

void TestCharacterData::singlePixelSetsOneDigit()
{
    QFETCH(bool, onLeft);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, digitIndex);
    CImage l, r;
    fixtures::FillSolid(l, kWhite);
    fixtures::FillSolid(r, kWhite);
    (onLeft ? l : r).SetPixelRGB(x, y, 0, 0, 0);
    const QString text = BuildCharacterData(l, r);
    QCOMPARE(text.size(), 1632);
    for (int row = 0; row < 32; ++row) {
        QString digits = text.mid(51 * row + 14, 35);
        digits.remove(u'_');
        QString expected(32, u'0');
        if (row == y)
            expected[digitIndex] = u'1';
        QCOMPARE(digits, expected);
    }
}

void TestCharacterData::anyColourButWhiteIsOne_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QChar>("digit");
    QTest::newRow("FFFFFF") << quint32(0xFFFFFF) << QChar(u'0');
    QTest::newRow("FEFEFE") << quint32(0xFEFEFE) << QChar(u'1');
    QTest::newRow("FFFFFE") << quint32(0xFFFFFE) << QChar(u'1');
    QTest::newRow("C0C0C0") << quint32(0xC0C0C0) << QChar(u'1');
    QTest::newRow("0000FF") << quint32(0x0000FF) << QChar(u'1');
    QTest::newRow("000000") << quint32(0x000000) << QChar(u'1');
}

void TestCharacterData::anyColourButWhiteIsOne()
{
    QFETCH(quint32, colour);
    QFETCH(QChar, digit);
    CImage l, r;
    fixtures::FillSolid(l, kWhite);
    fixtures::FillSolid(r, colour);
    const QString text = BuildCharacterData(l, r);
    // Right glyph pixel 15 of row 0 is the first digit; left pixel 15 the second.
    QCOMPARE(text.at(14), digit);
    QCOMPARE(text.at(15), QChar(u'0'));
}

void TestCharacterData::bitsFollowTheFormula()
{
    // Random glyph pairs: each line's value is the sum of R(x) 2^(2x+1) + L(x) 2^(2x).
    QRandomGenerator rng(20261222);
    for (int round = 0; round < 20; ++round) {
        CImage l, r;
        fixtures::FillSolid(l, kWhite);
        fixtures::FillSolid(r, kWhite);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                if (rng.bounded(2))
                    l.SetPixelRGB(x, y, 0, 0, 0);
                if (rng.bounded(2))
                    r.SetPixel(x, y, COLORREF(rng.bounded(0xFFFFFF)));  // never exact white
            }
        const QString text = BuildCharacterData(l, r);
        for (int y = 0; y < 32; ++y) {
            QString digits = text.mid(51 * y + 14, 35);
            digits.remove(u'_');
            bool ok = false;
            const quint32 value = digits.toUInt(&ok, 2);
            QVERIFY(ok);
            quint32 expected = 0;
            for (int x = 0; x < 16; ++x) {
                expected |= quint32(r.GetPixel(x, y) != kWhite) << (2 * x + 1);
                expected |= quint32(l.GetPixel(x, y) != kWhite) << (2 * x);
            }
            QCOMPARE(value, expected);
        }
    }
}

void TestCharacterData::emptyImagesDoNotCrash()
{
    // An empty image reads no pixels of its own; the text keeps its shape.
    CImage empty, white;
    fixtures::FillSolid(white, kWhite);
    QCOMPARE(BuildCharacterData(empty, white).size(), 1632);
    QCOMPARE(BuildCharacterData(white, empty).size(), 1632);
    // A bitmap of the wrong size is read inside its bounds only.
    CImage small;
    QImage tiny(3, 2, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    small.Attach(tiny);
    const QString text = BuildCharacterData(small, white);
    QCOMPARE(text.size(), 1632);
    // Pixels x = 2, 1, 0 of row 0 are inside the bitmap and white.
    QCOMPARE(text.mid(43, 6), QStringLiteral("000000"));
}

QTEST_GUILESS_MAIN(TestCharacterData)
#include "tst_characterdata.moc"
