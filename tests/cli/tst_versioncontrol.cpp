// Fonts in version control: veltrin-data show draws a font for a terminal
// and for git (a real git diff and log through the documented textconv, in
// a repository of its own with its own home), and veltrin-data diff names
// and draws the characters two fonts differ in, with diff's exit statuses
// and a picture of the changes.

#include "tests/cli/DataProcess.h"
#include "tests/support/FontFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString SourcePath(const QString& name)
{
    return QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/") + name;
}

// font_corners.txt (block 0: pixel (0, 0) of character 0 and pixel (15,
// 31) of character 1; block 1 blank) with pixel (1, 5) of character 2 set:
// row 5 of block 1 is line 38, bit 2 the left glyph's pixel 1.
QByteArray ChangedCorners()
{
    QList<QByteArray> lines = fontfixtures::ReadFile(SourcePath(QStringLiteral("font_corners.txt"))).split('\n');
    lines[37] = "        LONG %00000000_00000000_00000000_00000100\r";
    return lines.join('\n');
}

// 32 rows of 16 dots with one line put in place of row y.
QString Rows(int y = -1, const QString& row = QString())
{
    QString rows;
    for (int r = 0; r < 32; ++r)
        rows += (r == y ? row : QStringLiteral("................")) + u'\n';
    return rows;
}

}  // namespace

class TestVersionControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showDrawsEachCharacter();
    void showReadsEveryForm_data();
    void showReadsEveryForm();
    void gitDiffThroughTextconv();
    void diffNamesAndDrawsTheChanges();
    void diffAcrossFormsAndSizes_data();
    void diffAcrossFormsAndSizes();
    void diffTrouble_data();
    void diffTrouble();
    void diffPicture();

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_changed;
};

void TestVersionControl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_changed = Path(QStringLiteral("changed.txt"));
    QVERIFY(fontfixtures::WriteFile(m_changed, ChangedCorners()));
}

// The map of font_corners.txt is its golden file: a heading, and each
// character's heading and rows, its one ink pixel where it was drawn.
void TestVersionControl::showDrawsEachCharacter()
{
    const DataProcess run = DataProcess::Run({QStringLiteral("show"), SourcePath(QStringLiteral("font_corners.txt"))});
    QCOMPARE(run.status, 0);
    const QByteArray golden = fontfixtures::ReadFile(SourcePath(QStringLiteral("font_corners_show.txt")));
    QCOMPARE(run.out, golden);
    const QString expected = QStringLiteral("font: 2 blocks, characters 0 to 3\n\n") + QStringLiteral("character 0\n")
                             + Rows(0, QStringLiteral("#...............")) + u'\n' + QStringLiteral("character 1\n")
                             + Rows(31, QStringLiteral("...............#")) + u'\n' + QStringLiteral("character 2\n")
                             + Rows() + u'\n' + QStringLiteral("character 3\n") + Rows() + u'\n';
    QCOMPARE(QString::fromUtf8(golden), expected);
}

void TestVersionControl::showReadsEveryForm_data()
{
    QTest::addColumn<QString>("golden");
    for (const char* form : {"long-hex.txt", "c.txt", "asm.txt", "bytes.bin"})
        QTest::newRow(form) << QStringLiteral("forms/font128_%1").arg(QLatin1String(form));
}

// Every form of a font shows the same map, whose headings name the
// characters: their number, the character and its Unicode name where
// known.
void TestVersionControl::showReadsEveryForm()
{
    QFETCH(QString, golden);
    const DataProcess fromLong =
        DataProcess::Run({QStringLiteral("show"), SourcePath(QStringLiteral("forms/font128_long.txt"))});
    QCOMPARE(fromLong.status, 0);
    const DataProcess run = DataProcess::Run({QStringLiteral("show"), SourcePath(golden)});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, fromLong.out);
    const QString map = QString::fromUtf8(run.out);
    QVERIFY(map.startsWith(QStringLiteral("font: 128 blocks, characters 0 to 255\n\ncharacter 0\n")));
    for (const QString& heading :
         {QStringLiteral("\ncharacter 10\n"), QStringLiteral("\ncharacter 32 SPACE\n"),
          QStringLiteral("\ncharacter 65 'A' LATIN CAPITAL LETTER A\n"), QStringLiteral("\ncharacter 126 '~' TILDE\n"),
          QStringLiteral("\ncharacter 127\n"), QStringLiteral("\ncharacter 160 NO-BREAK SPACE\n"),
          QStringLiteral("\ncharacter 233 '\u00E9' LATIN SMALL LETTER E WITH ACUTE\n"),
          QStringLiteral("\ncharacter 255 '\u00FF' LATIN SMALL LETTER Y WITH DIAERESIS\n")})
        QVERIFY2(map.contains(heading), qPrintable(heading));
    QCOMPARE(map.count(QStringLiteral("\ncharacter ")), 256);
    QCOMPARE(map.count(u'\n'), 2 + 256 * 34);
}

