// Characters as users name them (Go To) and as the font window names them
// (the status bar, tooltips, cell labels): codes in each notation, the
// character itself, what is refused and why, and the Unicode names from
// the character database against the names the Unicode standard gives.
#include "font/CharacterCode.h"
#include "font/CharacterNames.h"

#include <QTest>

// Checks both directions between text and character codes: parsing what a user typed into a code
// or a reason for refusal, and turning a code into a description, a hex label and a Unicode name.
// Each slot runs once per row of its _data partner. The parsing tables belong together, since
// several accepted rows have a near neighbour among the refused ones, and a change to the parser
// has to keep both sides.
class TestCharacterCode : public QObject {
    Q_OBJECT
private slots:
    void parsesEachNotation_data();
    void parsesEachNotation();
    void refusesWhatNamesNoCharacter_data();
    void refusesWhatNamesNoCharacter();
    void describesTheCharacter_data();
    void describesTheCharacter();
    void namesFromTheUnicodeDatabase_data();
    void namesFromTheUnicodeDatabase();
};

void TestCharacterCode::parsesEachNotation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("decimal") << "65" << 65;
    QTest::newRow("decimal zero") << "0" << 0;
    QTest::newRow("decimal, spaces around") << "  200 " << 200;
    QTest::newRow("hex 0x") << "0x41" << 0x41;
    QTest::newRow("hex 0X, upper digits") << "0XFF" << 255;
    QTest::newRow("hex U+") << "U+0041" << 0x41;
    QTest::newRow("hex u+, lower") << "u+e9" << 0xE9;
    QTest::newRow("the character") << "A" << 65;
    QTest::newRow("the character, spaces around") << " A " << 65;
    // Trimming would leave nothing here, so a single space has to be recognised as the character
    // itself; two spaces are refused as empty input.
    QTest::newRow("a space alone") << " " << 32;
    QTest::newRow("a letter past Latin-1") << QString(QChar(0x0416)) << 0x0416;
    // One code point but two QChars, 0xD83D and 0xDE00, so a test for a text of length 1 would
    // miss it.
    QTest::newRow("a character past the BMP") << QString::fromUcs4(U"\U0001F600", 1) << 0x1F600;
    // A digit alone is a number; quoted, the digit itself.
    QTest::newRow("a digit is a number") << "7" << 7;
    QTest::newRow("a quoted digit") << "'7'" << 0x37;
    QTest::newRow("double-quoted") << "\"x\"" << 0x78;
    // Highest code accepted; 0x110000, one more, is in the refused table.
    QTest::newRow("the last code point") << "U+10FFFF" << 0x10FFFF;
}

void TestCharacterCode::parsesEachNotation()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QString reason;
    const std::optional<int> parsed = CharacterCode::Parse(text, reason);
    // Shows the parser's own reason when a row that should parse is refused.
    QVERIFY2(parsed, qPrintable(reason));
    QCOMPARE(*parsed, code);
}

void TestCharacterCode::refusesWhatNamesNoCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Shared ending of the refusals that quote the input; empty input has a message of its own.
    const QString notation = QStringLiteral(" is no character code: write 65, 0x41, U+0041 or the character");
    QTest::newRow("empty") << ""
                           << "no character given";
    QTest::newRow("spaces only, two") << "  "
                                      << "no character given";
    QTest::newRow("a word") << "AB"
                            << "'AB'" + notation;
    QTest::newRow("hex without digits") << "0x"
                                        << "'0x'" + notation;
    // Hex needs its prefix: without one the digits are read as decimal, and the A is not taken as
    // a hint.
    QTest::newRow("a hex digit in decimal") << "6A"
                                            << "'6A'" + notation;
    QTest::newRow("not hex") << "0x4G"
                             << "'0x4G'" + notation;
    QTest::newRow("a sign") << "-5"
                            << "'-5'" + notation;
    // Qt's number conversion accepts a sign, so the digits after a prefix need a check of their
    // own.
    QTest::newRow("a sign after U+") << "U+-41"
                                     << "'U+-41'" + notation;
    QTest::newRow("past the last code point") << "0x110000"
                                              << "'0x110000'" + notation;
    // Too large for a 32-bit int (at most 2147483647), so it must be refused, not wrapped round to
    // some other code.
    QTest::newRow("far too many digits") << "123456789012"
                                         << "'123456789012'" + notation;
}

void TestCharacterCode::refusesWhatNamesNoCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString got;
    QVERIFY(!CharacterCode::Parse(text, got));
    QCOMPARE(got, reason);
}

void TestCharacterCode::describesTheCharacter_data()
{
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("hex");
    // Two characters share a block: 65 / 2 is block 32 with remainder 1, so the right half; an
    // even code is the left half.
    QTest::newRow("A") << 65 << "Character 65 (0x41): 'A', U+0041; block 32, right (odd)"
                       << "41";
    // Hex is padded to at least two digits, so 0 gives "00", while 511 below takes three.
    QTest::newRow("null") << 0 << "Character 0 (0x00): a control character, U+0000; block 0, left (even)"
                          << "00";
    QTest::newRow("space") << 32 << "Character 32 (0x20): space, U+0020; block 16, left (even)"
                           << "20";
    QTest::newRow("no-break space") << 160 << "Character 160 (0xA0): no-break space, U+00A0; block 80, left (even)"
                                    << "A0";
    QTest::newRow("past 255") << 0x1FF << "Character 511 (0x1FF): '\u01FF', U+01FF; block 255, right (odd)"
                              << "1FF";
}

void TestCharacterCode::describesTheCharacter()
{
    QFETCH(int, c);
    QFETCH(QString, words);
    QFETCH(QString, hex);
    QCOMPARE(CharacterNames::Describe(c), words);
    // The label is bare hex, without the 0x that the description carries.
    QCOMPARE(CharacterNames::HexCode(c), hex);
}

void TestCharacterCode::namesFromTheUnicodeDatabase_data()
{
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("name");
    // The names of the Unicode standard's code charts.
    QTest::newRow("A") << 0x41 << "LATIN CAPITAL LETTER A";
    QTest::newRow("space") << 0x20 << "SPACE";
    QTest::newRow("e acute") << 0xE9 << "LATIN SMALL LETTER E WITH ACUTE";
    QTest::newRow("box drawing") << 0x2500 << "BOX DRAWINGS LIGHT HORIZONTAL";
    QTest::newRow("zhe") << 0x0416 << "CYRILLIC CAPITAL LETTER ZHE";
    // Control characters have no name in the database.
    QTest::newRow("line feed") << 0x0A << "";
    // U+FFFF is a noncharacter in Unicode, so the expected name is empty, as for the line feed.
    QTest::newRow("not a character") << 0xFFFF << "";
}

void TestCharacterCode::namesFromTheUnicodeDatabase()
{
    QFETCH(int, c);
    QFETCH(QString, name);
    // QSKIP leaves the function, so without the names a row counts as skipped and the comparison
    // is not reached.
    if (!CharacterNames::HasUnicodeNames())
        QSKIP("built without ICU: no Unicode names");
    QCOMPARE(CharacterNames::UnicodeName(c), name);
}

QTEST_GUILESS_MAIN(TestCharacterCode)
#include "tst_charactercode.moc"
