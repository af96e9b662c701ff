// Reading data text back into longs: what is accepted, what is refused and
// where, and that everything the generator writes reads back unchanged.

#include "chardata/BuildCharacterData.h"
#include "chardata/DataTextParser.h"

#include <QRandomGenerator>
#include <QtTest>

using Longs = QList<quint32>;

namespace {

// Copies the parser's values into a QList so that QCOMPARE can set them against the Longs column
// of the test table.
Longs LongsOf(const DataTextParser& parser)
{
    Longs out;
    for (std::uint32_t v : parser.Longs())
        out << v;
    return out;
}

QString Repeat(const QString& line, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += line;
    return s;
}

}  // namespace

// Tests DataTextParser in its two steps. Parse reads the text into a flat list of longs, and
// TakeBlocks then groups them into blocks of 32, so text can parse well and still fail as blocks.
// The accepted and rejected tables cover the first step and blocks covers the second. The last
// test runs both on text written by FormatCharacterData. After a failure of either step,
// ErrorMessage and ErrorPosition tell what is wrong and where, with lines and columns counted from
// 1.
class TestDataTextParser : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void blocks_data();
    void blocks();
    void readsWhatTheGeneratorWrites();
};

void TestDataTextParser::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Longs>("longs");

    QTest::newRow("generated line") << "        LONG %11111111_11111111_11111111_11111110\r\n" << Longs{0xFFFFFFFE};
    QTest::newRow("lower case") << "long %1" << Longs{1};
    QTest::newRow("mixed case, hex in any case") << "LoNg $Ff" << Longs{0xFF};
    QTest::newRow("no space after LONG") << "LONG%10" << Longs{2};
    QTest::newRow("label") << "font LONG %1" << Longs{1};
    // A label may start with an underscore and hold digits. It is passed over and adds nothing to
    // the longs.
    QTest::newRow("label with digits and underscore") << "_glyph_2 long $0" << Longs{0};
    QTest::newRow("local label") << ":row long $10" << Longs{0x10};
    QTest::newRow("tabs") << "\tLONG\t%1\t,\t$2\t" << (Longs{1, 2});
    QTest::newRow("hex with underscores") << "LONG $dead_beef" << Longs{0xDEADBEEF};
    QTest::newRow("several values") << "LONG %1, $2,%11 ,$0000_0004" << (Longs{1, 2, 3, 4});
    QTest::newRow("largest value") << "LONG $FFFFFFFF, %11111111111111111111111111111111"
                                   << (Longs{0xFFFFFFFF, 0xFFFFFFFF});
    // The limit of 32 bits applies to the value and not to the number of digits, so leading zeros
    // are free. The rejected table has the opposite case, where the 33rd digit is a 1.
    QTest::newRow("leading zeros beyond 32 digits") << "LONG %0000000000000000000000000000000000000001" << Longs{1};
    QTest::newRow("quote comment after values") << "LONG %1, %0 ' two values" << (Longs{1, 0});
    QTest::newRow("quote comment lines") << "' header\n  ' indented\nLONG $1\n'" << Longs{1};
    QTest::newRow("brace comment before") << "{ block } LONG $1" << Longs{1};
    QTest::newRow("brace comment inside") << "LONG {first} $1 {then}, {second} $2 {end}" << (Longs{1, 2});
    // The inner pair must be matched before the outer brace can close. Inside braces a quote is
    // plain text: if it opened a comment of its own, the closing brace later on that line would be
    // missed.
    QTest::newRow("brace comment over lines, nested")
        << "{ a { b }\n c ' quotes do not hide the end }\nLONG $2" << Longs{2};
    QTest::newRow("brace comment holding quotes") << "LONG $1 { it's } , $2" << (Longs{1, 2});
    QTest::newRow("blank lines") << "\n\n  \t\nLONG $1\r\n\r\n\nLONG $2\n\n" << (Longs{1, 2});
    QTest::newRow("LF, CR LF and lone CR line ends") << "LONG $1\nLONG $2\r\nLONG $3\rLONG $4" << (Longs{1, 2, 3, 4});
    QTest::newRow("byte order mark") << QString(QChar(0xFEFF)) + "LONG $7" << Longs{7};
    // Text without any data is accepted by Parse with an empty list. It is TakeBlocks that refuses
    // it, as the "no data" row of the blocks table shows.
    QTest::newRow("nothing at all") << "" << Longs{};
    QTest::newRow("comments only") << "' nothing\n{ here }\n" << Longs{};
    QTest::newRow("non-ASCII inside comments") << "LONG $1 ' größe\n{ é }LONG $2" << (Longs{1, 2});
}

