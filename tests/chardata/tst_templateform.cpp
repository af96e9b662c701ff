// Templates: what each part and placeholder writes, worked out by hand for
// small blocks, and every kind of error at its line and column.

#include "chardata/TemplateForm.h"

#include <QtTest>

using Blocks = std::vector<Block>;
// Test columns pass their values through QMetaType, so the vector type has to be declared to it
// before addColumn and QFETCH use it. The macro must stand outside every namespace.
Q_DECLARE_METATYPE(Blocks)

namespace {

// Block k with value 16 * k + y in row y... only rows 0 and 1 are set, so
// that the expected texts stay short: row 0 holds 0x0000A5F0 + k, row 1
// holds 5, the rest 0.
Block Sample(int k)
{
    // The empty braces set all rows to zero; the expected texts count on that for rows 2 to 31.
    Block block{};
    // Sample(0) gives 0xA5F0, 42480 in decimal; Sample(33) gives 0xA5F0 + 0x21 = 0xA611. Row 0 is
    // thus the only row that tells two samples apart.
    block[0] = 0x0000A5F0u + std::uint32_t(k);
    block[1] = 5;
    return block;
}

}  // namespace

// Qt Test calls each private slot as a test and runs it once per row of the slot with the same
// name plus _data, so those names must stay paired. The two tables feed writes() and errors(),
// which use a fresh form for each row; the slot without a table keeps one form through several
// calls, to show that nothing of an earlier call stays behind.
class TestTemplateForm : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void errors_data();
    void errors();
    void writesAgainWithOtherOptions();
};

// One form written again with another line end, name or block count, and
// after a new Parse, writes what a fresh form writes for those.
void TestTemplateForm::writesAgainWithOtherOptions()
{
    // {{longs:hex}} puts a number that depends on the block count into every long's line: 32 longs
    // are 20 in hex, 64 are 40. A count kept from an earlier Write would show on each line, not
    // just in the header.
    const QString text = QStringLiteral("[header]\n{{font}} {{blocks}}\n[long]\n{{longs:hex}}:{{value}}\n");
    const auto options = [](const QString& lineEnd, const QString& name) {
        DataForm::Options o;
        o.lineEnd = lineEnd;
        o.name = name;
        return o;
    };
    TemplateForm reused;
    QVERIFY(reused.Parse(text));
    const Blocks one{Sample(0)}, two{Sample(0), Sample(1)};
    QByteArray expected = "a 1\n20:42480\n20:5\n" + QByteArray("20:0\n").repeated(30);
    QCOMPARE(reused.Write(one, options(QStringLiteral("\n"), QStringLiteral("a"))), expected);
    expected = "b 1\r\n20:42480\r\n20:5\r\n" + QByteArray("20:0\r\n").repeated(30);
    QCOMPARE(reused.Write(one, options(QStringLiteral("\r\n"), QStringLiteral("b"))), expected);
    // Rows 1 to 31 are the same in both blocks; row 0 is written out apart because it holds 42480
    // in one and 42481 in the other.
    const QByteArray block = "40:5\n" + QByteArray("40:0\n").repeated(30);
    expected = "b 2\n40:42480\n" + block + "40:42481\n" + block;
    QCOMPARE(reused.Write(two, options(QStringLiteral("\n"), QStringLiteral("b"))), expected);
    // The new template has no [header], so any "b 1" in the output would come from the old parse.
    // The backslash drops each line end, which leaves the row numbers as one run, 0 to 31.
    QVERIFY(reused.Parse(QStringLiteral("[long]\n{{row}}\\\n")));
    QByteArray rows;
    for (int y = 0; y < 32; ++y)
        rows += QByteArray::number(y);
    QCOMPARE(reused.Write(one, options(QStringLiteral("\n"), QStringLiteral("b"))), rows);
}

