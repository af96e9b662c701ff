// The veltrin-data program as users and build scripts run it: its output,
// its options, and its exit status and message for every kind of bad input,
// with no output file left behind on failure. Targets that are no regular
// file (a FIFO, /dev/stdout, a device) are written directly. Failed writes
// on a full disk and past the file-size limit are in tst_safesave.

#include "font/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"
#include "tests/cli/DataProcess.h"
#include "font/FontSheet.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/VerdictPictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The text expected for the built-in pair, with CRLF line ends. Most sizes in these tests derive
// from it: one block is 32 lines of 8 spaces, "LONG ", '%', 32 digits with 3 underscores and CRLF,
// so 8 + 5 + 1 + 35 + 2 = 51 bytes a line and 32 x 51 = 1,632 bytes a block.
QByteArray Golden()
{
    return fixtures::BuiltinPairText();
}

// Turns CRLF text into what --lf should give. The argument is taken by value, so the replacement
// does not touch the caller's array, and a '\n' that already stands alone stays as it is.
QByteArray Lf(QByteArray text)
{
    return text.replace("\r\n", "\n");
}

// Gives an empty array both for an empty file and for one that cannot be opened. A comparison with
// a non-empty text therefore fails when the file is missing, but an empty result alone does not
// prove that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, since WriteOnly truncates, and counts a short write as a failure.
// The file closes on return, so a program started afterwards reads the whole content. Callers wrap
// it in QVERIFY, so a fixture that cannot be made stops the test there.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under dir with a hash of its content.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    // Folders are listed too, so that a new, empty folder shows as a change. QDir::System is not
    // asked for, which leaves the FIFO out: opening it in ReadAll would wait for a writer that
    // does not come.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder cannot be opened as a file, so ReadAll gives an empty array and the folder is
        // recorded by its name with the hash of nothing. Paths are kept relative to dir,
        // subfolders included.
        files.insert(QDir(dir).relativeFilePath(path),
                     QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1));
    }
    return files;
}

// A font sheet of random glyphs in random inks on white.
QImage RandomSheet(QRandomGenerator& random, int columns, int rows, QSize cell)
{
    // The cell size and the counts matter only through their product: the pixels are drawn without
    // regard to cell borders. A call with 1 x 1 cells of 10928 x 96 pixels gives the same kind of
    // picture as one with 683 x 3 cells of 16 x 32.
    QImage sheet(columns * cell.width(), rows * cell.height(), QImage::Format_RGB32);
    sheet.fill(qRgb(255, 255, 255));
    const QRgb inks[] = {qRgb(0, 0, 0), qRgb(254, 254, 254), qRgb(90, 0, 200)};
    // About one pixel in three gets ink, and the second draw, which picks the ink, happens only
    // for those. The pixels thus depend on the generator's state at the call and on this row by
    // row order; changing either gives a different sheet for the same seed.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (random.bounded(3) == 0)
                sheet.setPixel(x, y, inks[random.bounded(3)]);
    return sheet;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and a slot
// ending in _data supplies the rows of its namesake. The tests share the fixtures in m_dir, so one
// that overwrites a fixture puts it back. The row helpers below are plain members, not slots, and
// so do not run as tests themselves.
class TestVeltrinData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builtinPair_data();
    void builtinPair();
    void versionAndHelp();
    void helpFromAPathWithSpaces();
    void twoPictures();
    void pairSideBySide_data();
    void pairSideBySide();
    void sheetSideBySide();
    void sheetTextIsWhatUnpackReads();
    void wholeFontRoundTrip_data();
    void wholeFontRoundTrip();
    void unpackPair();
    void failures_data();
    void failures();
    void unwritableStandardOutput();
    void nonRegularTargets_data();
    void nonRegularTargets();
    void pictureLibrariesOpenedOnDemand_data();
    void pictureLibrariesOpenedOnDemand();

private:
    // The rows of failures_data, by kind.
    void BadInputRows();
    void FontAndPreviewInputRows();
    void UsageRows();
    void FontUsageRows();
    void PreviewUsageRows();
    // For the test's own access to a fixture. The program is mostly given the bare name instead,
    // with m_dir as its working directory, so that its messages show that bare name and can be
    // compared without the temporary path.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QTemporaryDir m_bigDir;  // a large text, kept out of m_dir's snapshots
};

// Makes the input files that the later tests name in their arguments. Some names must stay unused:
// missing.png, missing.txt, missing.ttf and the folder nodir stand for things that do not exist,
// so no fixture may be given those names.
void TestVeltrinData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Checks the unit that other tests calculate with. If the length of a block's text changed,
    // the sizes in twoPictures, wholeFontRoundTrip and sheetTextIsWhatUnpackReads would have to
    // change with it.
    QCOMPARE(Golden().size(), 1632);
    // One generator with a fixed seed draws the pictures one after the other. A picture added in
    // the middle takes draws away from those after it and so changes their pixels.
    QRandomGenerator random(99);
    // 40 x 50 is neither the glyph's size nor a whole number of 16 x 32 cells. The file therefore
    // serves as a picture that must be resampled for a pair, and also as a sheet that is refused.
    QVERIFY(RandomSheet(random, 1, 1, QSize(40, 50)).save(Path("left.png")));
    QVERIFY(RandomSheet(random, 1, 1, QSize(16, 32)).save(Path("right.bmp")));
    QVERIFY(RandomSheet(random, 1, 1, QSize(20, 32)).save(Path("sheet20.png")));
    const QByteArray png = ReadAll(Path("left.png"));
    // The first half of a valid PNG: it still begins as a PNG, so it has to be reported as damaged
    // and not as an unsupported type, which is what notes.txt is for.
    QVERIFY(WriteAll(Path("damaged.png"), png.left(png.size() / 2)));
    // A PNG whose header claims 20,000 x 20,000 pixels.
    QByteArray huge = png;
    // In a PNG the width and the height are two big-endian 32-bit numbers at offset 16, after the
    // 8-byte signature and the chunk's 4-byte length and 4-byte name. Hexadecimal 4E20 is 20,000.
    // The length 8 is passed because the bytes contain zeros, at which a plain string would end.
    // The header's checksum is not made anew, and the failure row still expects the size to be
    // reported.
    huge.replace(16, 8, QByteArray("\0\0\x4E\x20\0\0\x4E\x20", 8));
    QVERIFY(WriteAll(Path("huge.png"), huge));
    QVERIFY(RandomSheet(random, 1, 1, QSize(1200, 2400)).save(Path("large.png")));
    QVERIFY(RandomSheet(random, 1, 1, QSize(700, 900)).save(Path("photo.jpg"), "JPEG", 90));
    QVERIFY(WriteAll(Path("notes.txt"), "not a picture\n"));
    QVERIFY(WriteAll(Path("one.txt"), Golden()));
    // Two blocks, the first with CRLF and the second with LF line ends, for the row that needs
    // more blocks than --left and --right take.
    QVERIFY(WriteAll(Path("two.txt"), Golden() + Lf(Golden())));
    QVERIFY(WriteAll(Path("bad.txt"), "        LONG %1\n        LONG 12\n"));
    QVERIFY(WriteAll(Path("short.txt"), "LONG $1\nLONG $2\n"));
    // An output file that is already there: one row of builtinPair overwrites it, and one row of
    // failures checks that a failed run leaves its content alone.
    QVERIFY(WriteAll(Path("existing.txt"), "keep me\n"));
    QVERIFY(QDir(m_dir.path()).mkdir("sub"));
#ifndef _WIN32
    QCOMPARE(::mkfifo(QFile::encodeName(Path("fifo.txt")).constData(), 0600), 0);
