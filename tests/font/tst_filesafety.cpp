// What keeps a font window's work from being lost, without widgets: the
// stamp that tells a file changed by someone else from one only touched,
// the watch that reports each change once, the marks an import left that
// go with a change by hand, and the recovery copies (written whole, read
// back, found after their process is gone, left alone while it runs).
#include "files/FileName.h"
#include "font/FileChangeWatch.h"
#include "font/FileStamp.h"
#include "font/FontDocument.h"
#include "font/RecoveryCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void SetTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

GlyphRows Row(int y)
{
    GlyphRows rows{};
    rows[std::size_t(y)] = 0x00FF;
    return rows;
}

}  // namespace

class TestFileSafety : public QObject {
    Q_OBJECT
private slots:
    void stampTellsChangedFromTouched_data();
    void stampTellsChangedFromTouched();
    void stampOfKnownBytes();
    void watchReportsEachChangeOnce();
    void handChangesTakeTheImportsMarks();
    void recoveryCopyReadsBackWhatWasWritten();
    void recoveryOrphansAreOnlyThoseOfEndedProcesses();
    void recoveryCopyRefusesWhatIsNoCopy();
    void recoveryFolderIsInTheUsersDataFolder();
};

void TestFileSafety::stampTellsChangedFromTouched_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("newTime");
    QTest::addColumn<bool>("changed");
    QTest::newRow("untouched") << QByteArray("one two") << false << false;
    // Same bytes written again (or copied back): not a change.
    QTest::newRow("rewritten, same bytes") << QByteArray("one two") << true << false;
    QTest::newRow("same size, other bytes, same time") << QByteArray("one TWO") << false << true;
    QTest::newRow("same size, other bytes") << QByteArray("one TWO") << true << true;
    QTest::newRow("longer") << QByteArray("one two three") << true << true;
    QTest::newRow("emptied") << QByteArray() << true << true;
}

void TestFileSafety::stampTellsChangedFromTouched()
{
    QFETCH(QByteArray, after);
    QFETCH(bool, newTime);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QString path = dir.filePath("font.txt");
    WriteFile(path, "one two");
    const QDateTime then = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    SetTime(path, then);
    const FileStamp stamp = FileStamp::Of(path);
    QVERIFY(stamp.IsValid());
    QCOMPARE(stamp.Size(), 7);
    WriteFile(path, after);
    // A change within the same second keeps the time on some file systems:
    // the size, and where that is the same the bytes, still tell.
    SetTime(path, newTime ? then.addSecs(5) : then);
    QCOMPARE(stamp.ChangedOnDisk(path), changed);
}

void TestFileSafety::stampOfKnownBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("abc.txt");
    WriteFile(path, "abc");
    // SHA-256 of "abc" (FIPS 180-2, appendix B.1).
    QCOMPARE(FileStamp::Of(path).Hash(),
             QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // A missing file has no stamp; its stamp is changed by a file appearing.
    const QString missing = dir.filePath("missing.txt");
    QVERIFY(!FileStamp::Of(missing).IsValid());
    QVERIFY(!FileStamp().ChangedOnDisk(missing));
    // A stamped file removed is a change.
    const FileStamp stamp = FileStamp::Of(path);
    QVERIFY(QFile::remove(path));
    QVERIFY(stamp.ChangedOnDisk(path));
    WriteFile(missing, "x");
    QVERIFY(FileStamp().ChangedOnDisk(missing));
}

void TestFileSafety::watchReportsEachChangeOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("font.txt");
    WriteFile(path, "first");
    FileChangeWatch watch;
    QSignalSpy pokes(&watch, &FileChangeWatch::Poke);
    watch.Track(path);
    QVERIFY(!watch.ChangedOnDisk());
    QVERIFY(!watch.HasUntoldChange());
    // Another writer renames a new file into place (as atomic saves do).
    const QString other = dir.filePath("other.tmp");
    WriteFile(other, "second, longer");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    QTRY_VERIFY(pokes.count() > 0);
    QVERIFY(watch.ChangedOnDisk());
    QVERIFY(watch.HasUntoldChange());
    watch.MarkTold();
    QVERIFY(watch.ChangedOnDisk());  // still not what the window holds
    QVERIFY(!watch.HasUntoldChange());  // but told already
    // A later change is told again, and the watch still sees the file that
    // replaced the one it watched first.
    pokes.clear();
    WriteFile(path, "third, longer still");
    QTRY_VERIFY(pokes.count() > 0);
    QVERIFY(watch.HasUntoldChange());
    // Tracking again (the window saved or reloaded) makes the present file
    // the one held.
    watch.Track(path);
    QVERIFY(!watch.ChangedOnDisk());
    watch.Track(QString());
    QVERIFY(!watch.ChangedOnDisk());
}

