// The interleaved data text made from a glyph pair.

#include "chardata/BuildCharacterData.h"
#include "res/BuiltinGlyphs.h"
#include "glyph/CImage.h"
#include "tests/support/GlyphFixtures.h"
#include "res/resource.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString Line(const QString& digits)
{
    // The generated line is 8 spaces, then "LONG %", 35 characters of digits and underscores, then
    // CR LF: 8 + 6 + 35 + 2 = 51 characters. The offsets 14, 49 and 51 in the tests below rest on
    // this layout, so a change here must be made there too.
    return QStringLiteral("        LONG %") + digits + QStringLiteral("\r\n");
}

QString Repeat(const QString& line)
{
    QString s;
    for (int i = 0; i < 32; ++i)
        s += line;
    return s;
}

}  // namespace

// Tests the text made from a left and a right glyph, 16 pixels wide and 32 high, by golden text,
// solid fills, lone pixels, hand-drawn rows and random pairs. The rule behind the expected values
// is that glyph row y gives line y, and that pixel x gives bit 2x when on the left and bit 2x + 1
// when on the right. The first digit is bit 31, so it comes from x = 15 of the right glyph. QtTest
// calls a _data slot first, then runs its partner once for each row added.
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
    void handWorkedRows_data();
    void handWorkedRows();
    void randomPairsCombineTheirPixels();
    void emptyImagesDoNotCrash();
};

// Compares three sources of one text: the stored golden text, the fixtures' own working from drawn
// rows, and the generator's output from the bitmap resources. If the first two disagree the fault
// lies in the test data, and the test ends before the generator is called.
void TestCharacterData::builtinPairGivesGoldenText()
{
    CImage left, right;
    left.Attach(LoadBitmapResource(IDB_GLYPH_LEFT));
    right.Attach(LoadBitmapResource(IDB_GLYPH_RIGHT));
    const QString expected = QString::fromLatin1(fixtures::BuiltinPairText());
    // 32 lines of 51 characters make 1632. A golden text with bare LF line ends would have 1600
    // and stop here.
    QCOMPARE(expected.size(), 1632);

    // The tests' own working of the drawn pair gives the same text.
    QCOMPARE(fixtures::DataTextOf(fixtures::ImageFromRows(fixtures::kFramedL),
                                  fixtures::ImageFromRows(fixtures::kFramedR)),
             expected);

    const QString text = BuildCharacterData(left, right);
    QCOMPARE(text, expected);
    QCOMPARE(text.size(), 1632);
    // Characters 0 to 48 of a line are its text, so CR LF stands at 49 and 50. For y = 1 that is
    // offset 100 in the whole text.
    for (int y = 0; y < 32; ++y)
        QCOMPARE(text.mid(51 * y + 49, 2), QStringLiteral("\r\n"));
    // The call changes neither glyph.
    QCOMPARE(fixtures::RowsOf(left), fixtures::kFramedL);
    QCOMPARE(fixtures::RowsOf(right), fixtures::kFramedR);
}

void TestCharacterData::solidPairs_data()
{
    // The column type and name must match the QFETCH in solidPairs exactly, hence the quint32
    // casts on the colours in the rows.
    QTest::addColumn<quint32>("left");
    QTest::addColumn<quint32>("right");
    QTest::addColumn<QString>("digits");
    QTest::newRow("white white") << quint32(kWhite) << quint32(kWhite)
                                 << QStringLiteral("00000000_00000000_00000000_00000000");
    QTest::newRow("black black") << quint32(kBlack) << quint32(kBlack)
                                 << QStringLiteral("11111111_11111111_11111111_11111111");
    // Left pixels fill the even bits. Bit 31 is odd and belongs to the right glyph, so a black
    // left glyph gives pairs of 01, and the swapped row below gives 10. These two rows catch an
    // exchange of left and right, which the two rows above cannot.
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
    // The index skips underscores. It is 31 - 2x for a left pixel and 30 - 2x for a right one:
    // left x = 11 gives 31 - 22 = 9, and right x = 12 gives 30 - 24 = 6.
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

// Sets one black pixel in an otherwise white pair and checks all 32 lines, so a digit that turns
// up in a wrong row or in a second place fails as well as one that is missing.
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
        // Offset 14 skips the 8 spaces and "LONG %". Taking the three underscores out of the 35
        // characters leaves 32 digits, which digitIndex can address directly.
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
    // The rows come from the fixture table, which pairs a colour with the bit it should give, so a
    // colour added there is tested here without further change.
    for (const fixtures::ColourBit& c : fixtures::kColourBits)
        QTest::newRow(c.name) << quint32(c.colour) << QChar(c.bit ? u'1' : u'0');
}

void TestCharacterData::anyColourButWhiteIsOne()
{
    QFETCH(quint32, colour);
    QFETCH(QChar, digit);
    CImage l, r;
    fixtures::FillSolid(l, kWhite);
    // Only the right glyph takes the colour. The left one stays white, so the second digit must
    // remain 0 whatever the first one is.
    fixtures::FillSolid(r, colour);
    const QString text = BuildCharacterData(l, r);
    // Right glyph pixel 15 of row 0 is the first digit; left pixel 15 the second.
    QCOMPARE(text.at(14), digit);
    QCOMPARE(text.at(15), QChar(u'0'));
}