#endif
    // The emoji takes four bytes in UTF-8 but counts as one character at column 17, after 8
    // spaces, "LONG ", "%1" and one more space.
    QVERIFY(WriteAll(Path("emoji.txt"), "        LONG %1 \xF0\x9F\x98\x80\n"));
    // The byte E9 is not valid UTF-8 where it stands. Five bytes come before it, hence offset 5
    // and column 6 in the expected message.
    QVERIFY(WriteAll(Path("latin1.txt"), "' caf\xE9\n        LONG %1\n"));
    QVERIFY(WriteAll(Path("utf16.txt"), QByteArray("\xFF\xFE'\0 \0\x3D\xD8\n\0", 10)));
    // Blocks of 32 zero longs on one line each: 15,626 blocks are one too
    // many for a sheet one column wide (1,000,000 pixels high), 625,000 far
    // too many for any sheet (256 megapixels).
    const QByteArray zeros = "LONG " + QByteArray("$0,").repeated(31) + "$0\n";
    // Each block is 101 bytes here: "LONG ", 31 times "$0," and a last "$0" with its line end. In
    // one column a block stands 2 x 32 pixels high, so 15,626 blocks need 1,000,064 rows and
    // 15,625 exactly 1,000,000.
    QVERIFY(WriteAll(Path("column.txt"), zeros.repeated(15626)));
    QVERIFY(m_bigDir.isValid());
    // 625,000 x 101 bytes are 63,125,000, still below the 64 MB (67,108,864 bytes) of a data text,
    // so the refusal that the failure row expects is about the number of blocks and not about the
    // size of the text.
    QVERIFY(WriteAll(m_bigDir.filePath("many.txt"), zeros.repeated(625000)));
    // A console font of 256 blank 8 x 16 glyphs, a cut-off one and a
    // cut-off gzip stream, for the font command's failures.
    QByteArray psf("\x36\x04\x00\x10", 4);
    // With the 4 bytes of the header this makes 4,100 bytes, 16 for each glyph. The copy cut at
    // 100 bytes holds (100 - 4) / 16 = 6 whole glyphs of the 256.
    psf.append(256 * 16, '\0');
    QVERIFY(WriteAll(Path("font.psf"), psf));
    QVERIFY(WriteAll(Path("cut.psf"), psf.left(100)));
    // Ten bytes are just the fixed header of a gzip stream, with no compressed data after it, so
    // the type is recognised and the unpacking must fail.
    QVERIFY(WriteAll(Path("cut.psf.gz"), QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10)));
}

// Each way to ask for the built-in pair with the place its text should go. The file names are
// relative to m_dir, the working directory of the run, and builtinPair reads the result back from
// there.
void TestVeltrinData::builtinPair_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("file");  // where the text goes; empty: standard output
    QTest::newRow("no arguments") << QStringList{} << Golden() << "";
    QTest::newRow("pair") << QStringList{"pair"} << Golden() << "";
    QTest::newRow("--lf") << QStringList{"--lf"} << Lf(Golden()) << "";
    QTest::newRow("-o FILE") << QStringList{"-o", "out.txt"} << Golden() << "out.txt";
    QTest::newRow("--output=FILE --lf") << QStringList{"--output=out.txt", "--lf"} << Lf(Golden()) << "out.txt";
    QTest::newRow("-o - is standard output") << QStringList{"-o", "-"} << Golden() << "";
    QTest::newRow("over an existing file") << QStringList{"pair", "-o", "existing.txt"} << Golden() << "existing.txt";
}

void TestVeltrinData::builtinPair()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QFETCH(QString, file);
    // Kept so that the row which writes over existing.txt can restore it below. The rows of
    // failures then find the fixture as initTestCase made it.
    const QByteArray before = ReadAll(Path("existing.txt"));
    const DataProcess run = DataProcess::Run(args, m_dir.path());
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    // The text goes to one place: with a file named, standard output has to stay empty, and
    // without one it carries the whole text. A missing output file reads as empty and so differs
    // from the expected 1,632 bytes.
    if (file.isEmpty()) {
        QCOMPARE(run.out, expected);
    } else {
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(ReadAll(Path(file)), expected);
        // The restored fixture and the removed out.txt let the next row start from the same
        // folder. Otherwise a row that wrote nothing could pass on the file an earlier row had
        // left.
        if (file == QLatin1String("existing.txt"))
            QVERIFY(WriteAll(Path(file), before));
        else
            QVERIFY(QFile::remove(Path(file)));
    }
}

