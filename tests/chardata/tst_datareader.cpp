// Reading blocks back from every form: what each form writes reads back to
// the same blocks, and the form is told by content; C and assembler
// sources written by hand in other common styles; bytes against text; and
// errors at their line and column.

#include "chardata/DataForms.h"
#include "chardata/DataReader.h"

#include <QRandomGenerator>
#include <QtTest>

using Blocks = std::vector<Block>;
// The test tables carry Blocks and Kind as columns, which requires both to be known to Qt's
// meta-type system. The macro has to stand outside any namespace and before the first use of the
// type.
Q_DECLARE_METATYPE(Blocks)
Q_DECLARE_METATYPE(DataReader::Kind)

namespace {

// 32 lines "PREFIX VALUE SUFFIX", value i + 1 in the given style.
QString Lines(const QString& prefix, const QString& format, const QString& suffix, int count = 32)
{
    // The count always starts at 1; callers that need a later start cut the front off the result.
    // With "\t.int ", "%1" and a line end, a count of 2 gives the lines ".int 1" and ".int 2",
    // each after a tab. Only the format goes through arg(), so a "%" in prefix or suffix stays as
    // it is.
    QString text;
    for (int i = 0; i < count; ++i)
        text += prefix + format.arg(i + 1) + suffix;
    return text;
}

// The block 1, 2, ..., 32.
Block Counting()
{
    // The block has 32 rows of one 32-bit value each, and row i holds i + 1, so a lost or swapped
    // row shows up at once.
    Block block{};
    for (int i = 0; i < 32; ++i)
        block[std::size_t(i)] = std::uint32_t(i + 1);
    return block;
}

// The generator is seeded with a fixed number, so each run tests the same blocks and a failure can
// be repeated.
Blocks RandomFont(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    Blocks blocks(static_cast<std::size_t>(count));
    for (Block& block : blocks)
        for (std::uint32_t& v : block)
            v = random.generate();
    return blocks;
}

}  // namespace

class TestDataReader : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void handWritten_data();
    void handWritten();
    void bytesOrText_data();
    void bytesOrText();
    void errors_data();
    void errors();
};

void TestDataReader::roundTrip_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<DataReader::Kind>("kind");
    Block ink;
    ink.fill(0xFFFFFFFF);
    // Blocks(1) is a vector of one zeroed block, while Blocks{ink} is a list holding the given
    // block; the kind of bracket makes the difference.
    const struct {
        const char* name;
        Blocks blocks;
    } fonts[] = {
        {"blank block", Blocks(1)},
        {"all ink", Blocks{ink}},
        {"counting", Blocks{Counting()}},
        {"random 128 blocks", RandomFont(128, 7)},
        {"random 3 blocks", RandomFont(3, 11)},
    };
    // Both "long" and "long-hex" read back as Long, since the reader reports the syntax and not
    // the number base. A form without an entry would get the default value from kinds.value()
    // below, so a new form needs a line here.
    const QMap<QString, DataReader::Kind> kinds = {
        {QStringLiteral("long"), DataReader::Kind::Long},   {QStringLiteral("long-hex"), DataReader::Kind::Long},
        {QStringLiteral("c"), DataReader::Kind::C},         {QStringLiteral("asm"), DataReader::Kind::Assembler},
        {QStringLiteral("bytes"), DataReader::Kind::Bytes},
    };
    // The names come from DataForms itself, so a newly added form is tested without a change to
    // this loop.
    for (const QString& form : DataForms::Names()) {
        for (const auto& font : fonts) {
            QTest::addRow("%s, %s", qPrintable(form), font.name)
                << form << QStringLiteral("\r\n") << font.blocks << kinds.value(form);
            // The bytes form has no line ends, so a second row with LF would only repeat the
            // first.
            if (form != QLatin1String("bytes"))
                QTest::addRow("%s, %s, LF", qPrintable(form), font.name)
                    << form << QStringLiteral("\n") << font.blocks << kinds.value(form);
        }
    }
}

// What each form writes reads back to the same blocks, as that form, from
// the file's bytes and (the text forms) from the text.
void TestDataReader::roundTrip()
{
    QFETCH(QString, form);
    QFETCH(QString, lineEnd);
    QFETCH(Blocks, blocks);
    QFETCH(DataReader::Kind, kind);
    const DataForm* writer = DataForms::Find(form);
    QVERIFY(writer);
    DataForm::Options options;
    options.lineEnd = lineEnd;
    options.name = QStringLiteral("glyphs");
    const QByteArray written = writer->Write(blocks, options);
    // One reader and one result vector serve both passes. The second must therefore replace the
    // blocks of the first; appending them would double the count and fail the comparison.
    DataReader reader;
    Blocks read;
    QVERIFY2(reader.Read(written, read), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.KindRead(), kind);
    QVERIFY(read == blocks);
    // The bytes become characters one for one through Latin-1, which gives ReadText the same
    // content without the step of telling bytes from text.
    if (writer->IsText()) {
        QVERIFY2(reader.ReadText(QString::fromLatin1(written), read), qPrintable(reader.ErrorText()));
        QCOMPARE(reader.KindRead(), kind);
        QVERIFY(read == blocks);
    }
}