void TestTemplateForm::writes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QByteArray>("expected");
    // True when only the tail of the output is compared, for a case whose full text would be too
    // long to spell out.
    QTest::addColumn<bool>("onlyTheEnd");
    const Blocks one{Sample(0)};
    const Blocks two{Sample(0), Sample(33)};
    // Rows 0 and 1 of a block; the 30 zero rows after them, each "0\n".
    const QByteArray zeros = QByteArray("0\n").repeated(30);

    QTest::newRow("the long part alone, in decimal")
        << QStringLiteral("[long]\n{{value}}\n") << one << QStringLiteral("\n") << QByteArray("42480\n5\n") + zeros
        << false;
    QTest::newRow("description lines before the first part are not written")
        << QStringLiteral("what this is\n[long]\n{{value}}\n") << one << QStringLiteral("\n")
        << QByteArray("42480\n5\n") + zeros << false;
    QTest::newRow("CR LF line ends") << QStringLiteral("[long]\n{{value}}\n") << one << QStringLiteral("\r\n")
                                     << QByteArray("42480\r\n5\r\n") + QByteArray("0\r\n").repeated(30) << false;
    // A base without a width writes just the digits needed; a width pads with zeros on the left.
    // The value 0xA5F0 fills bin:16 exactly, while dec:6 adds one zero: 042480.
    QTest::newRow("bases and widths")
        << QStringLiteral("[long]\n{{value:hex}} {{value:HEX:8}} {{value:bin:16}} {{value:dec:6}}\n") << one
        << QStringLiteral("\n")
        << QByteArray("a5f0 0000A5F0 1010010111110000 042480\n5 00000005 0000000000000101 000005\n")
               + QByteArray("0 00000000 0000000000000000 000000\n").repeated(30)
        << false;
    // The separator stands between longs, also across the block boundary, where it comes before
    // the next [block] text: "31=0,B1:0=a611". None follows the last long, so the footer's empty
    // first line is what ends the run. {{row}} starts again at 0 in each block.
    QTest::newRow("header, block, separator, footer; lines run on after a backslash")
        << QStringLiteral("[header]\n{{font}}: {{blocks}} blocks, {{longs}} longs\n[block]\nB{{block}}:\\\n[long]\n"
                          "{{row}}={{value:hex}}\\\n[separator]\n,\\\n[footer]\n\nend\n")
        << two << QStringLiteral("\n")
        << QByteArray("glyphs: 2 blocks, 64 longs\nB0:0=a5f0,1=5,") + QByteArray("2=0,3=0,4=0,5=0,6=0,7=0,")
               + QByteArray("8=0,9=0,10=0,11=0,12=0,13=0,14=0,15=0,16=0,17=0,18=0,19=0,20=0,21=0,22=0,23=0,")
               + QByteArray("24=0,25=0,26=0,27=0,28=0,29=0,30=0,31=0,B1:0=a611,1=5,2=0,3=0,4=0,5=0,6=0,7=0,")
               + QByteArray("8=0,9=0,10=0,11=0,12=0,13=0,14=0,15=0,16=0,17=0,18=0,19=0,20=0,21=0,22=0,23=0,")
               + QByteArray("24=0,25=0,26=0,27=0,28=0,29=0,30=0,31=0\nend\n")
        << false;
    // Block k holds the characters 2k and 2k + 1, so blocks 31 to 33 give 62 to 67. The [long]
    // part is a lone backslash line and writes nothing. The expected text opens with a line end so
    // that 62 has to start its line.
    QTest::newRow("the characters, their names, the long's number")
        << QStringLiteral("[block]\n{{left}} {{left-char}} {{left-name}} / {{right}} {{right-char}} {{right-name}}\n"
                          "[long]\n\\\n")
        << Blocks(34) << QStringLiteral("\n")
        << QByteArray(
               "\n62 > GREATER-THAN SIGN / 63 ? QUESTION MARK\n64 @ COMMERCIAL AT / 65 A LATIN CAPITAL LETTER A\n")
               + "66 B LATIN CAPITAL LETTER B / 67 C LATIN CAPITAL LETTER C\n"
        << true;
    // Unlike {{row}}, {{long}} does not restart with the second block: it goes from 00 to 63. The
    // footer's empty line gives the single line end.
    QTest::newRow("the long's number runs on across blocks")
        << QStringLiteral("[long]\n{{long:dec:2}}\\\n[separator]\n \\\n[footer]\n\n") << two << QStringLiteral("\n") <<
        [] {
            QByteArray out;
            for (int i = 0; i < 64; ++i)
                out += (i ? " " : "") + QByteArray::number(i).rightJustified(2, '0');
            return out + '\n';
        }()
        << false;
    // Values at the digit writers' edges: a width below, at and past the
    // number's own digits, the highest bit set, ten decimal digits.
    {
        // Row 3 and rows 5 to 31 stay zero, which accounts for the single zero line between the
        // set values and the 27 at the end.
        Block edges{};
        edges[0] = 0xFFFFFFFFu;
        edges[1] = 0x80000000u;
        edges[2] = 1000000000u;
        edges[4] = 18;
        // A width is a minimum and never cuts digits: 0xFFFFFFFF under bin:31 still has 32 digits
        // and under HEX:3 still has 8, while hex:9 puts one zero in front. 1000000000 has 30
        // binary digits, so bin:31 adds one zero and bin:2 adds none.
        QTest::newRow("widths at the edges of the digits")
            << QStringLiteral(
                   "[long]\n{{value:bin:31}} {{value:hex:9}} {{value:HEX:3}} {{value:dec:11}} {{value:dec:1}} "
                   "{{value:bin:2}}\n")
            << Blocks{edges} << QStringLiteral("\n")
            << QByteArray("11111111111111111111111111111111 0ffffffff FFFFFFFF 04294967295 4294967295 "
                          "11111111111111111111111111111111\n"
                          "10000000000000000000000000000000 080000000 80000000 02147483648 2147483648 "
                          "10000000000000000000000000000000\n"
                          "0111011100110101100101000000000 03b9aca00 3B9ACA00 01000000000 1000000000 "
                          "111011100110101100101000000000\n"
                          "0000000000000000000000000000000 000000000 000 00000000000 0 00\n"
                          "0000000000000000000000000010010 000000012 012 00000000018 18 10010\n")
                   + QByteArray("0000000000000000000000000000000 000000000 000 00000000000 0 00\n").repeated(27)
            << false;
    }
    // Four opening braces write two, and a }} that closes nothing is plain text, so row 0 gives
    // "{{ 0 }}".
    QTest::newRow("a literal {{") << QStringLiteral("[long]\n{{{{ {{row}} }}\\\n[footer]\n\n") << one
                                  << QStringLiteral("\n") <<
        [] {
            QByteArray out;
            for (int y = 0; y < 32; ++y)
                out += "{{ " + QByteArray::number(y) + " }}";
            return out + '\n';
        }() << false;
}