void TestVeltrinData::versionAndHelp()
{
    const DataProcess version = DataProcess::Run({"--version"});
    QCOMPARE(version.status, 0);
    // The whole text is compared, so a new version number, year or licence line has to be changed
    // here together with the program.
    QCOMPARE(version.out, QByteArray("veltrin-data 1.0.0.1\n"
                                     "Copyright (C) 2026 Veltrin authors\n"
                                     "License MIT: <https://opensource.org/license/mit>.\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n"));
    QCOMPARE(version.err, QByteArray());

    const DataProcess help = DataProcess::Run({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: veltrin-data "));
    for (const char* option :
         {"--output", "--lf", "--cell", "--left", "--right", "--sheet", "--columns", "--chars", "--align", "--size",
          "--baseline", "--text", "--scale", "--version", "veltrin-data font FONT", "veltrin-data preview TEXT"})
        QVERIFY2(help.out.contains(option), option);
    // The help gives --bold the range that the option takes.
    QVERIFY(help.out.simplified().contains("by PX pixels (0 to 8)."));
    QCOMPARE(help.err, QByteArray());
}

void TestVeltrinData::helpFromAPathWithSpaces()
{
#ifdef Q_OS_WIN
    QSKIP("a link to the program is a Linux file-system feature here");
#else
    // Started as "/tmp/.../a b/veltrin-data" the usage line still names the
    // program as users type it, not the path cut at its first space.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("a b");
    QVERIFY(QDir().mkpath(folder));
    const QString link = folder + "/veltrin-data";
    // The program is started through a symbolic link, so its own path contains a space without the
    // binary being copied. The link must keep the program's name, since that name is what the
    // usage line is expected to show.
    QVERIFY(QFile::link(QStringLiteral(VELTRIN_DATA_BINARY), link));
    QProcess process;
    // The path and the arguments are passed separately, with no shell between, so the space in the
    // path does not split it before the program sees it.
    process.start(link, {"--help"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    // Checked with the words that follow the name, so a path cut at its space, which would leave
    // "b/veltrin-data" or the like, does not match. Cutting to 80 bytes shortens just the failure
    // message.
    QVERIFY2(out.startsWith("Usage: veltrin-data [options] "), out.left(80).constData());
#endif
}

void TestVeltrinData::twoPictures()
{
    const DataProcess files = DataProcess::Run({"left.png", "right.bmp"}, m_dir.path());
    QCOMPARE(files.status, 0);
    QCOMPARE(files.out.size(), 1632);
    // Without pictures the program writes the built-in pair, in the same 1,632 bytes. This shows
    // that the two files were used and not passed over.
    QVERIFY(files.out != Golden());

    // Standard input for either side; options before, after and around.
    const DataProcess right = DataProcess::Run({"left.png", "-"}, m_dir.path(), ReadAll(Path("right.bmp")));
    QCOMPARE(right.status, 0);
    QCOMPARE(right.out, files.out);
    // The option stands before the mode's name, and "--" between the pictures ends the options
    // without being taken as a picture itself. The result must still be the same text, apart from
    // the line ends.
    const DataProcess lf = DataProcess::Run({"--lf", "pair", "left.png", "--", "right.bmp"}, m_dir.path());
    QCOMPARE(lf.status, 0);
    QCOMPARE(lf.out, Lf(files.out));

    // The order of the pictures decides the bits: left even, right odd.
    const DataProcess swapped = DataProcess::Run({"right.bmp", "left.png"}, m_dir.path());
    QCOMPARE(swapped.status, 0);
    QVERIFY(swapped.out != files.out);
}

void TestVeltrinData::pairSideBySide_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("standardInput");  // the side read from '-', or -1
    QTest::newRow("png and jpeg") << "large.png"
                                  << "photo.jpg" << -1;
    QTest::newRow("jpeg and bmp") << "photo.jpg"
                                  << "right.bmp" << -1;
    QTest::newRow("the same file twice") << "large.png"
                                         << "large.png" << -1;
    // The number is an index into the pair: 0 sends large.png in through standard input, and in
    // the next row 1 does so for the right picture. That way the piped side is decoded beside a
    // side read from a file, both ways round.
    QTest::newRow("standard input left") << "large.png"
                                         << "photo.jpg" << 0;
    QTest::newRow("standard input right") << "left.png"
                                          << "large.png" << 1;
}

void TestVeltrinData::pairSideBySide()
{
    // The two pictures are decoded at once; the text is the one made from
    // each picture's glyph loaded on its own, byte for byte.
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, standardInput);
    // The expected text is built in the test's own process, one picture after the other, with the
    // same loading and formatting functions. The comparison is thus about how the program brings
    // the two sides together, not about the resampling itself.
    CImage glyphs[2];
    const QString names[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        const GlyphLoad load = DecodeGlyphFile(Path(names[i]));
        QVERIFY2(load.ok(), qPrintable(load.reason));
        glyphs[i].Attach(load.glyph);
    }
    const QByteArray expected = BuildCharacterData(glyphs[0], glyphs[1]).toLatin1();
    QStringList args = {left, right};
    QByteArray input;
    if (standardInput >= 0) {
        input = ReadAll(Path(names[standardInput]));
        // The name is replaced only in the arguments; names[] still gives the file whose bytes are
        // piped in. For "standard input right" the program gets left.png and '-', with the content
        // of large.png as its input.
        args[standardInput] = QStringLiteral("-");
    }
    // Repeated because the two sides are decoded at the same time: a result that depended on which
    // side finished first might be right in one run and wrong in the next.
    for (int run = 0; run < 3; ++run) {
        const DataProcess data = DataProcess::Run(args, m_dir.path(), input);
        QVERIFY2(data.status == 0, data.err.constData());
        QCOMPARE(data.err, QByteArray());
        QCOMPARE(data.out, expected);
    }
}

void TestVeltrinData::sheetSideBySide()
{
    // A sheet of 2,049 cells: its blocks are made on several threads; the
    // text is the blocks' in order, each made here one after the other.
    QRandomGenerator random(5);
    // 683 x 3 gives the 2,049 cells, an odd number, so the last block has a single character. The
    // count expected below is (2,049 + 1) / 2 = 1,025 blocks.
    const QImage picture = RandomSheet(random, 1, 1, QSize(16 * 683, 32 * 3));
    const QString path = Path("big-sheet.png");
    QVERIFY(picture.save(path));
    CImage decoded;
    // LoadWhole keeps the picture at its full size, which FontSheet needs to cut it into cells.
    QCOMPARE(decoded.LoadWhole(path), S_OK);
    FontSheet sheet;
    QString reason;
    QVERIFY(sheet.Set(decoded, QSize(16, 32), reason));
    QCOMPARE(sheet.BlockCount(), 1025);
    QByteArray expected;
    // CRLF is asked for because the program writes it unless --lf is given. Going through k
    // upwards gives the order that the program's threads must keep when their parts are joined.
    for (int k = 0; k < sheet.BlockCount(); ++k)
        expected += FormatCharacterData(sheet.BlockAt(k), QStringLiteral("\r\n")).toLatin1();
    const DataProcess data = DataProcess::Run({"sheet", "big-sheet.png"}, m_dir.path());
    QCOMPARE(data.status, 0);
    // The length is compared first, 1,025 x 1,632 = 1,672,800 bytes, so that a lost or doubled
    // block is told apart from blocks of the right number with wrong bits or in the wrong order.
    QCOMPARE(data.out.size(), expected.size());
    QVERIFY(data.out == expected);
}

void TestVeltrinData::sheetTextIsWhatUnpackReads()
{
    // 64 MB of data text hold 41,120 blocks of 32 lines of 51 bytes
    // (67,108,864 / 1,632 = 41,120.6): a sheet of 1 x 1 cells, 257 x 320 of
    // them, is written in 67,107,840 bytes, which the commands that read data
    // text read; with one more column the sheet is refused before anything is
    // written.
    QImage picture(257, 320, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // One black pixel in every third row, moving seven columns to the right per row and wrapping
    // at the width: row 3 has it at x = 21, row 39 at 273 - 257 = 16. The sheet is thus not plain
    // white, and it is the same in each run.
    for (int y = 0; y < picture.height(); y += 3)
        picture.setPixel((y * 7) % picture.width(), y, qRgb(0, 0, 0));
    QVERIFY(picture.save(m_bigDir.filePath("limit.png")));
    const DataProcess written =
        DataProcess::Run({"sheet", "limit.png", "--cell", "1x1", "-o", "limit.txt"}, m_bigDir.path());
    QVERIFY2(written.status == 0, written.err.constData());
    // 257 x 320 = 82,240 cells make 41,120 blocks, and 41,120 x 1,632 = 67,107,840. That is 1,024
    // bytes below 64 MB, less than one more block would take, so this is the largest text that
    // fits.
    QCOMPARE(QFileInfo(m_bigDir.filePath("limit.txt")).size(), qint64(67'107'840));
    // preview serves as the reader here: it has to accept the file as a data text before it can
    // draw the two characters.
    const DataProcess read =
        DataProcess::Run({"preview", "limit.txt", "--text", "AB", "-o", "limit-preview.png"}, m_bigDir.path());
    QVERIFY2(read.status == 0, read.err.constData());
    QFile::remove(m_bigDir.filePath("limit.txt"));

    // The copy is one column wider than the picture, and QImage fills the part outside it. What
    // that column shows does not matter, since the refusal goes by the count: 258 x 320 = 82,560
    // cells, 41,280 blocks, 160 over the limit.
    QVERIFY(picture.copy(0, 0, 258, 320).save(m_bigDir.filePath("over.png")));
    const DataProcess refused =
        DataProcess::Run({"sheet", "over.png", "--cell", "1x1", "-o", "over.txt"}, m_bigDir.path());
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.err,
             QByteArray("veltrin-data: over.png: 82560 cells make 41280 blocks, more than a data text holds "
                        "(41120 blocks, 64 MB)\n"));
    QVERIFY(!QFileInfo::exists(m_bigDir.filePath("over.txt")));
}

void TestVeltrinData::wholeFontRoundTrip_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QString>("extension");
    QTest::newRow("8 characters, 16x32") << 4 << 2 << QSize(16, 32) << "png";
    QTest::newRow("odd count, 16x32") << 5 << 3 << QSize(16, 32) << "bmp";
    QTest::newRow("8x16 cells") << 16 << 2 << QSize(8, 16) << "png";
    QTest::newRow("odd count, 12x20 cells") << 3 << 3 << QSize(12, 20) << "tif";
    QTest::newRow("one character") << 1 << 1 << QSize(16, 32) << "png";
}

// The path is font.png to font.txt with sheet, font.txt to back.* with unpack, and back.* to text
// again with sheet. Cells of other sizes are resampled in the first step alone: unpack writes 16 x
// 32 cells, so the last step needs no --cell and copies pixel for pixel.
void TestVeltrinData::wholeFontRoundTrip()
{
    // Sheet to text, text back to a sheet, that sheet to text again: the
    // same blocks, and the sheet written has the bits the text holds.
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, cell);
    QFETCH(QString, extension);
    // The seed comes from the row, 436 for 4 x 2 cells of width 16, so that the rows differ from
    // each other and a failing one can be run again with the same picture.
    QRandomGenerator random(quint32(columns * 100 + rows * 10 + cell.width()));
    QTemporaryDir dir;
    const QString sheetPath = dir.filePath("font.png");
    QVERIFY(RandomSheet(random, columns, rows, cell).save(sheetPath));
    const QString cellOption = QStringLiteral("%1x%2").arg(cell.width()).arg(cell.height());

    const DataProcess text =
        DataProcess::Run({"sheet", "font.png", "--cell", cellOption, "-o", "font.txt"}, dir.path());
    QCOMPARE(text.err, QByteArray());
    QCOMPARE(text.status, 0);
    const QByteArray data = ReadAll(dir.filePath("font.txt"));
    // Two characters share a block and an odd last one gets a block to itself: 5 x 3 = 15
    // characters make 8 blocks, a single character makes 1.
    const int blocks = (columns * rows + 1) / 2;
    QCOMPARE(data.size(), blocks * 1632);

    // The same through standard input, with LF line ends.
    const DataProcess piped =
        DataProcess::Run({"sheet", "--lf", "--cell=" + cellOption, "-"}, dir.path(), ReadAll(sheetPath));
    QCOMPARE(piped.status, 0);
    QCOMPARE(piped.out, Lf(data));

    const QString back = "back." + extension;
    const DataProcess unpack =
        DataProcess::Run({"unpack", "font.txt", "--sheet", back, "--columns", QString::number(columns)}, dir.path());
    QCOMPARE(unpack.err, QByteArray());
    QCOMPARE(unpack.status, 0);
    const QImage backPicture(dir.filePath(back));
    // Counts the white companion of an odd last character, since unpack draws both halves of each
    // block. 15 characters come back as 16 glyphs, which at 5 columns take (16 + 4) / 5 = 4 rows,
    // a sheet of 80 x 128. The single character comes back as 2 glyphs in one column, 16 x 64.
    const int glyphs = blocks * 2;
    QCOMPARE(backPicture.size(),
             QSize(16 * std::min(columns, glyphs), 32 * ((glyphs + columns - 1) / std::min(columns, glyphs))));

    const DataProcess again = DataProcess::Run({"sheet", back}, dir.path());
    QCOMPARE(again.status, 0);
    // A sheet of whole rows comes back in the same blocks; an odd count
    // adds its white companion and perhaps white cells after it.
    QCOMPARE(again.out.left(data.size()), data);
    const QByteArray white = "        LONG %00000000_00000000_00000000_00000000\r\n";
    // Goes on line by line, 51 bytes at a time. A rest that is not a whole number of lines fails
    // too, because the last piece would be shorter than the white line.
    for (qsizetype at = data.size(); at < again.out.size(); at += white.size())
        QCOMPARE(again.out.mid(at, white.size()), white);
}