void TestDataReader::handWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DataReader::Kind>("kind");
    QTest::addColumn<Blocks>("blocks");
    const Blocks counting{Counting()};
    QTest::newRow("C: decimal, one a line, no declaration comment")
        << QStringLiteral("static const unsigned long glyphs[] = {\n")
               + Lines(QStringLiteral("  "), QStringLiteral("%1"), QStringLiteral(",\n")) + QStringLiteral("};\n")
        << DataReader::Kind::C << counting;
    // The helper writes 31 values, each with its comma, and the last is added by hand without one.
    QTest::newRow("C: suffixes, no trailing comma, // comments")
        << QStringLiteral("// made by hand\nconst uint32_t g[32] = { // the block\n")
               + Lines(QString(), QStringLiteral("%1UL, "), QString(), 31) + QStringLiteral("32u };")
        << DataReader::Kind::C << counting;
    // The first six values are written by hand: 0x1, 02, 0b11, 0X4, 0'5 (octal with a separator)
    // and 6. mid() then drops the 18 characters of " 1, 2, 3, 4, 5, 6," from the generated list,
    // so it goes on at 7. The 32 in the continued #define must not count as a value.
    QTest::newRow("C: hex, octal, binary and separators")
        << QStringLiteral("#include <stdint.h>\n#define N \\\n  32\nconst uint32_t g[N] = {0x1, 02, 0b11, 0X4, 0'5, 6,")
               + Lines(QStringLiteral(" "), QStringLiteral("%1"), QStringLiteral(","), 32)
                     .mid(QStringLiteral(" 1, 2, 3, 4, 5, 6,").size())
               + QStringLiteral("};")
        << DataReader::Kind::C << counting;
    // The "= { 9 }" inside the string looks like an initializer; taking it for one would put a 9
    // among the data.
    QTest::newRow("C: nested braces, a string before")
        << QStringLiteral("const char* title = \"a = { 9 }\";\nconst uint32_t g[1][32] = {{")
               + Lines(QString(), QStringLiteral("%1"), QStringLiteral(", ")) + QStringLiteral("}};")
        << DataReader::Kind::C << counting;
    QTest::newRow("asm: .int and .4byte, # comments, labels on their own line")
        << QStringLiteral("# by hand\nglyphs:\n")
               + Lines(QStringLiteral("\t.int "), QStringLiteral("%1"), QStringLiteral("\n"), 16)
               + Lines(QStringLiteral("\t.4byte "), QStringLiteral("%1"), QStringLiteral("\n"), 16)
                     .replace(QRegularExpression(QStringLiteral("(\\d+)")), QStringLiteral("\\1"))
        << DataReader::Kind::Assembler << Blocks{[] {
               // The text counts from 1 to 16 twice, once for each directive, so the second half
               // of the expected block starts again: index 16 holds 1 and index 31 holds 16.
               Block b = Counting();
               for (int i = 16; i < 32; ++i)
                   b[std::size_t(i)] = std::uint32_t(i - 15);
               return b;
           }()};
    // Three values are written by hand in hex, binary and decimal, and mid() drops the first three
    // generated rows so that the rest starts at 4. The directive appears in both lower and upper
    // case.
    QTest::newRow("asm: label and data on a line, ';' between statements, hex and binary")
        << QStringLiteral(".section .rodata\n.align 4\ng: .long 0x1, 0b10 ; .long 3\n")
               + Lines(QStringLiteral(".LONG "), QStringLiteral("%1"), QStringLiteral(" // row\n"), 32)
                     .mid(QStringLiteral(".LONG 1 // row\n.LONG 2 // row\n.LONG 3 // row\n").size())
        << DataReader::Kind::Assembler << counting;
    // The 32 given to the symbol is not data, and the "=" must not make the text pass for C.
    QTest::newRow("asm: symbols set by '='")
        << QStringLiteral("COUNT = 32\n") + Lines(QStringLiteral(".long "), QStringLiteral("%1"), QStringLiteral("\n"))
        << DataReader::Kind::Assembler << counting;
    QTest::newRow("long: a label before LONG is no assembler label")
        << QStringLiteral("font ")
               + Lines(QStringLiteral("LONG $"), QStringLiteral("%1"), QStringLiteral("\n"))
                     .replace(QStringLiteral("$10\n"), QStringLiteral("$A\n"))
        << DataReader::Kind::Long << Blocks{[] {
               // The values 1 to 9 are the same in both bases, so the loop below starts at index
               // 9. From there "$11" becomes 17, and "$32" at the end becomes 50.
               Block b = Counting();
               // "$" values are hex: 10 to 32 read as 0x10 to 0x32, but for
               // the one written as $A.
               for (int i = 9; i < 32; ++i)
                   b[std::size_t(i)] = i == 9 ? 0xA : QString::number(i + 1).toUInt(nullptr, 16);
               return b;
           }()};
}

