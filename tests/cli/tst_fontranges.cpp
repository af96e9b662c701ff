// veltrin-data font with a range of gaps, and a font of which nothing can
// be read, through the real program on the made TrueType font (squares for
// 'A' to 'J', tests/support/FontFixtures).
//
// - A range with gaps writes every block from the first it touches to the
//   last, those between blank, so that every character keeps its block:
//   --chars 65-66,73-74 gives blocks 32 to 37 (6 x 32 lines), of which 33 to
//   35 are blank; the summary tells of the four blocks the range touches.
// - When not one glyph could be read (every one of the range damaged, or
//   none of the 256 characters in the font), the status is 1, the message
//   says so and nothing is written.

#include "tests/cli/DataProcess.h"
#include "tests/support/FontFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using fontfixtures::TrueType;

namespace {

const QByteArray kBlankLine = "        LONG %00000000_00000000_00000000_00000000";

}  // namespace

class TestFontRanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile font(m_dir.filePath(QStringLiteral("squares.ttf")));
        QVERIFY(font.open(QIODevice::WriteOnly));
        font.write(TrueType(10));
        QFile broken(m_dir.filePath(QStringLiteral("broken.ttf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(TrueType(10, {2, 5}));
        QFile empty(m_dir.filePath(QStringLiteral("empty.ttf")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.write(TrueType(0));
    }

    void gapsKeepEveryCharacterInItsBlock()
    {
        const DataProcess run =
            DataProcess::Run({"font", "squares.ttf", "--chars", "65-66,73-74", "--lf"}, m_dir.path());
        QCOMPARE(run.status, 0);
        const QList<QByteArray> lines = run.out.split('\n');
        QCOMPARE(lines.size(), 6 * 32 + 1);  // and the last line's end
        QVERIFY(lines.last().isEmpty());
        const auto blank = [&](int block) {
            for (int row = 0; row < 32; ++row)
                if (lines[block * 32 + row] != kBlankLine)
                    return false;
            return true;
        };
        // Blocks 32 ('@', 'A') and 36 ('H', 'I') and 37 ('J', 'K') hold ink;
        // 33, 34 and 35 (66 to 71 but for 'B') are blank but for 'B' in 33.
        QVERIFY(!blank(0));
        QVERIFY(!blank(1));  // 'B' (66), the left of block 33
        QVERIFY(blank(2));
        QVERIFY(blank(3));
        QVERIFY(!blank(4));
        QVERIFY(!blank(5));
        // The summary tells of the import: the four blocks the range touches.
        QVERIFY2(run.err.trimmed().endsWith(": 8 characters in 4 blocks: 4 from the font, 4 blank (0 not in the "
                                            "font, 4 outside --chars), 0 clipped to 16x32"),
                 run.err.constData());

        // The same glyphs where --chars has no gap.
        const DataProcess whole = DataProcess::Run({"font", "squares.ttf", "--chars", "64-75", "--lf"}, m_dir.path());
        QCOMPARE(whole.status, 0);
        const QList<QByteArray> wholeLines = whole.out.split('\n');
        QCOMPARE(wholeLines.size(), lines.size());
        for (int row = 0; row < 32; ++row) {
            QCOMPARE(lines[row], wholeLines[row]);  // '@' blank, 'A'
            QCOMPARE(lines[5 * 32 + row], wholeLines[5 * 32 + row]);  // 'J', 'K' blank
        }
    }

    void nothingReadIsAFailure_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("says");
        // 'B' and 'E' are broken: a range of them alone reads nothing.
        QTest::newRow("only broken glyphs") << "broken.ttf"
                                            << "66,69"
                                            << "broken.ttf: damaged font: 2 of the 2 glyphs it has for the "
                                               "characters cannot be read";
        // A font without a glyph: none of the 256 characters.
        QTest::newRow("an empty font") << "empty.ttf" << QString()
                                       << "empty.ttf: no glyph could be read from the font: it has none of the "
                                          "characters 0 to 255";
    }

    void nothingReadIsAFailure()
    {
        QFETCH(QString, font);
        QFETCH(QString, chars);
        QFETCH(QString, says);
        QStringList arguments{"font", font, "-o", "nothing.txt"};
        if (!chars.isEmpty())
            arguments << "--chars" << chars;
        const DataProcess run = DataProcess::Run(arguments, m_dir.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(says.toUtf8()), run.err.constData());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("nothing.txt"))));
    }

    // One readable character beside the broken ones is a font with blanks;
    // so is a --chars the font does not cover, as asked.
    void somethingReadIsAFont()
    {
        const DataProcess some =
            DataProcess::Run({"font", "broken.ttf", "--chars", "65-66", "-o", "some.txt"}, m_dir.path());
        QCOMPARE(some.status, 0);
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("some.txt"))));
        const DataProcess digits =
            DataProcess::Run({"font", "squares.ttf", "--chars", "48-49", "-o", "digits.txt"}, m_dir.path());
        QCOMPARE(digits.status, 0);
        QVERIFY2(digits.err.contains(": 0 from the font, 2 blank (2 not in the font"), digits.err.constData());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestFontRanges)
#include "tst_fontranges.moc"
