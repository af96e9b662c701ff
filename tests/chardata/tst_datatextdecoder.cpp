// The bytes of a data text file into text: UTF-8, or UTF-16 by its byte
// order mark; anything else refused at its first bad byte, with its offset
// and its line and column, worked out by hand for each case below.

#include "chardata/DataTextDecoder.h"
#include "chardata/DataTextParser.h"

#include <QtTest>

// Feeds raw bytes to DataTextDecoder::Decode and checks the decoded text or the exact refusal
// message. The valid and invalid tables drive the slots of the same name, and the last test hands
// decoded text on to DataTextParser to show where the decoder's duty ends and the parser's begins.
// In the messages, offsets count bytes from 0 with any byte order mark included, while lines and
// columns count from 1 in characters and leave the mark out.
class TestDataTextDecoder : public QObject {
    Q_OBJECT
private slots:
    void valid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("LONG %1\r\n") << QStringLiteral("LONG %1\r\n");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("UTF-8 with its byte order mark, dropped")
            << QByteArray("\xEF\xBB\xBFLONG") << QStringLiteral("LONG");
        // The bytes decode to U+00E9, U+4E2D and U+1F600, so the lengths of two, three and four
        // bytes are covered in one string.
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80") << QStringLiteral("\u00e9\u4e2d\U0001F600");
        QTest::newRow("a real U+FFFD") << QByteArray("\xEF\xBF\xBD") << QString(QChar(0xFFFD));
        QTest::newRow("the last code point") << QByteArray("\xF4\x8F\xBF\xBF") << QStringLiteral("\U0010FFFF");
        // The explicit length is needed because the bytes contain zeros. Without it QByteArray
        // would stop at the first zero byte, here after three bytes.
        QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFEL\0O\0\n\0", 8) << QStringLiteral("LO\n");
        QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0L\0O", 6) << QStringLiteral("LO");
        // The little-endian units are 0xD83D and 0xDE00, which join as 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        QTest::newRow("UTF-16 surrogate pair")
            << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QStringLiteral("\U0001F600");
        QTest::newRow("UTF-16 byte order mark alone") << QByteArray("\xFF\xFE") << QString();
    }
    void valid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QString decoded, reason;
        QVERIFY2(DataTextDecoder::Decode(bytes, decoded, reason), qPrintable(reason));
        QCOMPARE(decoded, text);
        // Success must leave the reason empty.
        QCOMPARE(reason, QString());
    }

    void invalid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a Latin-1 letter")
            << QByteArray("LONG %1 \xE9") << "invalid UTF-8 at line 1, column 9: byte 0xE9 at offset 8";
        QTest::newRow("on the second line")
            << QByteArray("LONG %1\r\nLONG \xFF") << "invalid UTF-8 at line 2, column 6: byte 0xFF at offset 14";
        QTest::newRow("after a lone CR") << QByteArray("a\rb\xFF")
                                         << "invalid UTF-8 at line 2, column 2: byte 0xFF at offset 3";
        // The two bytes of U+00E9 fill one column, so the stray continuation byte has offset 4 but
        // column 4 instead of 5.
        QTest::newRow("columns count characters")
            << QByteArray("ab\xC3\xA9\x80") << "invalid UTF-8 at line 1, column 4: byte 0x80 at offset 4";
        QTest::newRow("an emoji is one column")
            << QByteArray("\xF0\x9F\x98\x80\xFF") << "invalid UTF-8 at line 1, column 2: byte 0xFF at offset 4";
        // The mark's three bytes count in the offset, 3 + 5 = 8, but not in the column, which is
        // 6.
        QTest::newRow("the byte order mark is no column")
            << QByteArray("\xEF\xBB\xBFLONG \xFF") << "invalid UTF-8 at line 1, column 6: byte 0xFF at offset 8";
        QTest::newRow("overlong two bytes")
            << QByteArray("\xC0\xAF") << "invalid UTF-8 at line 1, column 1: byte 0xC0 at offset 0";
        // The error is placed at the lead byte 0xE0, where the bad sequence starts, and not at the
        // continuation byte that makes it overlong.
        QTest::newRow("overlong three bytes")
            << QByteArray("x\xE0\x80\xAF") << "invalid UTF-8 at line 1, column 2: byte 0xE0 at offset 1";
        QTest::newRow("overlong four bytes")
            << QByteArray("\xF0\x8F\xBF\xBF") << "invalid UTF-8 at line 1, column 1: byte 0xF0 at offset 0";
        QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80")
                                     << "invalid UTF-8 at line 1, column 1: byte 0xED at offset 0";
        // These bytes would encode 0x110000, one more than the last code point accepted in the
        // valid table.
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                       << "invalid UTF-8 at line 1, column 1: byte 0xF4 at offset 0";
        QTest::newRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80")
                                      << "invalid UTF-8 at line 1, column 1: byte 0xF5 at offset 0";
        QTest::newRow("cut short at the end")
            << QByteArray("LONG \xE2\x82") << "invalid UTF-8 at line 1, column 6: byte 0xE2 at offset 5";
        QTest::newRow("cut short by ASCII")
            << QByteArray("\xE2\x82x") << "invalid UTF-8 at line 1, column 1: byte 0xE2 at offset 0";
        // The mark and the letter L take two bytes each, so the high surrogate starts at offset 4.
        // The x after it is no low surrogate, which leaves it unpaired.
        QTest::newRow("UTF-16 lone high surrogate")
            << QByteArray("\xFF\xFEL\0\x3D\xD8x\0", 8)
            << "invalid UTF-16 at line 1, column 2: unpaired surrogate 0xD83D at offset 4";
        QTest::newRow("UTF-16 high surrogate at the end")
            << QByteArray("\xFE\xFF\0\n\xD8\x3D", 6)
            << "invalid UTF-16 at line 2, column 1: unpaired surrogate 0xD83D at offset 4";
        QTest::newRow("UTF-16 lone low surrogate")
            << QByteArray("\xFF\xFE\x00\xDE", 4)
            << "invalid UTF-16 at line 1, column 1: unpaired surrogate 0xDE00 at offset 2";
        QTest::newRow("UTF-16 odd length")
            << QByteArray("\xFF\xFEL\0O", 5)
            << "invalid UTF-16 at line 1, column 2: a lone byte 0x4F at offset 4 ends the file";
    }
    void invalid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // The text starts out filled so that the last check proves a failed Decode clears it and
        // does not hand back a partly decoded string.
        QString text = QStringLiteral("left over"), why;
        QVERIFY(!DataTextDecoder::Decode(bytes, text, why));
        QCOMPARE(why, reason);
        QCOMPARE(text, QString());
    }

    // A real U+FFFD in valid UTF-8 is the parser's to report, by its code
    // point, at its column.
    void realReplacementCharacterReachesTheParser()
    {
        QString text, reason;
        QVERIFY(DataTextDecoder::Decode("LONG %1 \xEF\xBF\xBD", text, reason));
        DataTextParser parser;
        QVERIFY(!parser.Parse(text));
        // "LONG %1 " is eight characters, so the replacement character is in column 9, even though
        // it took three bytes in the input.
        QCOMPARE(parser.ErrorPosition().column, 9);
        QVERIFY(parser.ErrorMessage().endsWith(QStringLiteral("found character U+FFFD")));
    }
};

QTEST_GUILESS_MAIN(TestDataTextDecoder)
#include "tst_datatextdecoder.moc"