// Sources written by hand in other common styles are read as their form.
void TestDataReader::handWritten()
{
    QFETCH(QString, text);
    QFETCH(DataReader::Kind, kind);
    QFETCH(Blocks, blocks);
    DataReader reader;
    Blocks read;
    QVERIFY2(reader.ReadText(text, read), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.KindRead(), kind);
    // The sizes are compared first, because the loop below indexes both lists with the same k.
    // Comparing row by row makes a failure print the two values that differ.
    QCOMPARE(read.size(), blocks.size());
    for (std::size_t k = 0; k < read.size(); ++k)
        for (int y = 0; y < 32; ++y)
            QCOMPARE(read[k][std::size_t(y)], blocks[k][std::size_t(y)]);
}

void TestDataReader::bytesOrText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isBytes");
    // With the line end added below this is 128 bytes, exactly one block of 32 rows of 4 bytes.
    // The size would allow bytes, so only the content can mark it as text.
    QByteArray latin1 = QByteArray(127, 'x');
    latin1[5] = char(0xE9);  // an 8-bit text with one accented letter
    QTest::newRow("8-bit text of 128 bytes") << latin1 + '\n' << false;
    QByteArray blank(128, '\0');
    QTest::newRow("blank block") << blank << true;
    QTest::newRow("all ink") << QByteArray(256, char(0xFF)) << true;
    // One byte short of a block: zeros alone do not make bytes, the size must fit as well.
    QTest::newRow("127 bytes of zeros") << QByteArray(127, '\0') << false;
    QTest::newRow("a tab and line ends are text") << QByteArray("\t\r\n\f").repeated(32) << false;
    // A single control byte is enough when the size fits: 127 letters and one 0x01 make 128.
    QTest::newRow("a control byte in 128") << QByteArray(127, 'a') + '\x01' << true;
    // The mark of 2 bytes and 63 characters of 2 bytes make 128. Half of each character is a zero
    // byte, so without the mark FF FE the content would look like a block. The explicit lengths
    // keep the zeros, at which a plain C string would end.
    QByteArray utf16("\xFF\xFE", 2);
    for (int i = 0; i < 63; ++i)
        utf16 += QByteArray("L\0", 2);
    QTest::newRow("UTF-16 text of 128 bytes") << utf16 << false;
    // Zero is a multiple of 128 too, but an empty file is not taken as bytes.
    QTest::newRow("empty") << QByteArray() << false;
}

// Bytes are told from text by what text never holds, not by the size alone.
void TestDataReader::bytesOrText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isBytes);
    QCOMPARE(DataReader::IsBytes(bytes), isBytes);
}