void TestDataTextParser::accepted()
{
    QFETCH(QString, text);
    QFETCH(Longs, longs);
    DataTextParser parser;
    QVERIFY2(parser.Parse(text), qPrintable(parser.ErrorMessage()));
    QCOMPARE(LongsOf(parser), longs);
    // Rounds up to whole blocks, so an incomplete last block has a start too: no longs give 0,
    // four give 35 / 32 = 1.
    QCOMPARE(parser.BlockStarts().size(), (parser.Longs().size() + 31) / 32);
}

void TestDataTextParser::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("LONG without value") << "LONG" << 1 << 5 << "expected a value (% binary or $ hex) before the end";
    // The text has 8 characters, and an error at the end is placed one column past the last, at 9.
    QTest::newRow("trailing comma") << "LONG %1," << 1 << 9 << "expected a value";
    QTest::newRow("leading comma") << "LONG ,%1" << 1 << 6 << "expected a value (% binary or $ hex), found ','";
    QTest::newRow("missing comma") << "LONG %1 %0" << 1 << 9 << "expected ',' or the end of the line, found '%'";
    QTest::newRow("decimal value") << "LONG 12" << 1 << 6 << "found a decimal number";
    QTest::newRow("not a binary digit") << "LONG %102" << 1 << 9 << "'2' is not a binary digit";
    QTest::newRow("letter in binary") << "LONG %10b" << 1 << 9 << "'b' is not a binary digit";
    QTest::newRow("not a hex digit") << "LONG $fg" << 1 << 8 << "'g' is not a hex digit";
    QTest::newRow("percent alone") << "LONG %" << 1 << 7 << "expected a binary digit after '%'";
    QTest::newRow("underscore first") << "LONG %_1" << 1 << 7 << "expected a binary digit after '%'";
    QTest::newRow("dollar alone") << "LONG $, $1" << 1 << 7 << "expected a hex digit after '$'";
    // Here the position is that of the '%' where the value starts, not of the digit that
    // overflows. A wrong digit, as in the rows above, is reported at the digit itself.
    QTest::newRow("33 bits") << "LONG %1_00000000_00000000_00000000_00000000" << 1 << 6 << "does not fit in 32 bits";
    QTest::newRow("9 hex digits") << "  LONG $1_0000_0000" << 1 << 8 << "does not fit in 32 bits";
    QTest::newRow("label alone") << "font" << 1 << 5 << "expected LONG before the end of the line";
    QTest::newRow("two labels") << "a b LONG %1" << 1 << 3 << "expected LONG after the label, found 'b'";
    // WORD is taken as a label, as any name other than LONG would be at that place, so the error
    // falls on the '%' in column 6 where LONG should follow.
    QTest::newRow("other directive") << "WORD %1" << 1 << 6 << "expected LONG, found '%'";
    QTest::newRow("LONG twice") << "LONG %1\r\nLONG LONG" << 2 << 6 << "found 'LONG'";
    QTest::newRow("word after value") << "LONG %1 x" << 1 << 9 << "expected ',' or the end of the line, found 'x'";
    QTest::newRow("value before LONG") << "%1" << 1 << 1 << "expected a label or LONG, found '%'";
    QTest::newRow("brace not closed") << "LONG %1\nLONG %0 {never { closed }\n"
                                      << 2 << 9 << "'{' comment is not closed";
    QTest::newRow("stray closing brace") << "LONG %1 }" << 1 << 9 << "'}' without '{'";
    QTest::newRow("error on a later line") << "\n\n   LONG #1" << 3 << 9 << "found '#'";
    QTest::newRow("column after a comment over lines") << "{ a\n b }  LONG ,%1" << 2 << 12 << "found ','";
    QTest::newRow("semicolon comment") << "LONG %1 ; x" << 1 << 9 << "found ';'";
    QTest::newRow("non-ASCII character") << "LONG %1 \u00e9" << 1 << 9 << "found character U+00E9";
    QTest::newRow("character beyond Latin-1") << "LONG %1 \u4e2d" << 1 << 9 << "found character U+4E2D";
    QTest::newRow("emoji, by its code point") << "LONG %1 \U0001F600" << 1 << 9 << "found character U+1F600";
    QTest::newRow("emoji right after digits") << "LONG $f\U0001F600" << 1 << 8 << "found character U+1F600";
    // Each emoji is two QChars but one column, which puts x in column 14. Counting QChars would
    // give 16.
    QTest::newRow("an emoji is one column") << "{\U0001F600\U0001F600} LONG %1 x" << 1 << 14 << "found 'x'";
    QTest::newRow("lone surrogate") << "LONG %1 " + QString(QChar(0xD83D)) << 1 << 9 << "found character U+D83D";
    QTest::newRow("colon without name") << "::x LONG %1" << 1 << 1 << "expected a name after ':'";
    QTest::newRow("value split over lines") << "LONG %1,\n%0" << 1 << 9 << "before the end of the line";
}