// Each part is written where it belongs, each placeholder as it says.
void TestTemplateForm::writes()
{
    QFETCH(QString, text);
    QFETCH(Blocks, blocks);
    QFETCH(QString, lineEnd);
    QFETCH(QByteArray, expected);
    QFETCH(bool, onlyTheEnd);
    TemplateForm form;
    // On a failed parse the form's own message is shown, which tells a bad template in the table
    // from wrong output.
    QVERIFY2(form.Parse(text), qPrintable(form.ErrorMessage()));
    DataForm::Options options;
    options.lineEnd = lineEnd;
    // The same name serves every row; the table's {{font}} case expects it as "glyphs".
    options.name = QStringLiteral("glyphs");
    const QByteArray written = form.Write(blocks, options);
    // right() returns the whole text when that is shorter than asked for, so output that is too
    // short still fails the comparison.
    QCOMPARE(onlyTheEnd ? written.right(expected.size()) : written, expected);
}

void TestTemplateForm::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("no long part") << QStringLiteral("[header]\nx\n") << 3 << 1
                                  << QStringLiteral("a template needs a [long] part");
    QTest::newRow("an empty file") << QString() << 1 << 1 << QStringLiteral("a template needs a [long] part");
    QTest::newRow("a part twice") << QStringLiteral("[long]\nx\n[header]\n[long]\n") << 4 << 1
                                  << QStringLiteral("a second [long] part");
    // Two spaces, "0x" and the braces take columns 1 to 6, so the name starts at 7.
    QTest::newRow("an unknown placeholder")
        << QStringLiteral("[long]\n  0x{{vaule:hex}}\n") << 2 << 7 << QStringLiteral("unknown placeholder 'vaule'");
    // Here the column is that of the opening braces, not of the name. The }} on the next line does
    // not close them.
    QTest::newRow("not closed on its line") << QStringLiteral("[header]\n\n[long]\nab {{value\n}}\n") << 4 << 4
                                            << QStringLiteral("'{{' is not closed on its line");
    QTest::newRow("a value in the header") << QStringLiteral("[header]\n{{value}}\n[long]\n") << 2 << 3
                                           << QStringLiteral("'value' has no value in the [header] part");
    QTest::newRow("a block number in the separator")
        << QStringLiteral("[long]\nx\n[separator]\n, {{block}}\n") << 4 << 5
        << QStringLiteral("'block' has no value in the [separator] part");
    QTest::newRow("a row in the block part") << QStringLiteral("[block]\n{{row}}\n[long]\n") << 2 << 3
                                             << QStringLiteral("'row' has no value in the [block] part");
    // The column moves to the piece at fault: the name takes columns 3 to 7 and the colon 8, so
    // the base starts at 9.
    QTest::newRow("an unknown base") << QStringLiteral("[long]\n{{value:oct:4}}\n") << 2 << 9
                                     << QStringLiteral("unknown base 'oct' (dec, bin, hex or HEX)");
    QTest::newRow("a width of 0") << QStringLiteral("[long]\n{{value:hex:0}}\n") << 2 << 13
                                  << QStringLiteral("the width '0' is no number from 1 to 32");
    // A tab counts as one column: the braces are at 2 and 3, the name at 4, the base at 10 and the
    // width at 14.
    QTest::newRow("a width that is no number") << QStringLiteral("[long]\n\t{{value:bin:x}}\n") << 2 << 14
                                               << QStringLiteral("the width 'x' is no number from 1 to 32");
    // Reported at the name in column 3, not at the base in column 8, since "hex" itself is a valid
    // base.
    QTest::newRow("a base for text") << QStringLiteral("[header]\n{{font:hex}}\n[long]\n") << 2 << 3
                                     << QStringLiteral("'font' is text and takes no base or width");
    QTest::newRow("too many parts of a placeholder") << QStringLiteral("[long]\n{{value:hex:8:9}}\n") << 2 << 3
                                                     << QStringLiteral("expected {{NAME:BASE:WIDTH}} at most");
    QTest::newRow("CR LF lines count the same")
        << QStringLiteral("[long]\r\n\r\n{{nope}}\r\n") << 3 << 3 << QStringLiteral("unknown placeholder 'nope'");
}

// A template error names its line and column (from 1; the column of the
// placeholder's name, base or width at fault).
void TestTemplateForm::errors()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    TemplateForm form;
    QVERIFY(!form.Parse(text));
    // The message is compared before the position, because the first failed check ends the row and
    // a wrong message says more than a wrong column.
    QCOMPARE(form.ErrorMessage(), message);
    QCOMPARE(form.ErrorPosition().line, line);
    QCOMPARE(form.ErrorPosition().column, column);
}

// Runs the slots under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTemplateForm)
#include "tst_templateform.moc"
