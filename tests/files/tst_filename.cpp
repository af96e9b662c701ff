// File names that are not UTF-8 keep their bytes from the system to the
// system (decoded, opened, read, written and renamed into place), and names
// echoed in messages show their control characters and undecodable bytes
// escaped.

#include "files/AtomicFileWriter.h"
#include "tests/support/FolderEntries.h"
#include "files/BoundedFileReader.h"
#include "files/FileName.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the file by its bytes with POSIX calls only.
bool Create(const QByteArray& path, const QByteArray& content, mode_t mode = 0644)
{
    // O_CREAT passes the mode through the umask, so the file may get fewer bits than asked for.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    // A short write counts as failure. The descriptor is closed on the next line before this
    // result is looked at, so a failed write does not leak it.
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && ok;
}

// A file that cannot be opened gives "(missing)" rather than an empty array, so a comparison tells
// a lost file from an empty one.
QByteArray ContentOf(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return QByteArray("(missing)");
    QByteArray data;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

// Callback for the nftw walk in cleanupTestCase. The walk goes depth first, so a folder is already
// empty when remove() reaches it, and it does not follow links. A non-zero return ends the walk at
// the first entry that cannot be removed.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

QString Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

}  // namespace

// QtTest runs initTestCase first and cleanupTestCase last; the tests between them share m_folder.
// Those that compare a folder's whole listing make a subfolder of their own, so files of other
// tests cannot upset the count.
class TestFileName : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = QFile::encodeName(m_dir.path());  // the temporary folder's own name is ASCII
    }

    // The mapping the rows pin down: valid UTF-8 decodes as usual, and a byte that is not part of
    // it becomes the lone low surrogate 0xDC00 plus the byte. qtReaches is false in just the rows
    // whose names hold such units.
    void decodesLosslessly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("qtReaches");
        QTest::newRow("ascii") << QByteArray("plain.png") << QStringLiteral("plain.png") << true;
        // C3 A9 is a valid pair: (0x03 << 6) | 0x29 = 0xE9.
        QTest::newRow("utf-8 e acute") << QByteArray("caf\xc3\xa9.png")
                                       << Units({u'c', u'a', u'f', 0xE9, u'.', u'p', u'n', u'g'}) << true;
        // E9 would open a three-byte sequence, but the full stop after it is no continuation byte,
        // so it stands alone: 0xDC00 + 0xE9 = 0xDCE9.
        QTest::newRow("latin-1 e acute") << QByteArray("caf\xe9.png")
                                         << Units({u'c', u'a', u'f', 0xDCE9, u'.', u'p', u'n', u'g'}) << false;
        QTest::newRow("two bytes ff fe") << QByteArray("bad\xff\xfe.txt")
                                         << Units({u'b', u'a', u'd', 0xDCFF, 0xDCFE, u'.', u't', u'x', u't'}) << false;
        QTest::newRow("lone continuation") << QByteArray("\x80") << Units({0xDC80}) << false;
        // Decoded loosely, C0 AF would give 0x2F, a slash, and the name would gain a path
        // separator. The overlong form is invalid, so both bytes are kept as bytes.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << Units({0xDCC0, 0xDCAF}) << false;
        // A surrogate's own UTF-8 form is not valid UTF-8: its bytes stay bytes.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9") << Units({0xDCED, 0xDCB3, 0xDCA9}) << false;
        // E2 announces three bytes and only two are there. Each byte gets its own unit, not one
        // unit for the whole broken sequence.
        QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << Units({u'a', 0xDCE2, 0xDC82}) << false;
        // These bytes are U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits give
        // 0xD83D and lower ten 0xDE00: a true pair, not escaped bytes.
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << Units({0xD83D, 0xDE00}) << true;
        // F4 90 80 80 would come to 0x110000, one past the last code point, so all four bytes are
        // kept singly.
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})
                                       << false;
        // Control characters are valid UTF-8 and pass through decoding unchanged; escaping them is
        // left to Shown.
        QTest::newRow("control characters") << QByteArray("a\nb\x1b[2J") << QStringLiteral("a\nb\x1b[2J") << true;
    }
    void decodesLosslessly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, qtReaches);
        QCOMPARE(FileName::FromNative(bytes), name);
        QCOMPARE(FileName::ToNative(name), bytes);
        QCOMPARE(FileName::QtReaches(name), qtReaches);
    }

    void argumentsKeepTheirBytes()
    {
        // Unlike the argv of main, this array has no closing null pointer, so the count has to
        // bound the reading. The program name is kept as the first argument.
        const char* argv[] = {"prog", "caf\xe9.png", "-o", "out\xfe.txt"};
        const QStringList args = FileName::Arguments(4, argv);
        QCOMPARE(args.size(), 4);
        QCOMPARE(FileName::ToNative(args[1]), QByteArray("caf\xe9.png"));
        QCOMPARE(args[2], QStringLiteral("-o"));
        QCOMPARE(FileName::ToNative(args[3]), QByteArray("out\xfe.txt"));
    }

    void shownEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("/tmp/a b.png") << QStringLiteral("/tmp/a b.png");
        // Backslashes are not doubled, so shown text is meant for reading and cannot be turned
        // back into a name with certainty.
        QTest::newRow("backslash kept") << QStringLiteral("C:\\work\\a.png") << QStringLiteral("C:\\work\\a.png");
        QTest::newRow("letters kept") << Units({u'c', u'a', u'f', 0xE9, 0x4E2D})
                                      << Units({u'c', u'a', u'f', 0xE9, 0x4E2D});
        QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
        QTest::newRow("tab and return") << QStringLiteral("a\tb\rc") << QStringLiteral("a\\tb\\rc");
        // Only the ESC character is replaced; the "[31m" after it stays as ordinary text.
        QTest::newRow("escape sequence") << QStringLiteral("x\x1b[31mred") << QStringLiteral("x\\x1b[31mred");
        QTest::newRow("nul and bell") << Units({u'a', 0x00, 0x07}) << QStringLiteral("a\\x00\\x07");
        QTest::newRow("delete") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7f");
        QTest::newRow("c1 csi") << Units({u'a', 0x9B, u'2', u'J'}) << QStringLiteral("a\\u009b2J");
        QTest::newRow("c1 next line") << Units({0x85}) << QStringLiteral("\\u0085");
        QTest::newRow("line separator") << Units({u'a', 0x2028, u'b'}) << QStringLiteral("a\\u2028b");
        // Left as it is, U+202E would make a terminal or label that honours it draw "gnp" as
        // "png".
        QTest::newRow("right-to-left override") << Units({0x202E, u'g', u'n', u'p'}) << QStringLiteral("\\u202egnp");
        // The name holds 0xDCE9; taking 0xDC00 off gives back the byte shown, e9.
        QTest::newRow("undecodable byte") << FileName::FromNative("caf\xe9.png") << QStringLiteral("caf\\xe9.png");
        QTest::newRow("undecodable bytes ff fe")
            << FileName::FromNative("bad\xff\xfe.txt") << QStringLiteral("bad\\xff\\xfe.txt");
        QTest::newRow("emoji kept") << Units({0xD83D, 0xDE00}) << Units({0xD83D, 0xDE00});
        // Without a low surrogate after it the unit is no character and is escaped. The final "a"
        // is the next letter of the name, not a fifth hex digit.
        QTest::newRow("lone high surrogate") << Units({0xD83D, u'a'}) << QStringLiteral("\\ud83da");
    }
    void shownEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(FileName::Shown(name), shown);
    }

    void readsAFileNamedByBytes()
    {
        const QByteArray path = m_folder + "/read\xe9\xff.txt";
        QVERIFY(Create(path, "content"));
        const QString name = FileName::FromNative(path);
        QVERIFY(FileName::Exists(name));
        QVERIFY(FileName::IsFile(name));
        QVERIFY(!FileName::IsDir(name));
        BoundedFileReader reader(1024);
        QByteArray data;
        QVERIFY2(reader.Read(name, data), qPrintable(reader.Reason()));
        QCOMPARE(data, QByteArray("content"));
        // Qt's own decoding would have named another, missing file.
        QVERIFY(!reader.Read(QFile::decodeName(path), data));
        // Refusal reports on the latest Read, here the failed one: the decoded name holds U+FFFD,
        // which encodes as EF BF BD, and no such file was created.
        QCOMPARE(reader.Refused(), BoundedFileReader::Refusal::Missing);
    }

    void writesANewFileByItsBytes()
    {
        const QByteArray folder = m_folder + "/new";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QString name = FileName::FromNative(folder + "/out\xfe.txt");
        AtomicFileWriter writer(name);
        QVERIFY2(writer.Open(), qPrintable(writer.errorString()));
        QVERIFY(!writer.WritesDirectly());
        writer.write("written");
        QVERIFY2(writer.Commit(), qPrintable(writer.errorString()));
        // The exact listing also shows that Commit leaves no temporary file behind.
        QCOMPARE(FolderEntries(folder), QList<QByteArray>{QByteArray("out\xfe.txt")});
        QCOMPARE(ContentOf(folder + "/out\xfe.txt"), QByteArray("written"));
        // A new file takes the mode open(2) gives through the umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        QVERIFY(::stat((folder + "/out\xfe.txt").constData(), &st) == 0);
        // With a umask of 022 this is 0666 & ~022 = 0644. A file still carrying the 0600 that
        // mkstemp gives would fail here.
        QCOMPARE(int(st.st_mode & 0777), int(0666 & ~mask));
    }

    void replacesAFileByItsBytes()
    {
        const QByteArray folder = m_folder + "/replace";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QByteArray path = folder + "/caf\xe9.txt";
        QVERIFY(Create(path, "old", 0640));
        // Sets the mode again without the umask: under 077 the file would have been created as
        // 0600.
        QVERIFY(::chmod(path.constData(), 0640) == 0);
        // A file of the name Qt would make of it stays untouched.
        QVERIFY(Create(folder + "/caf\xef\xbf\xbd.txt", "other"));
        AtomicFileWriter writer(FileName::FromNative(path));
        QVERIFY2(writer.Open(), qPrintable(writer.errorString()));
        writer.write("new");
        // While it is written the old file is whole; the new bytes are in a
        // temporary file beside it.
        QCOMPARE(ContentOf(path), QByteArray("old"));
        // Moves buffered bytes out to the temporary file, so the count below sees it: the old
        // file, the other one and the temporary one make three.
        QVERIFY(writer.Flush());
        QCOMPARE(FolderEntries(folder).size(), 3);
        QVERIFY2(writer.Commit(), qPrintable(writer.errorString()));
        QCOMPARE(ContentOf(path), QByteArray("new"));
        QCOMPARE(ContentOf(folder + "/caf\xef\xbf\xbd.txt"), QByteArray("other"));
        // The lists are compared in order, with byte E9 before EF.
        QCOMPARE(FolderEntries(folder),
                 (QList<QByteArray>{QByteArray("caf\xe9.txt"), QByteArray("caf\xef\xbf\xbd.txt")}));
        struct stat st {};
        QVERIFY(::stat(path.constData(), &st) == 0);
        // 0640 differs from the 0644 a new file gets under the usual umask of 022, so the mode
        // must have come from the replaced file.
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }

    void cancelledWritingKeepsTheOldFile()
    {
        const QByteArray folder = m_folder + "/cancel";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QByteArray path = folder + "/keep\xe9.txt";
        QVERIFY(Create(path, "old"));
        {
            AtomicFileWriter writer(FileName::FromNative(path));
            QVERIFY(writer.Open());
            writer.write("half");
            // Flushing first means there is written data to throw away, so the listing at the end
            // tests that the temporary file is really removed.
            QVERIFY(writer.Flush());
            writer.Cancel();
        }
        {
            // Abandoned by its destructor.
            AtomicFileWriter writer(FileName::FromNative(path));
            QVERIFY(writer.Open());
            writer.write("half");
            QVERIFY(writer.Flush());
        }
        QCOMPARE(ContentOf(path), QByteArray("old"));
        QCOMPARE(FolderEntries(folder), QList<QByteArray>{QByteArray("keep\xe9.txt")});
    }

    void writesThroughASymbolicLinkByItsBytes()
    {
        const QByteArray folder = m_folder + "/link";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        QVERIFY(Create(folder + "/target\xe9.txt", "old"));
        // The link's target is relative, so it counts from the link's own folder and not from the
        // working directory.
        QVERIFY(::symlink("target\xe9.txt", (folder + "/link\xe9.txt").constData()) == 0);
        AtomicFileWriter writer(FileName::FromNative(folder + "/link\xe9.txt"));
        QVERIFY(writer.Open());
        writer.write("new");
        QVERIFY(writer.Commit());
        struct stat st {};
        // lstat looks at the link itself; stat would follow it and S_ISLNK could not hold.
        // Renaming the new file over the link would turn it into a regular file and fail the check
        // below.
        QVERIFY(::lstat((folder + "/link\xe9.txt").constData(), &st) == 0);
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(ContentOf(folder + "/target\xe9.txt"), QByteArray("new"));
    }

    void openFailureSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << QByteArray("dir\xe9") << QStringLiteral("is a folder");
        QTest::newRow("no such folder") << QByteArray("missing\xe9/out.txt") << QStringLiteral("no such folder");
    }
    void openFailureSaysWhy()
    {
        QFETCH(QByteArray, relative);
        QFETCH(QString, reason);
        // This runs once for each row in the same folder, so on the second row the mkdir calls
        // find the folders already there; their results are left unchecked for that reason.
        const QByteArray folder = m_folder + "/fail";
        ::mkdir(folder.constData(), 0755);
        ::mkdir((folder + "/dir\xe9").constData(), 0755);
        AtomicFileWriter writer(FileName::FromNative(folder + '/' + relative));
        QVERIFY(!writer.Open());
        QCOMPARE(writer.OpenFailureReason(), reason);
    }

    void absoluteKeepsTheBytes()
    {
        // This test creates no folder "sub": the "sub/.." part is expected to cancel out in the
        // text alone.
        const QString name = FileName::FromNative("sub/../caf\xe9.png");
        const QString absolute = FileName::Absolute(name);
        QCOMPARE(FileName::ToNative(absolute), QFile::encodeName(QDir::currentPath()) + "/caf\xe9.png");
        QCOMPARE(FileName::Absolute(QStringLiteral("/a/./b")), QStringLiteral("/a/b"));
    }

    void urlGivesTheBytes()
    {
        // %E9 is a raw byte that is not valid UTF-8, so it has to reach the name as that byte and
        // not as U+FFFD.
        QCOMPARE(FileName::ToNative(FileName::FromUrl(QUrl::fromEncoded("file:///tmp/caf%E9.png"))),
                 QByteArray("/tmp/caf\xe9.png"));
        QCOMPARE(FileName::FromUrl(QUrl::fromEncoded("file:///tmp/caf%C3%A9%20x.png")),
                 Units({u'/', u't', u'm', u'p', u'/', u'c', u'a', u'f', 0xE9, u' ', u'x', u'.', u'p', u'n', u'g'}));
        // An address that is not a local file gives an empty name.
        QCOMPARE(FileName::FromUrl(QUrl::fromEncoded("https://example.org/a.png")), QString());
    }

    void resolvesWhatQtsDialogShows()
    {
        const QByteArray folder = m_folder + "/dialog";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        QVERIFY(Create(folder + "/one\xe9.png", "1"));
        QVERIFY(Create(folder + "/two\xe9.png", "2"));
        // Both E8 and E9 decode to U+FFFD, so this file and the one before it look the same to Qt.
        QVERIFY(Create(folder + "/two\xe8.png", "3"));
        // Qt's dialog shows (and hands back) U+FFFD for the byte.
        const QString shownOne = QFile::decodeName(folder + "/one\xe9.png");
        QCOMPARE(FileName::ToNative(FileName::Resolved(shownOne)), folder + "/one\xe9.png");
        // Two entries that Qt shows alike: neither is taken.
        const QString shownTwo = QFile::decodeName(folder + "/two\xe9.png");
        // An ambiguous name comes back unchanged; picking either entry could open the wrong file.
        QCOMPARE(FileName::Resolved(shownTwo), shownTwo);
        // A name that exists as it is, or holds no U+FFFD, is kept.
        QVERIFY(Create(folder + "/three\xef\xbf\xbd.png", "4"));
        const QString real = QFile::decodeName(folder + "/three\xef\xbf\xbd.png");
        QCOMPARE(FileName::Resolved(real), real);
        QCOMPARE(FileName::Resolved(QStringLiteral("/no/such/file.png")), QStringLiteral("/no/such/file.png"));
        // A folder of such a name on the way.
        QVERIFY(::mkdir((folder + "/sub\xe9").constData(), 0755) == 0);
        QVERIFY(Create(folder + "/sub\xe9/in\xff.png", "5"));
        // Folder and file name both hold a replaced byte, so the folder has to be matched on disk
        // before the file inside it can be.
        QCOMPARE(FileName::ToNative(FileName::Resolved(QFile::decodeName(folder + "/sub\xe9/in\xff.png"))),
                 folder + "/sub\xe9/in\xff.png");
    }

    // QTemporaryDir removes through Qt's own names, which miss these.
    void cleanupTestCase() { ::nftw(m_folder.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

private:
    QTemporaryDir m_dir;
    // The path of m_dir as bytes, to which tests append raw names for the POSIX calls. It is set
    // in initTestCase and still needed in cleanupTestCase.
    QByteArray m_folder;
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