void TestVeltrinData::unpackPair()
{
    QTemporaryDir dir;
    // The built-in pair's text, in the shape of a program's source.
    QByteArray source = "' the built-in pair\r\n{ framed L and R }\r\n";
    // Splitting at '\n' leaves the '\r' on each line and an empty piece after the last one, so the
    // loop below takes exactly 32 lines. They are turned to lower case, follow two kinds of
    // comment, and the first stands behind a label, all of which unpack must read past.
    const QList<QByteArray> lines = Golden().split('\n');
    for (int y = 0; y < 32; ++y)
        source +=
            (y == 0 ? "glyphs " : "") + lines[y].toLower().replace("%", y % 2 ? "%" : "% ").replace("% ", "%") + "\n";
    const DataProcess run =
        DataProcess::Run({"unpack", "-", "--left", "l.bmp", "--right", "r.png"}, dir.path(), source);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    CImage left, right;
    QCOMPARE(left.Load(dir.filePath("l.bmp")), S_OK);
    QCOMPARE(right.Load(dir.filePath("r.png")), S_OK);
    // Compared with the fixtures the built-in pair is drawn from, so an exchange of left and right
    // or of even and odd bits shows here. The round trip further down could not show it, as a
    // mistake made both ways would cancel out.
    QCOMPARE(fixtures::RowsOf(left), fixtures::kFramedL);
    QCOMPARE(fixtures::RowsOf(right), fixtures::kFramedR);
    // RowsOf gives the shape of the glyph; this loop also requires that the pixels are pure black
    // or pure white, with no tint from the picture format or its palette.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            QVERIFY(left.GetPixel(x, y) == 0x000000 || left.GetPixel(x, y) == 0xFFFFFF);

    // And those two pictures give the text back.
    const DataProcess text = DataProcess::Run({"l.bmp", "r.png"}, dir.path());
    QCOMPARE(text.out, Golden());
}

// One table for failures(), which needs its columns declared before the helpers add rows. Status 1
// stands for files that cannot be read, used or written, and status 2 for arguments that are
// refused. The message is a beginning; rows that end it with '\n' fix the whole line.
void TestVeltrinData::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // the line on standard error starts with it

    BadInputRows();
    FontAndPreviewInputRows();
    UsageRows();
    FontUsageRows();
    PreviewUsageRows();
}

// Bad input: pictures, texts and sheets that cannot be read, files that
// are none, outputs that cannot be written.
void TestVeltrinData::BadInputRows()
{
    // The names missing.* and nodir stand for things initTestCase did not make. Rows with -o or
    // --sheet also show, through the snapshots in failures(), that no output was begun before the
    // input was found to be bad.
    QTest::newRow("missing picture") << QStringList{"missing.png", "right.bmp"} << QByteArray() << 1
                                     << "missing.png: no such file";
    QTest::newRow("missing right picture, -o")
        << QStringList{"left.png", "missing.png", "-o", "out.txt"} << QByteArray() << 1 << "missing.png: no such file";
    QTest::newRow("not a picture") << QStringList{"left.png", "notes.txt"} << QByteArray() << 1
                                   << "notes.txt: not a picture of a supported type";
    QTest::newRow("damaged picture") << QStringList{"damaged.png", "right.bmp", "-o", "out.txt"} << QByteArray() << 1
                                     << "damaged.png: damaged or cut off";
    QTest::newRow("header over the pixel limit")
        << QStringList{"left.png", "huge.png"} << QByteArray() << 1
        << "huge.png: too large: 20000 x 20000 pixels, the limit is 256 megapixels";
    QTest::newRow("directory") << QStringList{"sub", "right.bmp"} << QByteArray() << 1
                               << "sub: is a directory, not a picture";
    QTest::newRow("empty standard input")
        << QStringList{"-", "right.bmp"} << QByteArray() << 1 << "standard input: empty, not a picture";
    QTest::newRow("text on standard input")
        << QStringList{"sheet", "-"} << QByteArray("hello") << 1 << "standard input: not a picture of a supported type";
    // 32 rows are one cell high, but 20 columns are not a multiple of 16. The next row is refused
    // although --cell gives the default size explicitly.
    QTest::newRow("sheet of the wrong size") << QStringList{"sheet", "sheet20.png", "-o", "out.txt"} << QByteArray()
                                             << 1 << "sheet20.png: 20x32 pixels is not a whole number of 16x32 cells";
    QTest::newRow("sheet, wrong cell size") << QStringList{"sheet", "left.png", "--cell", "16x32"} << QByteArray() << 1
                                            << "left.png: 40x50 pixels is not a whole number of 16x32 cells";
    QTest::newRow("damaged sheet") << QStringList{"sheet", "damaged.png", "-o", "out.txt"} << QByteArray() << 1
                                   << "damaged.png: damaged or cut off";
    QTest::newRow("malformed text") << QStringList{"unpack", "bad.txt", "--sheet", "out.png"} << QByteArray() << 1
                                    << "bad.txt:2:14: expected a value (% binary or $ hex), found a decimal number";
    QTest::newRow("incomplete block") << QStringList{"unpack", "short.txt", "--sheet", "out.png"} << QByteArray() << 1
                                      << "short.txt:1:6: block 1 is incomplete: 2 of 32 longs";
    QTest::newRow("malformed standard input")
        << QStringList{"unpack", "-", "--left", "l.png", "--right", "r.png"} << QByteArray("LONG %2") << 1
        << "standard input:1:7: expected a binary digit after '%'";
    // A PNG starts with the byte 0x89, which cannot begin a character in UTF-8, so the first byte
    // already ends the reading.
    QTest::newRow("picture as text") << QStringList{"unpack", "left.png", "--sheet", "out.png"} << QByteArray() << 1
                                     << "left.png: invalid UTF-8 at line 1, column 1: byte 0x89 at offset 0\n";
    QTest::newRow("missing text") << QStringList{"unpack", "missing.txt", "--sheet", "out.png"} << QByteArray() << 1
                                  << "missing.txt: no such file";
    QTest::newRow("many blocks for a pair")
        << QStringList{"unpack", "two.txt", "--left", "l.png", "--right", "r.png"} << QByteArray() << 1
        << "two.txt: holds 2 blocks; --left and --right take exactly one";
    // The expected text stops after the colon because the reason behind it comes from the
    // operating system and differs between platforms.
    QTest::newRow("unwritable text output")
        << QStringList{"-o", "nodir/out.txt"} << QByteArray() << 1 << "nodir/out.txt: cannot write: ";
    QTest::newRow("unwritable sheet output") << QStringList{"unpack", "one.txt", "--sheet", "nodir/out.png"}
                                             << QByteArray() << 1 << "nodir/out.png: cannot write: ";
    // The left picture could be written and the right one cannot. The snapshot in failures() then
    // requires that l.png is not there either: the pair is written as a whole or not at all.
    QTest::newRow("unwritable right picture")
        << QStringList{"unpack", "one.txt", "--left", "l.png", "--right", "nodir/r.png"} << QByteArray() << 1
        << "nodir/r.png: cannot write: ";
#ifndef _WIN32
    // Nothing writes to this FIFO, so a program that simply opened it for reading would wait
    // without end. It has to look at the file's type first. The rows after this one ask the same
    // of the other ways to read a file.
    QTest::newRow("text from a FIFO") << QStringList{"unpack", "fifo.txt", "--sheet", "out.png"} << QByteArray() << 1
                                      << "fifo.txt: not a regular file";
    QTest::newRow("picture from a FIFO") << QStringList{"fifo.txt", "right.bmp"} << QByteArray() << 1
                                         << "fifo.txt: not a regular file";
    QTest::newRow("sheet from a FIFO") << QStringList{"sheet", "fifo.txt"} << QByteArray() << 1
                                       << "fifo.txt: not a regular file";
    QTest::newRow("font from a FIFO") << QStringList{"font", "fifo.txt"} << QByteArray() << 1
                                      << "fifo.txt: not a regular file";
#else
    // Windows has no FIFOs; its device names are the files that are none.
    QTest::newRow("text from a device") << QStringList{"unpack", "NUL", "--sheet", "out.png"} << QByteArray() << 1
                                        << "NUL: not a regular file";
    // Windows treats a name such as aux as a device even with an extension after it or a folder
    // before it. No fixture of that name is made; the name alone must lead to this message.
    QTest::newRow("picture from a device")
        << QStringList{"aux.bmp", "right.bmp"} << QByteArray() << 1 << "aux.bmp: not a regular file";
    QTest::newRow("sheet from a device") << QStringList{"sheet", "sub/con.png"} << QByteArray() << 1
                                         << "sub/con.png: not a regular file";
    QTest::newRow("font from a device") << QStringList{"font", "COM1.ttf"} << QByteArray() << 1
                                        << "COM1.ttf: not a regular file";
#endif
    QTest::newRow("Latin-1 text") << QStringList{"unpack", "latin1.txt", "--sheet", "out.png"} << QByteArray() << 1
                                  << "latin1.txt: invalid UTF-8 at line 1, column 6: byte 0xE9 at offset 5\n";
    QTest::newRow("broken UTF-16 text")
        << QStringList{"preview", "utf16.txt", "--text", "A", "-o", "p.png"} << QByteArray() << 1
        << "utf16.txt: invalid UTF-16 at line 1, column 3: unpaired surrogate 0xD83D at offset 6\n";
    QTest::newRow("emoji in the text")
        << QStringList{"unpack", "emoji.txt", "--sheet", "out.png"} << QByteArray() << 1
        << "emoji.txt:1:17: expected ',' or the end of the line, found character U+1F600";
    QTest::newRow("too many blocks for one column")
        << QStringList{"unpack", "column.txt", "--sheet", "out.png", "--columns", "1"} << QByteArray() << 1
        << "column.txt: holds 15626 blocks; a sheet 1 column wide takes at most 15625\n";
    // The file lies outside m_dir, so it is named with its full path, and the message repeats the
    // path as it was given. With 16 columns a row of the sheet holds 8 blocks: 250,000 blocks are
    // 31,250 rows of 32 pixels, 1,000,000 pixels high.
    const QString many = m_bigDir.filePath("many.txt");
    QTest::newRow("too many blocks for any sheet")
        << QStringList{"unpack", many, "--sheet", "out.png"} << QByteArray() << 1
        << many + ": holds 625000 blocks; a sheet 16 columns wide takes at most 250000\n";
    // Two columns put one block in each row, 32 pixels wide and 15,626 x 32 = 500,032 high. That
    // is within the sheet's own limits, so the failure comes from the encoder and its reason must
    // reach the message.
    QTest::newRow("sheet too tall for JPEG")
        << QStringList{"unpack", "column.txt", "--sheet", "out.jpg", "--columns", "2"} << QByteArray() << 1
        << "out.jpg: cannot write: the JPEG encoder refused 32 x 500032 pixels: Maximum supported image dimension is "
           "65500 pixels\n";
    QTest::newRow("text output over a folder")
        << QStringList{"-o", "sub"} << QByteArray() << 1 << "sub: cannot write: Filename refers to a directory\n";
    // Writing to /dev/full fails as on a full disk although opening it succeeds. The device is not
    // present on every system, hence the condition.
    if (QFileInfo::exists("/dev/full"))
        QTest::newRow("text output to a full device") << QStringList{"-o", "/dev/full"} << QByteArray() << 1
                                                      << "/dev/full: cannot write: No space left on device\n";
    // The snapshot in failures() holds the hash of existing.txt, so an output file opened and
    // emptied before the pictures were read would show as a change.
    QTest::newRow("failure keeps the old output") << QStringList{"missing.png", "right.bmp", "-o", "existing.txt"}
                                                  << QByteArray() << 1 << "missing.png: no such file";
}