void TestFileSafety::handChangesTakeTheImportsMarks()
{
    FontDocument doc;
    std::vector<std::uint8_t> marks(std::size_t(doc.CharacterCount()), FontDocument::Unmarked);
    marks[4] = FontDocument::LeftBlank;
    marks[5] = FontDocument::Clipped;
    marks[6] = FontDocument::LeftBlank;
    QVERIFY(doc.SetGlyphs("Import Font", {{5, Row(3)}}, marks));
    QCOMPARE(doc.MarkOf(4), FontDocument::LeftBlank);
    QCOMPARE(doc.MarkOf(5), FontDocument::Clipped);
    // A tool that changes character 5 and leaves 4 as it was.
    QVERIFY(doc.SetGlyphs("Invert", {{4, GlyphRows{}}, {5, Row(7)}}));
    QCOMPARE(doc.MarkOf(4), FontDocument::LeftBlank);
    QCOMPARE(doc.MarkOf(5), FontDocument::Unmarked);
    // A stroke takes the mark at its end.
    doc.BeginStroke(4, QPoint(1, 1), true);
    doc.ContinueStroke(QPoint(3, 1));
    doc.EndStroke();
    QCOMPARE(doc.MarkOf(4), FontDocument::Unmarked);
    QCOMPARE(doc.MarkOf(6), FontDocument::LeftBlank);
    // Undo brings each mark back with its glyph.
    doc.UndoStack().undo();
    QCOMPARE(doc.MarkOf(4), FontDocument::LeftBlank);
    doc.UndoStack().undo();
    QCOMPARE(doc.MarkOf(5), FontDocument::Clipped);
    doc.UndoStack().redo();
    QCOMPARE(doc.MarkOf(5), FontDocument::Unmarked);
    // A recovered font counts as unsaved from the start.
    doc.Reset(Font(2), QStringLiteral("/nowhere/font.txt"), true);
    QVERIFY(doc.IsModified());
    QCOMPARE(doc.UndoStack().count(), 0);
}

void TestFileSafety::recoveryCopyReadsBackWhatWasWritten()
{
    QTemporaryDir dir;
    const QString stamped = dir.filePath("font.txt");
    WriteFile(stamped, "abc");
    // Any path comes back as it was, a line break in it too (a name no
    // file system need take).
    const QString held = dir.filePath("font with spaces\nand a line.txt");
    Font font(3);
    font.SetGlyph(5, Row(31));
    RecoveryCopy::Contents written{font, held, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 125), Qt::UTC),
                                   FileStamp::Of(stamped)};
    const QString folder = dir.filePath("recovery");
    RecoveryCopy copy(folder);
    QVERIFY(!copy.Exists());
    QString reason;
    QVERIFY2(copy.Write(written, reason), qPrintable(reason));
    QVERIFY(copy.Exists());
    QVERIFY(copy.FilePath().startsWith(folder + "/"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList({"*.recovery"}, QDir::Files).size(), 1);
    RecoveryCopy::Contents read;
    QVERIFY2(copy.Read(read, reason), qPrintable(reason));
    QCOMPARE(read.font, font);
    QCOMPARE(read.path, held);
    QCOMPARE(read.written, written.written);
    QCOMPARE(read.stamp, written.stamp);
    // The copy's text after its header is the font's data text, as a save
    // writes it.
    {
        QFile file(copy.FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith(font.Text().toLatin1()));
    }
#ifdef Q_OS_UNIX
    // A name that is not UTF-8 keeps its bytes.
    const QString latin1 = FileName::FromNative(QFile::encodeName(dir.path()) + "/caf\xe9.txt");
    QVERIFY(copy.Write({font, latin1, written.written, FileStamp()}, reason));
    QVERIFY2(copy.Read(read, reason), qPrintable(reason));
    QCOMPARE(FileName::ToNative(read.path), QFile::encodeName(dir.path()) + "/caf\xe9.txt");
#endif
    // An untitled font of no blocks.
    QVERIFY(copy.Write({Font(), QString(), QDateTime::currentDateTimeUtc(), FileStamp()}, reason));
    QVERIFY(copy.Read(read, reason));
    QCOMPARE(read.font.BlockCount(), 0);
    QVERIFY(read.path.isEmpty());
    QVERIFY(!read.stamp.IsValid());
    copy.Remove();
    QVERIFY(!copy.Exists());
}