void TestDataReader::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    const QByteArray head = "const uint32_t g[] = {\n";
    QTest::newRow("C: a letter among the values")
        << head + "  1, x2,\n};" << 2 << 6 << QStringLiteral("expected a number, found 'x'");
    // The position is that of the offending digit, not the start of the number: 0 is at column 3
    // and G at column 6.
    QTest::newRow("C: a bad hex digit") << head + "  0x1G,\n};" << 2 << 6 << QStringLiteral("'G' is not a hex digit");
    // The tab counts as one column, so the 0 is at column 2 and the comma, where a digit was
    // expected, at column 4.
    QTest::newRow("C: nothing after 0x") << head + "\t0x,\n};" << 2 << 4
                                         << QStringLiteral("expected a hex digit after '0x'");
    QTest::newRow("C: an 8 in an octal number")
        << head + "  018\n};" << 2 << 5 << QStringLiteral("'8' is not a octal digit");
    // The value is 2 to the power of 32, one more than fits. No single digit is at fault, so the
    // position is the start of the number.
    QTest::newRow("C: too large") << head + "  1, 0x100000000\n};" << 2 << 6
                                  << QStringLiteral("value does not fit in 32 bits");
    QTest::newRow("C: two commas") << head + "  1,, 2\n};" << 2 << 5 << QStringLiteral("expected a number, found ','");
    QTest::newRow("C: no comma") << head + "  1 2\n};" << 2 << 5
                                 << QStringLiteral("expected ',' or '}', found a number");
    // The error points back at the brace that was opened, not at the end of the text where the
    // lack is noticed.
    QTest::newRow("C: brace not closed") << head + "  1, 2,\n" << 1 << 22 << QStringLiteral("'{' is not closed");
    QTest::newRow("C: comment not closed")
        << head + "  1, /* 2,\n};" << 2 << 6 << QStringLiteral("'/*' comment is not closed");
    QTest::newRow("C: no initializer") << QByteArray("#include <stdint.h>\nextern const uint32_t g[32];\n") << 3 << 1
                                       << QStringLiteral("no array data ('= { ... }')");
    // Each value takes 3 characters, so the 33rd, the first of the second block, starts at column
    // 32 * 3 + 1 = 97. Of the 40 values 32 fill block 1 and 8 are left over.
    QTest::newRow("C: a block cut short") << head + QByteArray("1, ").repeated(40) + "};" << 2 << 97
                                          << QStringLiteral("block 2 is incomplete: 8 of 32 longs");
    // The four bytes are one character in UTF-8 and are reported as one code point, not as two
    // UTF-16 halves.
    QTest::newRow("C: a wide character before counts one column")
        << head + "  1, \xF0\x9F\x98\x80\n};" << 2 << 6 << QStringLiteral("expected a number, found character U+1F600");
    // The message quotes the whole word "mov", where the C rows name a single character.
    QTest::newRow("asm: an instruction") << QByteArray(".globl g\ng:\n        mov r0, r1\n") << 3 << 9
                                         << QStringLiteral("expected a label or a directive, found 'mov'");
    // After 8 spaces, ".long 1," fills columns 9 to 16, so the end of the line is column 17.
    QTest::newRow("asm: nothing after a comma") << QByteArray("g:\n        .long 1,\n") << 2 << 17
                                                << QStringLiteral("expected a number before the end of the line");
    QTest::newRow("asm: two values without a comma")
        << QByteArray(".long 1 2\n") << 1 << 9 << QStringLiteral("expected ',' or the end of the line, found '2'");
    QTest::newRow("asm: a C suffix") << QByteArray(".long 1u\n") << 1 << 8
                                     << QStringLiteral("'u' is not a decimal digit");
    QTest::newRow("asm: no data") << QByteArray(".globl g\ng:\n") << 3 << 1 << QStringLiteral("no .long data");
    // A backslash that ends the text inside a string escapes nothing: the
    // end of the text is where the data was looked for.
    QTest::newRow("C: a string cut short after a backslash")
        << QByteArray("const char* s = \"a\\") << 1 << 20 << QStringLiteral("no array data ('= { ... }')");
    QTest::newRow("asm: a string cut short after a backslash")
        << QByteArray(".ascii \"x\\") << 1 << 11 << QStringLiteral("no .long data");
    // A "%" starts a binary number: the 1 at column 15 is accepted and the 2 at column 16 is not.
    QTest::newRow("long: as before") << QByteArray("        LONG %12\r\n") << 1 << 16
                                     << QStringLiteral("'2' is not a binary digit");
    // 100 is not a multiple of 128, so the zeros are parsed as text and fail at the first
    // character.
    QTest::newRow("bytes that are not whole blocks are read as text")
        << QByteArray(100, '\0') << 1 << 1 << QStringLiteral("expected a label or LONG, found character U+0000");
    // The byte 0xC3 starts a two-byte sequence that never ends, so decoding fails before there is
    // a text to parse. The position stays 0, 0 and the message carries the place itself: 8 bytes
    // come before it, hence offset 8 and column 9.
    QTest::newRow("no valid text, no bytes")
        << QByteArray("LONG %1 \xC3") << 0 << 0
        << QStringLiteral("invalid UTF-8 at line 1, column 9: byte 0xC3 at offset 8");
}

// An error names its line and column (0 for one that has none).
void TestDataReader::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    DataReader reader;
    Blocks read;
    // The raw bytes go in, so each row also depends on the reader telling the right form from
    // broken content.
    QVERIFY(!reader.Read(bytes, read));
    QCOMPARE(reader.ErrorMessage(), message);
    QCOMPARE(reader.ErrorPosition().line, line);
    QCOMPARE(reader.ErrorPosition().column, column);
    // A failed read delivers nothing, not even the complete first block of the row that is cut
    // short in its second.
    QVERIFY(read.empty());
}

// Reading data needs no window system, so the test runs with a QCoreApplication only.
QTEST_GUILESS_MAIN(TestDataReader)
#include "tst_datareader.moc"
