// The atomic file writer keeps what a replaced file was: its content when
// the writing fails or is abandoned, and its permission bits when it is
// replaced (a read-only file replaced by root stays read-only).

#include "files/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray Content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestAtomicFileWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void replacedFileKeepsItsMode_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : {0444, 0400, 0440, 0600, 0640, 0664, 0666, 0700, 0755})
            QTest::newRow(qPrintable(QString::number(mode, 8))) << mode;
    }
    void replacedFileKeepsItsMode()
    {
        QFETCH(int, mode);
#ifdef _WIN32
        QSKIP("file modes are POSIX: Windows keeps a read-only flag, not owner, group and others");
#endif
        const QString path = m_dir.filePath(QStringLiteral("replaced-%1.txt").arg(mode, 0, 8));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;

        AtomicFileWriter file(path);
        if (!writable) {
            // Not root: a read-only file is not replaced at all.
            QVERIFY(!file.Open());
            QCOMPARE(Content(path), QByteArray("old\n"));
            QCOMPARE(ModeOf(path), mode);
            return;
        }
        QVERIFY2(file.Open(), qPrintable(file.errorString()));
        QVERIFY(!file.WritesDirectly());
        file.write("new\n");
        QVERIFY2(file.Commit(), qPrintable(file.errorString()));
        QCOMPARE(Content(path), QByteArray("new\n"));
        QCOMPARE(QString::number(ModeOf(path), 8), QString::number(mode, 8));

        // An abandoned replacement changes neither.
        AtomicFileWriter again(path);
        QVERIFY(again.Open());
        again.write("abandoned\n");
        again.Cancel();
        QCOMPARE(Content(path), QByteArray("new\n"));
        QCOMPARE(QString::number(ModeOf(path), 8), QString::number(mode, 8));
    }

    // A new file gets the mode every program's new file gets: 0666 less
    // the umask.
    void newFileTakesTheUmask()
    {
#ifdef _WIN32
        QSKIP("the umask and file modes are POSIX");
#endif
        const mode_t old = ::umask(027);
        const auto restore = qScopeGuard([&] { ::umask(old); });
        const QString path = m_dir.filePath(QStringLiteral("new.txt"));
        AtomicFileWriter file(path);
        QVERIFY(file.Open());
        file.write("x");
        QVERIFY(file.Commit());
        QCOMPARE(QString::number(ModeOf(path), 8), QStringLiteral("640"));
    }

    // A file whose path is longer than Windows' MAX_PATH (260): written on
    // every platform, Windows included, where Qt reaches such a path
    // through its long form.
    void pathLongerThanMaxPathIsWritten()
    {
        QString folder = m_dir.path();
        while (folder.size() < 240)
            folder += QStringLiteral("/") + QString(40, u'd');
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/") + QString(40, u'f') + QStringLiteral(".txt");
        QVERIFY(path.size() > 270);
        AtomicFileWriter file(path);
        QVERIFY2(file.Open(), qPrintable(file.errorString()));
        file.write("x");
        QVERIFY(file.Commit());
        QCOMPARE(Content(path), QByteArray("x"));
    }

    // A save writes a new file beside the old one, named after it with
    // seven characters more. Where the system gives no unnamed file for it
    // (Windows, some file systems), a name too long for those fails, and
    // says so; a name that leaves room is written everywhere.
    void longFileNames_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("mayBeRefused");
        QTest::newRow("room for the new file's name") << 248 << false;
        QTest::newRow("one character over") << 249 << true;
        QTest::newRow("the longest name") << 255 << true;
    }
    void longFileNames()
    {
        QFETCH(int, length);
        QFETCH(bool, mayBeRefused);
        const QString path = m_dir.filePath(QString(length - 4, u'n') + QStringLiteral(".txt"));
        AtomicFileWriter file(path);
        if (!file.Open()) {
            QVERIFY2(mayBeRefused, qPrintable(file.errorString()));
            QCOMPARE(file.errorString(),
                     QStringLiteral("the file name is too long: %1 characters, and a save takes at most 248 (it "
                                    "writes the new file beside the old one first)")
                         .arg(length));
            QVERIFY(!QFile::exists(path));
            return;
        }
        file.write("x");
        QVERIFY(file.Commit());
        QCOMPARE(Content(path), QByteArray("x"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"