// Bad input: fonts that cannot be read or rendered, previews of texts
// that cannot be read or drawn.
void TestVeltrinData::FontAndPreviewInputRows()
{
    QTest::newRow("font: missing file") << QStringList{"font", "missing.ttf"} << QByteArray() << 1
                                        << "missing.ttf: no such file";
    QTest::newRow("font: not a font") << QStringList{"font", "notes.txt", "-o", "out.txt"} << QByteArray() << 1
                                      << "notes.txt: not a font of a supported type";
    QTest::newRow("font: a picture") << QStringList{"font", "left.png"} << QByteArray() << 1
                                     << "left.png: not a font of a supported type";
    QTest::newRow("font: directory") << QStringList{"font", "sub"} << QByteArray() << 1
                                     << "sub: is a directory, not a font";
    // The glyphs end after 6 of 256, and the output asked for is a picture, so this row also
    // covers that no sheet is written from the part that could be read.
    QTest::newRow("font: cut-off console font") << QStringList{"font", "cut.psf", "--sheet", "out.png"} << QByteArray()
                                                << 1 << "cut.psf: damaged console font: the glyphs are cut off";
    QTest::newRow("font: cut-off gzip") << QStringList{"font", "cut.psf.gz"} << QByteArray() << 1
                                        << "cut.psf.gz: damaged or cut-off gzip data";
    // A name that is no file is looked up among the installed fonts, so the message speaks of a
    // family here, while missing.ttf above is reported as a missing file.
    QTest::newRow("font: no such family") << QStringList{"font", "No Such Family Veltrin"} << QByteArray() << 1
                                          << "No Such Family Veltrin: no installed font of this family";
    // These two rows have status 2 although their font is sound: the range is a fault in the
    // arguments. The message offers the range turned round, and in a list it names the faulty part
    // alone.
    QTest::newRow("font: reversed range")
        << QStringList{"font", "font.psf", "--chars", "90-65", "-o", "out.txt"} << QByteArray() << 2
        << "--chars: '90-65' is a reversed range; write 65-90 (see veltrin-data --help)";
    QTest::newRow("font: reversed part of a list")
        << QStringList{"font", "font.psf", "--chars", "50-60,100-50", "-o", "out.txt"} << QByteArray() << 2
        << "--chars: '100-50' is a reversed range; write 50-100";
    // An empty value is not the same as leaving the option out, which would stand for the default
    // range.
    QTest::newRow("font: empty list") << QStringList{"font", "font.psf", "--chars", "", "-o", "out.txt"} << QByteArray()
                                      << 2 << "--chars: no characters given";
    QTest::newRow("font: unwritable text") << QStringList{"font", "font.psf", "-o", "nodir/out.txt"} << QByteArray()
                                           << 1 << "nodir/out.txt: cannot write: ";
    QTest::newRow("font: unwritable sheet") << QStringList{"font", "font.psf", "--sheet", "nodir/out.png"}
                                            << QByteArray() << 1 << "nodir/out.png: cannot write: ";
    QTest::newRow("preview: missing text") << QStringList{"preview", "missing.txt", "--text", "A", "-o", "p.png"}
                                           << QByteArray() << 1 << "missing.txt: no such file";
    QTest::newRow("preview: malformed text") << QStringList{"preview", "bad.txt", "--text", "A", "-o", "p.png"}
                                             << QByteArray() << 1 << "bad.txt:2:14: expected a value";
    // The literal is written in two parts because "\x01A" would be read as the single character
    // 0x1A. one.txt holds one block, the characters 0 and 1, so the first character can be drawn
    // and 'A', 65, cannot.
    QTest::newRow("preview: character past the data")
        << QStringList{"preview",
                       "one.txt",
                       "--text",
                       "\x01"
                       "A",
                       "-o",
                       "p.png"}
        << QByteArray() << 1 << "one.txt: character 65 is past the last one the data holds (1)";
    // Character 1 is the last one the single block holds, so the drawing itself works and the
    // failure comes from writing the picture.
    QTest::newRow("preview: unwritable picture")
        << QStringList{"preview", "one.txt", "--text", "\x01", "-o", "nodir/p.png"} << QByteArray() << 1
        << "nodir/p.png: cannot write: ";
}