// With the documented set-up (.gitattributes and the textconv), git diff
// and git log -p show the glyph that changed and how, under the changed
// character's heading.
void TestVersionControl::gitDiffThroughTextconv()
{
#ifdef _WIN32
    QSKIP("git is checked on Linux");
#endif
    const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
    if (git.isEmpty())
        QSKIP("git is not installed");
    const QString repo = Path(QStringLiteral("repo"));
    const QString home = Path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(repo) && QDir().mkpath(home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    env.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(VELTRIN_DATA_BINARY)).absolutePath() + u':'
                                           + env.value(QStringLiteral("PATH")));
    const auto run = [&](const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(repo);
        process.start(git, args);
        process.waitForFinished(60000);
        if (process.exitCode() != 0)
            qWarning() << args << process.readAllStandardError();
        return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()) : QStringLiteral("FAILED");
    };
    QVERIFY(run({QStringLiteral("init"), QStringLiteral("-q")}) != QLatin1String("FAILED"));
    run({QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("tester@example.invalid")});
    run({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Tester")});
    // The set-up the user's guide documents.
    QVERIFY(fontfixtures::WriteFile(repo + QStringLiteral("/.gitattributes"), "*.txt diff=veltrin\n"));
    QVERIFY(
        run({QStringLiteral("config"), QStringLiteral("diff.veltrin.textconv"), QStringLiteral("veltrin-data show")})
        != QLatin1String("FAILED"));
    const QString font = repo + QStringLiteral("/font.txt");
    QVERIFY(fontfixtures::WriteFile(font, fontfixtures::ReadFile(SourcePath(QStringLiteral("font_corners.txt")))));
    run({QStringLiteral("add"), QStringLiteral(".")});
    QVERIFY(run({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("corners")})
            != QLatin1String("FAILED"));
    QVERIFY(fontfixtures::WriteFile(font, ChangedCorners()));

    const QString diff = run({QStringLiteral("diff")});
    // Row 5 of character 2 changed, line 77 of the map (2 lines of heading,
    // 34 a character): the hunk, from 3 lines before it, is headed by the
    // character's heading.
    QVERIFY2(diff.contains(QStringLiteral("\n@@ -74,7 +74,7 @@ character 2\n")), qPrintable(diff));
    QVERIFY2(diff.contains(QStringLiteral("\n-................\n+.#..............\n")), qPrintable(diff));
    QCOMPARE(diff.count(QStringLiteral("\n+")), 2);  // "+++ b/font.txt" and the row
    QVERIFY(!diff.contains(QStringLiteral("LONG")));

    run({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-a"), QStringLiteral("-m"),
         QStringLiteral("a pixel")});
    const QString log = run({QStringLiteral("log"), QStringLiteral("-p"), QStringLiteral("-1")});
    QVERIFY2(log.contains(QStringLiteral("@@ character 2\n")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("\n+.#..............\n")));
}

// The one changed character, drawn by hand: before, after and the changes
// side by side, then the count; status 1. The same fonts: nothing, 0.
void TestVersionControl::diffNamesAndDrawsTheChanges()
{
    const QString corners = SourcePath(QStringLiteral("font_corners.txt"));
    const DataProcess same = DataProcess::Run({QStringLiteral("diff"), corners, corners});
    QCOMPARE(same.status, 0);
    QVERIFY(same.out.isEmpty());
    QVERIFY(same.err.isEmpty());

    const DataProcess run = DataProcess::Run({QStringLiteral("diff"), corners, m_changed});
    QCOMPARE(run.status, 1);
    QString rows;
    for (int y = 0; y < 32; ++y)
        rows += y == 5 ? QStringLiteral("................   .#..............   .+..............\n")
                       : QStringLiteral("................   ................   ................\n");
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("character 2\nbefore           after            changes\n")
                                             + rows + QStringLiteral("\n1 of 4 characters differ\n"));
    QVERIFY(run.err.isEmpty());
}

