// Saves that fail never damage what is already on disk: a target that is a
// folder, a target under a file, a full disk, a read-only file system, a
// folder without write permission, and a write cut off by the file-size
// limit. Each leaves the existing file byte for byte as it was and no
// stray temporary file beside it. The same holds for every file
// veltrin-data writes (-o, unpack --left/--right and --sheet), and both
// programs survive the file-size limit whatever the SIGXFSZ disposition
// they inherit.

#include "glyph/CImage.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using picturebytes::ReadAll;
using picturebytes::WriteFile;

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the old file holds: recognisable bytes that no glyph save writes.
const QByteArray kOld = QByteArray("old file, keep me\n").repeated(40);

// How a veltrin-data run's writes are made to fail.
enum Fault { FullDisk, SizeLimitSignalDefault, SizeLimitSignalIgnored };

struct Run {
    bool normalExit = false;
    int status = -1;
    QByteArray out, err;
};

// Runs program in dir. With a file-size limit (bytes, > 0) the child gets
// it, and SIGXFSZ at its default action or ignored, before it starts.
[[maybe_unused]] Run RunProgram(const QString& program, const QStringList& args, const QString& dir,
                                qint64 sizeLimit = 0, bool ignoreSignal = false)
{
    QProcess process;
    process.setWorkingDirectory(dir);
#ifdef _WIN32
    Q_UNUSED(sizeLimit);
    Q_UNUSED(ignoreSignal);
#else
    if (sizeLimit > 0) {
        process.setChildProcessModifier([sizeLimit, ignoreSignal] {
            // Between fork and exec: only async-signal-safe calls.
            ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(sizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
#endif
    process.start(program, args);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.normalExit = process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;  // a small tmpfs of our own, when one can be mounted
    QString m_mountSkip;

    static void FillGlyph(CImage& image) { image.Attach(fixtures::ImageFromRows(fixtures::kFramedR)); }

    // Saves a glyph to path and checks the failure: E_FAIL, the old file
    // (when there is one) unchanged, nothing new in its folder.
    static void CheckFailedSave(const QString& path, const QString& oldFile)
    {
        const QString folder = QFileInfo(oldFile.isEmpty() ? path : oldFile).absolutePath();
        const QStringList before = Entries(folder);
        CImage image;
        FillGlyph(image);
        QCOMPARE(image.Save(path), E_FAIL);
        if (!oldFile.isEmpty())
            QCOMPARE(ReadAll(oldFile), kOld);
        QCOMPARE(Entries(folder), before);
    }

    // Mounts a 64 kB tmpfs in a mount namespace of this process's own, so
    // that nothing outside the test sees it.
    bool MountSmallDisk()
    {
        if (!m_mount.isEmpty())
            return true;
        if (!m_mountSkip.isEmpty())
            return false;
#ifdef _WIN32
        m_mountSkip = QStringLiteral("no small file system of our own can be mounted on Windows");
        return false;
#else
        const QString at = m_dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(at);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("veltrin-test", QFile::encodeName(at).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=64k,mode=0777")
                   != 0) {
            m_mountSkip = QStringLiteral("no small file system can be mounted here (needs root or CAP_SYS_ADMIN): %1")
                              .arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        m_mount = at;
        return true;
#endif
    }

    // Fills the small disk to its last byte.
    void FillSmallDisk()
    {
        QFile filler(m_mount + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray chunk(512, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        QByteArray byte(1, 'f');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void cleanupTestCase()
    {
#ifndef _WIN32
        if (!m_mount.isEmpty())
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
#endif
    }

    void targetIsAFolder()
    {
        const QString path = m_dir.filePath(QStringLiteral("folder.bmp"));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        CheckFailedSave(path, QString());
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    }

    void parentIsAFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("plain-file"));
        QVERIFY(WriteFile(file, kOld));
        CheckFailedSave(file + QStringLiteral("/glyph.bmp"), file);
    }

    void missingFolder()
    {
        CheckFailedSave(m_dir.filePath(QStringLiteral("no/such/folder/glyph.bmp")), QString());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no"))));
    }

    void folderWithoutWritePermission()
    {
#ifdef _WIN32
        QSKIP("a folder's permissions do not keep files from being written on Windows");
#else
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + QStringLiteral("/glyph.bmp");
        QVERIFY(WriteFile(old, kOld));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool stillWritable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
        if (stillWritable) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("the folder is still writable with mode 500: the tests run as root (or with CAP_DAC_OVERRIDE); "
                  "the read-only file system below covers an unwritable folder");
        }
        CheckFailedSave(old, old);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    }

    // The file-size limit cuts the write off part way, as a full disk does.
    void writeCutOffPartWay()
    {
#ifdef _WIN32
        QSKIP("the file-size limit (RLIMIT_FSIZE) is POSIX");
#else
        const QString old = m_dir.filePath(QStringLiteral("cut-off.bmp"));
        QVERIFY(WriteFile(old, kOld));
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 200;  // a 16 x 32 bitmap takes more than 1,500 bytes
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        CImage image;
        FillGlyph(image);
        const QStringList before = Entries(m_dir.path());
        const HRESULT result = image.Save(old);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(result, E_FAIL);
        QCOMPARE(ReadAll(old), kOld);
        QCOMPARE(Entries(m_dir.path()), before);
#endif
    }

    void fullDisk()
    {
        if (!MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        const QString old = m_mount + QStringLiteral("/glyph.bmp");
        QVERIFY(WriteFile(old, kOld));
        FillSmallDisk();
        CheckFailedSave(old, old);
        QFile::remove(m_mount + QStringLiteral("/filler"));

        // With room again the same save replaces the file.
        CImage image;
        FillGlyph(image);
        QCOMPARE(image.Save(old), S_OK);
        QVERIFY(ReadAll(old).startsWith("BM"));
        QVERIFY(WriteFile(old, kOld));
    }

    void readOnlyFileSystem()
    {
#ifdef _WIN32
        QSKIP("remounting a file system read-only is POSIX (and needs root)");
#else
        if (!MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        const QString old = m_mount + QStringLiteral("/read-only.bmp");
        QVERIFY(WriteFile(old, kOld));
        const QByteArray at = QFile::encodeName(m_mount);
        QCOMPARE(::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        CheckFailedSave(old, old);
        QCOMPARE(::mount(nullptr, at.constData(), nullptr, MS_REMOUNT, nullptr), 0);
#endif
    }

    // A FIFO is written directly, never replaced by a regular file; with
    // nothing reading from it the save fails at once instead of hanging.
    void saveIntoFifo()
    {
#ifdef _WIN32
        QSKIP("FIFOs are POSIX (Windows' devices: tst_windowsfiles)");
#else
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.bmp"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const auto remove = qScopeGuard([&] { QFile::remove(fifo); });
        CheckFailedSave(fifo, QString());
        QVERIFY(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));

        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        CImage image;
        FillGlyph(image);
        QCOMPARE(image.Save(fifo), S_OK);
        char buffer[65536];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        QVERIFY(n > 0);
        const QImage written = QImage::fromData(QByteArray(buffer, int(n)), "BMP");
        QCOMPARE(written.size(), QSize(16, 32));
        QCOMPARE(fixtures::RowsOf(written), fixtures::kFramedR);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
#endif
    }

    // Every file veltrin-data writes: a failed write exits 1 with one line
    // naming the file and the system's reason, and leaves every old target
    // byte for byte and nothing new beside it. For unpack's pair the left
    // picture fits under the size limit and the right one does not: the
    // left one is not written either.
    void commandLineWriteFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("targets");  // each holds the old file before the run
        QTest::addColumn<QString>("failing");  // the file the message names
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");

        const QString text = m_dir.filePath(QStringLiteral("pair.txt"));
        const QString font = m_dir.filePath(QStringLiteral("font.txt"));  // 20 blocks: a 256 x 96 sheet, 3 kB as BMP
        const QString sheet = m_dir.filePath(QStringLiteral("sheet.png"));
        const QString full = QStringLiteral("No space left on device");
        const QString tooLarge = QStringLiteral("File too large");
        const QStringList pair{QStringLiteral("l.png"), QStringLiteral("r.bmp")};
        QTest::newRow("-o, full disk") << QStringList{"-o", "out.txt"} << QStringList{"out.txt"} << "out.txt"
                                       << int(FullDisk) << full;
        QTest::newRow("sheet -o, full disk") << QStringList{"sheet", sheet, "-o", "font.txt"} << QStringList{"font.txt"}
                                             << "font.txt" << int(FullDisk) << full;
        QTest::newRow("unpack pair, full disk") << QStringList{"unpack", text, "--left", "l.png", "--right", "r.bmp"}
                                                << pair << "l.png" << int(FullDisk) << full;
        QTest::newRow("unpack sheet, full disk") << QStringList{"unpack", font, "--sheet", "s.png"}
                                                 << QStringList{"s.png"} << "s.png" << int(FullDisk) << full;
        for (const int fault : {int(SizeLimitSignalDefault), int(SizeLimitSignalIgnored)}) {
            const char* signal = fault == SizeLimitSignalDefault ? "SIGXFSZ default" : "SIGXFSZ ignored";
            QTest::addRow("-o, size limit, %s", signal)
                << QStringList{"-o", "out.txt"} << QStringList{"out.txt"} << "out.txt" << fault << tooLarge;
            QTest::addRow("unpack pair, size limit, %s", signal)
                << QStringList{"unpack", text, "--left", "l.png", "--right", "r.bmp"} << pair << "r.bmp" << fault
                << tooLarge;
            QTest::addRow("unpack sheet, size limit, %s", signal)
                << QStringList{"unpack", font, "--sheet", "s.bmp"} << QStringList{"s.bmp"} << "s.bmp" << fault
                << tooLarge;
        }
    }

    void commandLineWriteFails()
    {
#ifdef _WIN32
        QSKIP("the file-size limit and the small mounted disk are POSIX");
#else
        QFETCH(QStringList, args);
        QFETCH(QStringList, targets);
        QFETCH(QString, failing);
        QFETCH(int, fault);
        QFETCH(QString, reason);
        if (fault == FullDisk && !MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("pair.txt")), fixtures::BuiltinPairText()));
        QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("font.txt")), fixtures::BuiltinPairText().repeated(20)));
        QVERIFY(fixtures::ImageFromRows(fixtures::kFramedL).save(m_dir.filePath(QStringLiteral("sheet.png"))));

        const QString dir = fault == FullDisk ? m_mount : m_dir.filePath(QStringLiteral("limited"));
        QVERIFY(QDir().mkpath(dir));
        const auto cleanUp = qScopeGuard([&] {
            for (const QString& target : targets)
                QFile::remove(dir + u'/' + target);
            QFile::remove(dir + QStringLiteral("/filler"));
        });
        for (const QString& target : targets)
            QVERIFY(WriteFile(dir + u'/' + target, kOld));
        if (fault == FullDisk)
            FillSmallDisk();
        const QStringList before = Entries(dir);

        // 1,024 bytes, as "ulimit -f 1": more than a 16 x 32 PNG takes,
        // less than the text or a 16 x 32 BMP.
        const Run run = RunProgram(QStringLiteral(VELTRIN_DATA_BINARY), args, dir, fault == FullDisk ? 0 : 1024,
                                   fault == SizeLimitSignalIgnored);
        QVERIFY2(run.normalExit, "veltrin-data was killed (by SIGXFSZ?) or did not end");
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("veltrin-data: %1: cannot write: %2\n").arg(failing, reason));
        QCOMPARE(run.out, QByteArray());
        for (const QString& target : targets)
            QCOMPARE(ReadAll(dir + u'/' + target), kOld);
        QCOMPARE(Entries(dir), before);
#endif
    }

    // The window's program ignores SIGXFSZ from its start, whether it
    // inherits the default action or not, so that a save cut off by the
    // file-size limit is a failed save (writeCutOffPartWay) and not the end
    // of the program and its glyphs.
    void windowProgramIgnoresFileSizeSignal()
    {
#ifdef _WIN32
        QSKIP("SIGXFSZ and the file-size limit are POSIX");
#else
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_DFL); });
        process.start(QStringLiteral(VELTRIN_BINARY), QStringList());
        QVERIFY(process.waitForStarted(10000));
        const auto stop = qScopeGuard([&] {
            process.kill();
            process.waitForFinished(5000);
        });
        // The ignored signals, as a hexadecimal mask (bit n - 1 for signal n).
        const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
        bool ignored = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QByteArray& line : ReadAll(status).split('\n')) {
                    if (line.startsWith("SigIgn:"))
                        ignored = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1u;
                }
                return ignored;
            }(),
            10000);
        QCOMPARE(process.state(), QProcess::Running);