void TestFileSafety::recoveryOrphansAreOnlyThoseOfEndedProcesses()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("recovery");
    QString reason;
    auto live = std::make_unique<RecoveryCopy>(folder);
    QVERIFY(
        live->Write({Font(1), QStringLiteral("/a/live.txt"), QDateTime::currentDateTimeUtc(), FileStamp()}, reason));
    // The copy of a running process (this one) is not an orphan.
    QVERIFY(RecoveryCopy::TakeOrphans(folder).empty());
    // A copy whose process was killed: its lock names a process that is
    // gone (a process id past the system's largest). QLockFile tells that
    // by the process id on this machine; where the test runs under Wine
    // the Windows build's lock takes another form, so the case is made on
    // the systems whose lock files it writes by hand.
    QStringList expected;
#ifndef _WIN32
    const QString killed = QDir(folder).filePath("killed.recovery");
    QVERIFY(QFile::copy(live->FilePath(), killed));
    WriteFile(killed + ".lock", "2147483646\nVeltrin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    expected << QFileInfo(killed).absoluteFilePath();
#endif
    // One let go by its window (Later, or the window gone without closing).
    const QString released = live->FilePath();
    live.reset();
    expected << QFileInfo(released).absoluteFilePath();
    expected.sort();
    std::vector<std::unique_ptr<RecoveryCopy>> orphans = RecoveryCopy::TakeOrphans(folder);
    QStringList found;
    for (const auto& orphan : orphans)
        found << orphan->FilePath();
    found.sort();
    QCOMPARE(found, expected);
    // Taken, they are this process's: not offered a second time meanwhile.
    QVERIFY(RecoveryCopy::TakeOrphans(folder).empty());
    RecoveryCopy::Contents read;
    QVERIFY(orphans[0]->Read(read, reason));
    QCOMPARE(read.font, Font(1));
    orphans[0]->Remove();
    orphans.clear();
    // Let go again (Later): offered at the next start; removed: never.
    QCOMPARE(RecoveryCopy::TakeOrphans(folder).size(), std::size_t(expected.size() - 1));
}

void TestFileSafety::recoveryCopyRefusesWhatIsNoCopy()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("recovery");
    QDir().mkpath(folder);
    WriteFile(QDir(folder).filePath("bad.recovery"), "        LONG %1\r\n");
    WriteFile(QDir(folder).filePath("cut.recovery"),
              "Veltrin recovery copy 1\npath \nwritten 2027-01-01T00:00:00Z\nblocks 2\n\n" + Font(1).Text().toLatin1());
    std::vector<std::unique_ptr<RecoveryCopy>> orphans = RecoveryCopy::TakeOrphans(folder);
    QCOMPARE(orphans.size(), std::size_t(2));
    QStringList reasons;
    for (const auto& orphan : orphans) {
        RecoveryCopy::Contents read;
        QString reason;
        QVERIFY(!orphan->Read(read, reason));
        reasons << reason;
    }
    reasons.sort();
    QCOMPARE(reasons, (QStringList{"1 of 2 blocks", "not a recovery copy"}));
}

void TestFileSafety::recoveryFolderIsInTheUsersDataFolder()
{
    QVERIFY(RecoveryCopy::DefaultFolder().endsWith("/recovery"));
#ifdef _WIN32
    QSKIP("the user's data folder is %APPDATA% on Windows");
#endif
    // The tests run with a data folder of their own (XDG_DATA_HOME), never
    // the user's.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!data.isEmpty());
    QVERIFY(RecoveryCopy::DefaultFolder().startsWith(data + "/"));
    QVERIFY(RecoveryCopy::DefaultFolder().endsWith("/recovery"));
}

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