// Bad usage: options and arguments of the picture pair, sheet and unpack.
void TestVeltrinData::UsageRows()
{
    // Appended where a row checks that the message ends with the hint to the help. Rows without it
    // compare just the beginning, which failures() allows.
    const QString help = " (see veltrin-data --help)";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray() << 2 << "unknown option 'bogus'" + help;
    QTest::newRow("one picture") << QStringList{"left.png"} << QByteArray() << 2
                                 << "give two pictures, LEFT and RIGHT, or none for the built-in pair" + help;
    QTest::newRow("three pictures") << QStringList{"left.png", "right.bmp", "left.png"} << QByteArray() << 2
                                    << "give two pictures";
    // A first word that is neither a mode nor a file, where a pair could
    // not take it, is a mistyped mode; with one more word it stays a pair's
    // missing picture, and a word that names a file stays a picture.
    const QString modes = "the modes are pair, sheet, unpack, font, preview, show and diff";
    QTest::newRow("unknown mode") << QStringList{"frobnicate"} << QByteArray() << 2
                                  << "unknown mode 'frobnicate': " + modes + help;
    QTest::newRow("unknown mode before files")
        << QStringList{"shet", "left.png", "right.bmp"} << QByteArray() << 2 << "unknown mode 'shet': " + modes + help;
    QTest::newRow("a word and a picture are a pair")
        << QStringList{"lefty", "right.bmp"} << QByteArray() << 1 << "lefty: no such file";
    // The folder exists, so the word counts as a picture's name and the complaint is about the
    // number of pictures. frobnicate, which names nothing, is taken for a mode above.
    QTest::newRow("a word that names a folder is a picture")
        << QStringList{"sub"} << QByteArray() << 2 << "give two pictures, LEFT and RIGHT";
    QTest::newRow("--bold past its range") << QStringList{"font", "font.psf", "--bold", "9"} << QByteArray() << 2
                                           << "--bold needs pixels from 0 to 8, not '9'";
    QTest::newRow("standard input twice")
        << QStringList{"-", "-"} << QByteArray() << 2 << "standard input ('-') can be read for one picture only";
    QTest::newRow("-o without a value") << QStringList{"-o"} << QByteArray() << 2 << "missing value after '-o'";
    QTest::newRow("sheet without a picture")
        << QStringList{"sheet"} << QByteArray() << 2 << "'sheet' takes one font sheet picture";
    QTest::newRow("malformed --cell") << QStringList{"sheet", "sheet20.png", "--cell", "16by32"} << QByteArray() << 2
                                      << "--cell needs a size WxH such as 16x32, not '16by32'";
    QTest::newRow("--cell for a pair") << QStringList{"--cell", "8x16"} << QByteArray() << 2
                                       << "option --cell does not apply to 'pair'";
    // The option is given in its short form, and the message names it by its long form.
    QTest::newRow("-o for unpack") << QStringList{"unpack", "one.txt", "--sheet", "out.png", "-o", "x.txt"}
                                   << QByteArray() << 2 << "option --output does not apply to 'unpack'";
    QTest::newRow("unpack without output")
        << QStringList{"unpack", "one.txt"} << QByteArray() << 2 << "'unpack' needs --left and --right, or --sheet";
    QTest::newRow("--left without --right")
        << QStringList{"unpack", "one.txt", "--left", "l.png"} << QByteArray() << 2 << "--left and --right go together";
    QTest::newRow("pair and sheet outputs")
        << QStringList{"unpack", "one.txt", "--left", "l.png", "--right", "r.png", "--sheet", "s.png"} << QByteArray()
        << 2 << "give either --left and --right, or --sheet";
    // The two names are spelt differently but lead to the same place, so comparing the strings
    // would not be enough. Without the refusal the second picture would replace the first.
    QTest::newRow("same file twice") << QStringList{"unpack", "one.txt", "--left", "l.png", "--right", "./l.png"}
                                     << QByteArray() << 2 << "--left and --right name the same file";
    // The extension decides the picture type that is written, so an unknown one is a fault in the
    // arguments, status 2, and no data is needed to find it.
    QTest::newRow("unknown picture extension") << QStringList{"unpack", "one.txt", "--sheet", "out.xyz"} << QByteArray()
                                               << 2 << "out.xyz: no picture type for this extension";
    QTest::newRow("--columns 0") << QStringList{"unpack", "one.txt", "--sheet", "out.png", "--columns", "0"}
                                 << QByteArray() << 2 << "--columns needs a number from 1 to 4096, not '0'";
    QTest::newRow("--columns for a pair")
        << QStringList{"unpack", "one.txt", "--left", "l.png", "--right", "r.png", "--columns", "2"} << QByteArray()
        << 2 << "--columns goes with --sheet";
}

