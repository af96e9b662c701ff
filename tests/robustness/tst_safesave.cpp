// Saves that fail never damage what is already on disk: a target that is a
// folder, a target under a file, a full disk, a read-only file system, a
// folder without write permission, and a write cut off by the file-size
// limit. Each leaves the existing file byte for byte as it was and no
// stray temporary file beside it.

#include "glyph/CImage.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the old file holds: recognisable bytes that no glyph save writes.
const QByteArray kOld = QByteArray("old file, keep me\n").repeated(40);

} // namespace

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
        const QString at = m_dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(at);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("veltrin-test", QFile::encodeName(at).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=64k,mode=0777") != 0) {
            m_mountSkip = QStringLiteral("no small file system can be mounted here (needs root or CAP_SYS_ADMIN): %1")
                              .arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        m_mount = at;
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanupTestCase()
    {
        if (!m_mount.isEmpty())
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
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
    }

    // The file-size limit cuts the write off part way, as a full disk does.
    void writeCutOffPartWay()
    {
        const QString old = m_dir.filePath(QStringLiteral("cut-off.bmp"));
        QVERIFY(WriteFile(old, kOld));
        rlimit saved {};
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
    }

    void fullDisk()
    {
        if (!MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        const QString old = m_mount + QStringLiteral("/glyph.bmp");
        QVERIFY(WriteFile(old, kOld));
        // Fill the disk to its last byte.
        {
            QFile filler(m_mount + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray chunk(512, 'f');
            while (filler.write(chunk) == chunk.size() && filler.flush()) {
            }
            QByteArray byte(1, 'f');
            while (filler.write(byte) == 1 && filler.flush()) {
            }
        }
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
        if (!MountSmallDisk())
            QSKIP(qPrintable(m_mountSkip));
        const QString old = m_mount + QStringLiteral("/read-only.bmp");
        QVERIFY(WriteFile(old, kOld));
        const QByteArray at = QFile::encodeName(m_mount);
        QCOMPARE(::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        CheckFailedSave(old, old);
        QCOMPARE(::mount(nullptr, at.constData(), nullptr, MS_REMOUNT, nullptr), 0);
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
        QCOMPARE(ask.messages.first().informative, path + QStringLiteral(": no such folder"));
        QCOMPARE(dlg.LastPath(), path);
        QCOMPARE(static_cast<const QImage&>(dlg.ImageOf(Side::Left)), before);
        QCOMPARE(ReadAll(file), kOld);
        dlg.EndDialog(IDCANCEL);
    }
};

QTEST_MAIN(TestSafeSave)
#include "tst_safesave.moc"