void TestDataTextParser::rejected()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    DataTextParser parser;
    QVERIFY(!parser.Parse(text));
    // The message column holds just a part of the expected wording, so contains is used, while
    // line and column must match exactly.
    QVERIFY2(parser.ErrorMessage().contains(message), qPrintable(parser.ErrorMessage()));
    QCOMPARE(parser.ErrorPosition().line, line);
    QCOMPARE(parser.ErrorPosition().column, column);
}

void TestDataTextParser::blocks_data()
{
    QTest::addColumn<QString>("text");
    // 0 blocks marks a row where TakeBlocks must fail. The line, column and message are compared
    // for those rows alone, so the others fill them with 0 and an empty text.
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("one block, one per line") << Repeat("  LONG $1\n", 32) << 1 << 0 << 0 << "";
    QTest::newRow("two blocks, eight per line") << Repeat("LONG $1,$1,$1,$1,$1,$1,$1,$1\n", 8) << 2 << 0 << 0 << "";
    QTest::newRow("one long too many") << Repeat("LONG $1\n", 33) << 0 << 33 << 6
                                       << "block 2 is incomplete: 1 of 32 longs";
    QTest::newRow("one long short") << Repeat("LONG $1\n", 31) << 0 << 1 << 6
                                    << "block 1 is incomplete: 31 of 32 longs";
    QTest::newRow("no data") << "' nothing here\n\n" << 0 << 3 << 1 << "no LONG data";
}

void TestDataTextParser::blocks()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    DataTextParser parser;
    // Parse must succeed in all five rows, since a wrong number of longs is not a syntax error.
    QVERIFY(parser.Parse(text));
    std::vector<Block> out;
    QCOMPARE(parser.TakeBlocks(out), blocks > 0);
    QCOMPARE(int(out.size()), blocks);
    if (blocks == 0) {
        QVERIFY2(parser.ErrorMessage().contains(message), qPrintable(parser.ErrorMessage()));
        QCOMPARE(parser.ErrorPosition().line, line);
        QCOMPARE(parser.ErrorPosition().column, column);
    }
}

void TestDataTextParser::readsWhatTheGeneratorWrites()
{
    // Seeded random blocks, written with both line ends, read back whole.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 50; ++round) {
        // bounded(4) gives 0 to 3, so a round writes one to four blocks, one after another in a
        // single text.
        std::vector<Block> written(1 + random.bounded(4));
        QString text;
        for (Block& block : written) {
            for (std::uint32_t& v : block)
                v = random.generate();
            // Odd rounds end lines with LF and even rounds with CR LF.
            text += FormatCharacterData(block, round % 2 ? QStringLiteral("\n") : QStringLiteral("\r\n"));
        }
        DataTextParser parser;
        std::vector<Block> read;
        // The && keeps TakeBlocks from running after a failed Parse, so the message shown belongs
        // to the step that failed.
        QVERIFY2(parser.Parse(text) && parser.TakeBlocks(read), qPrintable(parser.ErrorMessage()));
        QVERIFY(read == written);
    }
}

QTEST_GUILESS_MAIN(TestDataTextParser)
#include "tst_datatextparser.moc"