// Bad usage: font's arguments and options, and options given to a mode
// they do not apply to.
void TestVeltrinData::FontUsageRows()
{
    const QString help = " (see veltrin-data --help)";
    QTest::newRow("font without a font") << QStringList{"font"} << QByteArray() << 2
                                         << "'font' takes one font file or family name" + help;
    QTest::newRow("font: two fonts") << QStringList{"font", "font.psf", "font.psf"} << QByteArray() << 2
                                     << "'font' takes one font file or family name";
    QTest::newRow("font: malformed --chars") << QStringList{"font", "font.psf", "--chars", "A-Z"} << QByteArray() << 2
                                             << "--chars: 'A-Z' is not a character code or a range such as 32-126";
    // 32 is a valid start, so the end of a range has to be checked as well, and the message names
    // that number and not the range.
    QTest::newRow("font: --chars past 255") << QStringList{"font", "font.psf", "--chars", "32-300"} << QByteArray() << 2
                                            << "--chars: 300 is past 255; the characters are 0 to 255";
    QTest::newRow("font: bad --align") << QStringList{"font", "font.psf", "--align", "middle"} << QByteArray() << 2
                                       << "--align needs centre or top-left, not 'middle'";
    QTest::newRow("font: --size 0") << QStringList{"font", "font.psf", "--size", "0"} << QByteArray() << 2
                                    << "--size needs pixels per em from 1 to 256, not '0'";
    QTest::newRow("font: --baseline 32") << QStringList{"font", "font.psf", "--baseline", "32"} << QByteArray() << 2
                                         << "--baseline needs a row from 0 to 31, not '32'";
    // Whether --size applies is known only once the font has been recognised, so the file must be
    // a readable console font here. The message tells what was found, the 8x16 cells of the
    // fixture.
    QTest::newRow("font: --size for a console font")
        << QStringList{"font", "font.psf", "--size", "20"} << QByteArray() << 2
        << "--size is for outline fonts; font.psf is a console font (PSF 1) of 8x16 cells";
    QTest::newRow("font: --baseline for a console font") << QStringList{"font", "font.psf", "--baseline", "20"}
                                                         << QByteArray() << 2 << "--baseline is for outline fonts";
    // Each option's value refused with what it needs, before the font is read.
    QTest::newRow("font: --offset past the cell")
        << QStringList{"font", "font.psf", "--offset", "16,0"} << QByteArray() << 2
        << "--offset needs X,Y such as 1,-2 (X from -15 to 15, Y from -31 to 31), not '16,0'" + help;
    QTest::newRow("font: bad --fit") << QStringList{"font", "font.psf", "--fit", "wide"} << QByteArray() << 2
                                     << "--fit needs cell or height, not 'wide'" + help;
    QTest::newRow("font: --size and --fit") << QStringList{"font", "font.psf", "--size", "20", "--fit", "cell"}
                                            << QByteArray() << 2 << "give either --size or --fit" + help;
    QTest::newRow("font: --width 0") << QStringList{"font", "font.psf", "--width", "0"} << QByteArray() << 2
                                     << "--width needs pixels per em from 1 to 256, not '0'" + help;
    QTest::newRow("font: --threshold 256") << QStringList{"font", "font.psf", "--threshold", "256"} << QByteArray() << 2
                                           << "--threshold needs a coverage from 0 to 255, not '256'" + help;
    QTest::newRow("font: bad --hinting") << QStringList{"font", "font.psf", "--hinting", "slight"} << QByteArray() << 2
                                         << "--hinting needs full, light or none, not 'slight'" + help;
    QTest::newRow("font: --bold 9") << QStringList{"font", "font.psf", "--bold", "9"} << QByteArray() << 2
                                    << "--bold needs pixels from 0 to 8, not '9'" + help;
    QTest::newRow("font: bad --face") << QStringList{"font", "font.psf", "--face", "first"} << QByteArray() << 2
                                      << "--face needs a face number from 0, not 'first'" + help;
    QTest::newRow("font: --into with --sheet")
        << QStringList{"font", "font.psf", "--into", "one.txt", "--sheet", "out.png"} << QByteArray() << 2
        << "--into goes with the data text, not with --sheet" + help;
    // Absolute on every system (on Windows "/usr/..." is on the current
    // drive, which need not be the one holding the Unix root).
    const QString dejavu =
        QFileInfo(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")).absoluteFilePath();
    // The message calls the file an outline font, so the row needs that font installed on the
    // machine; without it the program would report a missing file instead.
    QTest::newRow("font: --align for an outline font")
        << QStringList{"font", dejavu, "--align", "top-left"} << QByteArray() << 2
        << "--align is for bitmap and console fonts; " + dejavu + " is an outline font";
    // No output file may appear for either of the two names. The snapshot in failures() covers
    // both out.txt and out.png.
    QTest::newRow("font: -o and --sheet")
        << QStringList{"font", "font.psf", "-o", "out.txt", "--sheet", "out.png"} << QByteArray() << 2
        << "give either -o for the data text or --sheet for a picture";
    QTest::newRow("font: --lf with --sheet") << QStringList{"font", "font.psf", "--lf", "--sheet", "out.png"}
                                             << QByteArray() << 2 << "--lf goes with the data text, not with --sheet";
    QTest::newRow("font: unknown sheet extension")
        << QStringList{"font", "font.psf", "--sheet", "out.xyz"} << QByteArray() << 2
        << "out.xyz: no picture type for this extension";
    QTest::newRow("font: --cell") << QStringList{"font", "font.psf", "--cell", "8x16"} << QByteArray() << 2
                                  << "option --cell does not apply to 'font'";
    QTest::newRow("--chars for a pair") << QStringList{"--chars", "65"} << QByteArray() << 2
                                        << "option --chars does not apply to 'pair'";
    QTest::newRow("--text for sheet") << QStringList{"sheet", "sheet20.png", "--text", "A"} << QByteArray() << 2
                                      << "option --text does not apply to 'sheet'";
}

// Bad usage: preview's arguments and options.
void TestVeltrinData::PreviewUsageRows()
{
    const QString help = " (see veltrin-data --help)";
    QTest::newRow("preview without --text") << QStringList{"preview", "one.txt", "-o", "p.png"} << QByteArray() << 2
                                            << "'preview' needs --text with the text to draw";
    QTest::newRow("preview without -o") << QStringList{"preview", "one.txt", "--text", "A"} << QByteArray() << 2
                                        << "'preview' needs -o with the picture to write";
    QTest::newRow("preview without a text file") << QStringList{"preview", "--text", "A", "-o", "p.png"} << QByteArray()
                                                 << 2 << "'preview' takes one data text file";
    QTest::newRow("preview: empty --text") << QStringList{"preview", "one.txt", "--text", "", "-o", "p.png"}
                                           << QByteArray() << 2 << "--text needs at least one character";
    // The first character is acceptable and the second is not, so the whole text has to be
    // checked. The message gives both the character and its code, with the hexadecimal digits in
    // lower case.
    QTest::newRow("preview: character past 255")
        << QStringList{"preview", "one.txt", "--text", "1\u20ac", "-o", "p.png"} << QByteArray() << 2
        << "--text: '\u20ac' (U+20ac) is not one of the characters 0 to 255";
    QTest::newRow("preview: --scale 0") << QStringList{"preview", "one.txt", "--text",  "A",
                                                       "-o",      "p.png",   "--scale", "0"}
                                        << QByteArray() << 2 << "--scale needs a number from 1 to 64, not '0'";
    // Two characters share a block, so the characters 0 to 255 fill the blocks 0 to 127 and 128 is
    // the first number past them.
    QTest::newRow("preview: --first-block 128")
        << QStringList{"preview", "one.txt", "--text", "A", "-o", "p.png", "--first-block", "128"} << QByteArray() << 2
        << "--first-block needs a block number from 0 to 127, not '128'" + help;
    // 600 glyphs of 16 pixels at scale 4 are 600 x 16 x 4 = 38,400 pixels wide, over the 32,768
    // allowed. Character 1 is used because one.txt holds it, so the size remains the one thing to
    // refuse.
    QTest::newRow("preview: too large") << QStringList{"preview", "one.txt", "--text",  QString(600, QChar(1)),
                                                       "-o",      "p.png",   "--scale", "4"}
                                        << QByteArray() << 2
                                        << "--text and --scale make a picture more than 32768 pixels a side";
    QTest::newRow("preview: unknown extension") << QStringList{"preview", "one.txt", "--text", "A", "-o", "p.xyz"}
                                                << QByteArray() << 2 << "p.xyz: no picture type for this extension";
    QTest::newRow("preview: --lf") << QStringList{"preview", "one.txt", "--text", "A", "-o", "p.png", "--lf"}
                                   << QByteArray() << 2 << "option --lf does not apply to 'preview'";
}

// Runs one row of failures_data and requires the same form of failure from each: the given status,
// nothing on standard output, one line on standard error and an unchanged folder. New rows need
// only the arguments, the input and the message.
void TestVeltrinData::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Taken anew for each row, so files that earlier tests left in m_dir do not count as changes,
    // and a failing row does not make the next ones fail.
    const QMap<QString, QByteArray> before = Snapshot(m_dir.path());
    const DataProcess run = DataProcess::Run(args, m_dir.path(), input);
    QVERIFY(run.finished);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    // One line, naming the program and then the file or the fault.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    // Decoded as UTF-8 because a message can repeat characters from the arguments, such as the
    // euro sign in one of preview's rows.
    const QString line = QString::fromUtf8(run.err);
    QVERIFY2(line.startsWith("veltrin-data: " + message), qPrintable(line));
    // Nothing was written: no output file, no temporary one, no change.
    QCOMPARE(Snapshot(m_dir.path()), before);
}

void TestVeltrinData::unwritableStandardOutput()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // No arguments ask for the built-in pair, and the last argument sends standard output to the
    // full device. The program must notice that its text did not get out and not end with status
    // 0.
    const DataProcess run = DataProcess::Run({}, QString(), QByteArray(), QStringLiteral("/dev/full"));
    QVERIFY(run.finished);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith("veltrin-data: standard output: cannot write: "), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

// A row sets a FIFO, a link, or neither, and the test reads the output back from where it should
// have gone. The last two columns exclude each other: a text that is null means that a picture of
// the given size is expected.
void TestVeltrinData::nonRegularTargets_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("fifo");  // a FIFO of this name is made and read
    QTest::addColumn<QString>("link");  // a link of this name to linkTo is made
    QTest::addColumn<QString>("linkTo");  // /dev/stdout or /dev/stderr, which is read then
    QTest::addColumn<bool>("toFile");  // standard output goes to a regular file instead of a pipe
    QTest::addColumn<QByteArray>("text");  // the text expected; null: a picture
    QTest::addColumn<QSize>("picture");  // that picture's size

    const QString out = "/dev/stdout", err = "/dev/stderr";
    QTest::newRow("-o FIFO") << QStringList{"-o", "pipe.txt"} << "pipe.txt"
                             << ""
                             << "" << false << Golden() << QSize();
    // One block is two glyphs of 16 x 32 side by side, hence 32 x 32. The row below sends the left
    // glyph alone into the FIFO, which gives 16 x 32, while the right one goes to an ordinary
    // file.
    QTest::newRow("unpack --sheet FIFO") << QStringList{"unpack", "one.txt", "--sheet", "pipe.png"} << "pipe.png"
                                         << ""
                                         << "" << false << QByteArray() << QSize(32, 32);
    QTest::newRow("unpack --left FIFO") << QStringList{"unpack", "one.txt", "--left", "pipe.bmp", "--right", "r.png"}
                                        << "pipe.bmp"
                                        << ""
                                        << "" << false << QByteArray() << QSize(16, 32);
    QTest::newRow("-o /dev/stdout, a pipe") << QStringList{"-o", "/dev/stdout"} << ""
                                            << ""
                                            << "" << false << Golden() << QSize();
    // Standard output is a regular file here, reached by the name /dev/stdout. It too must be
    // written directly and not replaced by a new file.
    QTest::newRow("-o /dev/stdout, a file") << QStringList{"--lf", "-o", "/dev/stdout"} << ""
                                            << ""
                                            << "" << true << Lf(Golden()) << QSize();
    QTest::newRow("-o a link to /dev/stdout") << QStringList{"-o", "out.txt"} << ""
                                              << "out.txt" << out << false << Golden() << QSize();
    // Standard error is silenced while encoders run; the picture (over 64 kB,
    // so written while encoding) still goes where the descriptor pointed.
    QTest::newRow("unpack --sheet, a large BMP via a link to /dev/stderr")
        << QStringList{"unpack", "many.txt", "--sheet", "err.bmp"} << ""
        << "err.bmp" << err << false << QByteArray() << QSize(256, 2400);
    QTest::newRow("unpack --sheet, a link to /dev/stderr")
        << QStringList{"unpack", "one.txt", "--sheet", "err.png"} << ""
        << "err.png" << err << false << QByteArray() << QSize(32, 32);
    // TIFF seeks while it writes; a pipe cannot.
    QTest::newRow("unpack --sheet, a TIFF into a pipe") << QStringList{"unpack", "one.txt", "--sheet", "out.tif"} << ""
                                                        << "out.tif" << out << false << QByteArray() << QSize(32, 32);
    // The text is QByteArray(""), empty but not null. With a plain QByteArray() the test would
    // take the row for one that expects a picture.
    QTest::newRow("-o /dev/null") << QStringList{"-o", "/dev/null"} << ""
                                  << ""
                                  << "" << false << QByteArray("") << QSize();
}