// Rows of a pair drawn by hand ('#' set, '.' clear, x = 0 first) and the
// line of data text they give, worked out by hand.
void TestCharacterData::handWorkedRows_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("line");
    QTest::newRow("left x 0 is bit 0") << "#..............."
                                       << "................"
                                       << "        LONG %00000000_00000000_00000000_00000001";
    QTest::newRow("right x 0 is bit 1") << "................"
                                        << "#..............."
                                        << "        LONG %00000000_00000000_00000000_00000010";
    QTest::newRow("left x 15 is bit 30") << "...............#"
                                         << "................"
                                         << "        LONG %01000000_00000000_00000000_00000000";
    QTest::newRow("right x 15 is bit 31") << "................"
                                          << "...............#"
                                          << "        LONG %10000000_00000000_00000000_00000000";
    QTest::newRow("left even columns") << "#.#.#.#.#.#.#.#."
                                       << "................"
                                       << "        LONG %00010001_00010001_00010001_00010001";
    // Left x = 0 to 7 set bits 0, 2, 4 and so on up to 14, which fills the low 16 bits with 01
    // pairs and leaves the high 16 clear.
    QTest::newRow("left half") << "########........"
                               << "................"
                               << "        LONG %00000000_00000000_01010101_01010101";
    QTest::newRow("right half") << "................"
                                << "........########"
                                << "        LONG %10101010_10101010_00000000_00000000";
    // Left x = 0 and 1 give bits 0 and 2, binary 101. Right x = 1 and 2 give bits 3 and 5, binary
    // 101000. Together they make 101101, and column 1, set in both glyphs, shows as the pair 11 in
    // bits 3 and 2.
    QTest::newRow("both, overlapping") << "##.............."
                                       << ".##............."
                                       << "        LONG %00000000_00000000_00000000_00101101";
}

void TestCharacterData::handWorkedRows()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, line);
    const QString blank(16, u'.');
    // The same drawn row is tried at the top, inside and at the bottom of the glyph, with blank
    // rows elsewhere, so a text built upside down or shifted by a row is caught.
    for (int y : {0, 13, 31}) {
        QStringList l(32, blank), r(32, blank);
        l[y] = left;
        r[y] = right;
        CImage li, ri;
        li.Attach(fixtures::ImageFromRows(l));
        ri.Attach(fixtures::ImageFromRows(r));
        const QStringList lines = BuildCharacterData(li, ri).split(QStringLiteral("\r\n"));
        // The text ends with CR LF, so split returns an empty 33rd piece after the last line.
        // Without that final line end there would be 32.
        QCOMPARE(lines.size(), 33);  // the last line ends too
        for (int row = 0; row < 32; ++row)
            QCOMPARE(lines[row], row == y ? line : QStringLiteral("        LONG %00000000_00000000_00000000_00000000"));
    }
}

void TestCharacterData::randomPairsCombineTheirPixels()
{
    // Random glyph pairs: each line is the digit-wise OR of the lines its
    // set pixels give one at a time, as worked out by hand.
    QRandomGenerator rng(20261222);
    for (int round = 0; round < 20; ++round) {
        CImage l, r;
        fixtures::FillSolid(l, kWhite);
        fixtures::FillSolid(r, kWhite);
        QList<QString> expected(32, QString(32, u'0'));
        // ORs the digits of one pixel's line into the expected digits of row y. It only ever turns
        // a 0 into a 1, so the order in which pixels are marked does not matter.
        auto mark = [&](int y, const QString& pixel) {
            const QString digits = fixtures::DigitsOf(pixel);
            for (int i = 0; i < 32; ++i)
                if (digits[i] == u'1')
                    expected[y][i] = u'1';
        };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                // One draw in two sets the pixel. The left and right glyphs draw separately, so a
                // column may be set in both, in one or in neither.
                if (rng.bounded(2)) {
                    l.SetPixelRGB(x, y, 0, 0, 0);
                    mark(y, fixtures::kLeftPixelDigits[x]);
                }
                if (rng.bounded(2)) {
                    // The upper bound of bounded is exclusive, so the largest colour drawn is
                    // 0xFFFFFE. Exact white would leave the pixel clear while mark still expected
                    // a 1.
                    r.SetPixel(x, y, COLORREF(rng.bounded(0xFFFFFF)));  // never exact white
                    mark(y, fixtures::kRightPixelDigits[x]);
                }
            }
        const QStringList lines = BuildCharacterData(l, r).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 33);
        for (int y = 0; y < 32; ++y)
            QCOMPARE(fixtures::DigitsOf(lines[y]), expected[y]);
    }
}

void TestCharacterData::emptyImagesDoNotCrash()
{
    // What an empty or wrong-sized image gives is left open (the window
    // never generates from one); it must not crash and must still be 32
    // well-formed lines, whatever their digits.
    const QRegularExpression line(QStringLiteral("^        LONG %[01]{8}_[01]{8}_[01]{8}_[01]{8}$"));
    CImage empty, white;
    fixtures::FillSolid(white, kWhite);
    CImage small;
    // A 3 by 2 image is smaller than a glyph in both directions, so it has no pixel for most of
    // the positions a full glyph has.
    QImage tiny(3, 2, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    small.Attach(tiny);
    // The three texts are built before the first check runs: an empty left glyph, an empty right
    // glyph, and an undersized left one.
    for (const QString& text :
         {BuildCharacterData(empty, white), BuildCharacterData(white, empty), BuildCharacterData(small, white)}) {
        QVERIFY(text.endsWith(QLatin1String("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 33);
        for (int y = 0; y < 32; ++y)
            QVERIFY2(line.match(lines[y]).hasMatch(), qPrintable(lines[y]));
    }
}

// Supplies main with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCharacterData)
#include "tst_characterdata.moc"