#endif
    }

    // Through the window: a failed write says so, remembers the path and
    // leaves the glyph and the file alone.
    void saveCommandKeepsTheFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("keep-me"));
        QVERIFY(WriteFile(file, kOld));
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        const QImage before = static_cast<const QImage&>(dlg.ImageOf(Side::Left)).copy();
        const QString path = file + QStringLiteral("/glyph.bmp");
        ask.QueueFileAnswer(path);
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Could not save the image.")});
        QCOMPARE(ask.messages.first().icon, AskUser::Icon::Exclamation);
        QCOMPARE(ask.messages.first().informative, QDir::toNativeSeparators(path) + QStringLiteral(": no such folder"));
        QCOMPARE(dlg.LastPath(), path);
        QCOMPARE(static_cast<const QImage&>(dlg.ImageOf(Side::Left)), before);
        QCOMPARE(ReadAll(file), kOld);
        dlg.EndDialog(IDCANCEL);
    }

    // Through the window on a full disk: the message gives the system's
    // reason, and the old file stays.
    void saveCommandOnFullDisk()
    {
        if (!MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        const QString old = m_mount + QStringLiteral("/glyph.bmp");
        QVERIFY(WriteFile(old, kOld));
        FillSmallDisk();
        const auto cleanUp = qScopeGuard([&] {
            QFile::remove(m_mount + QStringLiteral("/filler"));
            QFile::remove(old);
        });
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        ask.QueueFileAnswer(old);
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Could not save the image.")});
        QCOMPARE(ask.messages.first().informative, old + QStringLiteral(": No space left on device"));
        QCOMPARE(ReadAll(old), kOld);
        dlg.EndDialog(IDCANCEL);
    }
};

QTEST_MAIN(TestSafeSave)
#include "tst_safesave.moc"