void TestVeltrinData::nonRegularTargets()
{
#ifdef _WIN32
    QSKIP("FIFOs, /dev/stdout and symbolic links to descriptors are POSIX (Windows' devices: tst_windowsfiles)");
#else
    QFETCH(QStringList, args);
    QFETCH(QString, fifo);
    QFETCH(QString, link);
    QFETCH(QString, linkTo);
    QFETCH(bool, toFile);
    QFETCH(QByteArray, text);
    QFETCH(QSize, picture);
    // A folder of its own for each row, so that the FIFO or the link can have the same name in
    // several rows and is removed with the folder afterwards.
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath("one.txt"), Golden()));
    // 600 blocks are 1,200 glyphs, at 16 columns 75 rows: the 256 x 2400 picture of the large BMP
    // row. Even at one bit a pixel that is 76,800 bytes.
    QVERIFY(WriteAll(dir.filePath("many.txt"), Golden().repeated(600)));
    int reader = -1;
    if (!fifo.isEmpty()) {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(fifo)).constData(), 0600), 0);
        // A reader that does not block, so that the program's open finds it.
        reader = ::open(QFile::encodeName(dir.filePath(fifo)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    }
    if (!link.isEmpty())
        QVERIFY(QFile::link(linkTo, dir.filePath(link)));
    const bool toError = linkTo == QLatin1String("/dev/stderr");
    const QString stdoutFile = toFile ? dir.filePath("captured") : QString();
    // The FIFO is read after the program has ended, so what is written to it must fit the pipe's
    // buffer, or the program would wait for a reader that is itself waiting. The FIFO rows write
    // one block's text or a small picture, which fit.
    const DataProcess run = DataProcess::Run(args, dir.path(), QByteArray(), stdoutFile);
    QByteArray written = toFile ? ReadAll(stdoutFile) : toError ? run.err : run.out;
    if (reader >= 0) {
        QCOMPARE(run.out, QByteArray());
        char buffer[65536];
        // One read is enough: the writer has finished, so the data is complete in the pipe. A
        // result of 0 or less becomes an empty array, which then fails the comparison below.
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        written = n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    // The stream that is not the target must stay silent. Where the picture goes to standard
    // error, that stream holds the picture, so standard output is the one checked.
    QCOMPARE(toError ? run.out : run.err, QByteArray());
    QCOMPARE(run.status, 0);
    if (text.isNull()) {
        // Data that cannot be decoded gives a null image of size 0 x 0, so this one comparison
        // also covers output that is missing, cut off or mixed with messages.
        QCOMPARE(QImage::fromData(written).size(), picture);
    } else {
        QCOMPARE(written, text);
    }
    // The FIFO and the link are still what they were: nothing was renamed
    // over them.
    if (!fifo.isEmpty()) {
        struct stat st {};
        // lstat looks at the name itself without following a link, so a regular file put in the
        // FIFO's place would be seen.
        QCOMPARE(::lstat(QFile::encodeName(dir.filePath(fifo)).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    if (!link.isEmpty())
        QCOMPARE(QFileInfo(dir.filePath(link)).symLinkTarget(), linkTo);
#endif
}

void TestVeltrinData::pictureLibrariesOpenedOnDemand_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("mapped");  // libraries it must map
    QTest::addColumn<QStringList>("unmapped");  // libraries it must not
    const QImage ink = verdicts::Ink();
    // The names are searched for as parts of the loader's output, so the version after ".so" does
    // not matter. The ".so" itself does: "libwebp.so" is not found in "libwebpdemux.so", which
    // keeps the two libraries apart.
    const QString tiff = QStringLiteral("libtiff.so"), gif = QStringLiteral("libgif.so"),
                  webp = QStringLiteral("libwebp.so"), demux = QStringLiteral("libwebpdemux.so");
    QTest::newRow("png") << "ink.png" << picturebytes::Encode(ink, "png") << QStringList()
                         << QStringList{tiff, gif, webp, demux};
    // libtiff itself links libwebp, for WebP-compressed TIFFs.
    QTest::newRow("tiff") << "ink.tif" << verdicts::InkTiff(8, 1, 1, 1) << QStringList{tiff} << QStringList{gif, demux};
    QTest::newRow("gif") << "ink.gif" << picturebytes::Gif(ink, {qRgb(0, 0, 0), qRgb(255, 255, 255)})
                         << QStringList{gif} << QStringList{tiff, webp, demux};
    QTest::newRow("webp") << "ink.webp" << picturebytes::Encode(ink, "webp") << QStringList{webp}
                          << QStringList{tiff, gif, demux};
    // An animation's first frame is found with libwebpdemux.
    QFile animation(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/first_frame.webp"));
    QVERIFY(animation.open(QIODevice::ReadOnly));
    QTest::newRow("animated webp") << "first_frame.webp" << animation.readAll() << QStringList{webp, demux}
                                   << QStringList{tiff, gif};
}

void TestVeltrinData::pictureLibrariesOpenedOnDemand()
{
    // The dynamic loader names every library it maps (LD_DEBUG=files): a
    // pair of PNGs maps none of libtiff, giflib and libwebp; a TIFF, a GIF
    // or a WebP maps its own library when it is read, and gives the text of
    // its glyph.
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, mapped);
    QFETCH(QStringList, unmapped);
#if !defined(VELTRIN_CODECS_ON_DEMAND) || defined(_WIN32)
    Q_UNUSED(mapped);
    Q_UNUSED(unmapped);
    QSKIP("this build links libtiff, giflib and libwebp");
#else
    QVERIFY2(!bytes.isEmpty(), "the picture could not be made (is qt6-image-formats-plugins installed?)");
    QVERIFY(WriteAll(Path(file), bytes));
    // The glyph is decoded in the test's own process from the same bytes, to give the text
    // expected of the program. The libraries this maps belong to the test and do not appear in the
    // trace of the program.
    const GlyphLoad load = DecodeGlyphData(bytes);
    QVERIFY2(load.ok(), qPrintable(load.reason));
    CImage glyph;
    glyph.Attach(load.glyph);
    // Set in the test's own environment for the program to inherit, and removed right after the
    // run so that later ones are not traced. The loader writes its trace to standard error, which
    // is why this test does not require that stream to be empty.
    qputenv("LD_DEBUG", "files");
    // The picture stands on both sides so that no second format brings in a library of its own.
    const DataProcess traced = DataProcess::Run({file, file}, m_dir.path());
    qunsetenv("LD_DEBUG");
    QCOMPARE(traced.status, 0);
    QCOMPARE(traced.out, BuildCharacterData(glyph, glyph).toLatin1());
    for (const QString& library : mapped)
        QVERIFY2(traced.err.contains(library.toLatin1()), qPrintable(library + QStringLiteral(" is not mapped")));
    for (const QString& library : unmapped)
        QVERIFY2(!traced.err.contains(library.toLatin1()), qPrintable(library + QStringLiteral(" is mapped")));
#endif
}

// The main function without a GUI application: the test needs no display, since QImage works
// without one.
QTEST_GUILESS_MAIN(TestVeltrinData)
#include "tst_veltrindata.moc"