void TestVersionControl::diffAcrossFormsAndSizes_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("long and c of one font")
        << QStringLiteral("forms/font128_long.txt") << QStringLiteral("forms/font128_c.txt") << 0 << QStringList{};
    QTest::newRow("asm and bytes of one font")
        << QStringLiteral("forms/font128_asm.txt") << QStringLiteral("forms/font128_bytes.bin") << 0 << QStringList{};
    // The built-in pair's block 0 against font_corners' two blocks: both
    // of block 0 differ, and block 1 is only after.
    QTest::newRow("fewer blocks before") << QStringLiteral("builtin_pair.txt") << QStringLiteral("font_corners.txt")
                                         << 1
                                         << QStringList{QStringLiteral("character 0"), QStringLiteral("character 1"),
                                                        QStringLiteral("character 2 (only after)"),
                                                        QStringLiteral("character 3 (only after)"),
                                                        QStringLiteral("4 of 4 characters differ")};
}

// Fonts are compared by their glyphs, whatever their forms; characters
// that only one font has differ.
void TestVersionControl::diffAcrossFormsAndSizes()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    const DataProcess run = DataProcess::Run({QStringLiteral("diff"), SourcePath(a), SourcePath(b)});
    QCOMPARE(run.status, status);
    const QStringList out = QString::fromUtf8(run.out).split(u'\n');
    for (const QString& line : lines)
        QVERIFY2(out.contains(line), qPrintable(line));
    if (status == 1)
        QVERIFY(out.contains(QStringLiteral("%1 has 1 block, %2 has 2 blocks").arg(SourcePath(a), SourcePath(b))));
    else
        QVERIFY(run.out.isEmpty());
}

void TestVersionControl::diffTrouble_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("one font") << QStringList{QStringLiteral("a.txt")}
                              << QStringLiteral("veltrin-data: 'diff' takes two data text files, A and B (see "
                                                "veltrin-data --help)\n");
    QTest::newRow("a missing file") << QStringList{QStringLiteral("CHANGED"), QStringLiteral("missing.txt")}
                                    << QStringLiteral("veltrin-data: missing.txt: no such file\n");
    QTest::newRow("malformed text") << QStringList{QStringLiteral("bad.txt"), QStringLiteral("CHANGED")}
                                    << QStringLiteral("veltrin-data: bad.txt:1:16: '2' is not a binary digit\n");
    QTest::newRow("a picture of no known type") << QStringList{QStringLiteral("CHANGED"), QStringLiteral("CHANGED"),
                                                               QStringLiteral("--picture"), QStringLiteral("out.xyz")}
                                                << QString();
}

// Trouble is status 2, as for diff, with its one line; nothing on
// standard output.
void TestVersionControl::diffTrouble()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QVERIFY(fontfixtures::WriteFile(Path(QStringLiteral("bad.txt")), "        LONG %12\r\n"));
    args.replaceInStrings(QStringLiteral("CHANGED"), m_changed);
    const DataProcess run = DataProcess::Run(QStringList{QStringLiteral("diff")} + args, m_dir.path());
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(QString::fromUtf8(run.err), error);
    else
        QVERIFY(run.err.startsWith("veltrin-data: out.xyz: no picture type for this extension"));
}

// --picture: one cell for the one changed character, before, after and the
// changes, the pixel that was added drawn blue in the third; the rest as
// it was.
void TestVersionControl::diffPicture()
{
    const QString picture = Path(QStringLiteral("changes.png"));
    const DataProcess run = DataProcess::Run({QStringLiteral("diff"), SourcePath(QStringLiteral("font_corners.txt")),
                                              m_changed, QStringLiteral("--picture"), picture});
    QCOMPARE(run.status, 1);
    const QImage image(picture);
    QVERIFY(!image.isNull());
    // A cell of three glyphs 4 pixels apart, with a 4-pixel border.
    QCOMPARE(image.size(), QSize(4 + 16 + 4 + 16 + 4 + 16 + 4, 4 + 32 + 4));
    const QPoint before(4, 4), after(4 + 20, 4), changes(4 + 40, 4);
    QCOMPARE(image.pixel(before + QPoint(1, 5)), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(after + QPoint(1, 5)), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(changes + QPoint(1, 5)), qRgb(0, 0x50, 0xFF));
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(0, 0x50, 0xFF) ? 1 : 0;
    QCOMPARE(ink, 2);
    QCOMPARE(image.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
}

QTEST_GUILESS_MAIN(TestVersionControl)
#include "tst_versioncontrol.moc"
