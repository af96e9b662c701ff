// Windows' own file semantics for the atomic writer and the readers: a file
// that another program holds open without letting others replace it fails
// to save with that reason and keeps its bytes, a device name is written
// into directly (no file of that name appears) and refused as a picture.
// These cases need Windows' file system (or Wine's): elsewhere they skip.
#include "files/AtomicFileWriter.h"
#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestWindowsFiles : public QObject {
    Q_OBJECT
private slots:
    void replacingAFileOpenElsewhere_data();
    void replacingAFileOpenElsewhere();
    void writingIntoADevice_data();
    void writingIntoADevice();
    void loadingADevice_data();
    void loadingADevice();
};

#ifdef Q_OS_WIN
namespace {

const QByteArray kOld = QByteArray("old file, keep me\r\n").repeated(20);

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace
#endif

void TestWindowsFiles::replacingAFileOpenElsewhere_data()
{
    // How the other program opened the file: what it lets others do.
    QTest::addColumn<bool>("shareDelete");
    QTest::addColumn<bool>("whileWriting");
    QTest::addColumn<bool>("saved");
    QTest::newRow("open for reading, no sharing of delete") << false << false << false;
    QTest::newRow("opened between open and commit") << false << true << false;
    // Windows' rename over a file with open handles fails even when they
    // share deletion; either way the file is whole, old or new.
    QTest::newRow("open with delete shared") << true << false << false;
}

void TestWindowsFiles::replacingAFileOpenElsewhere()
{
#ifndef Q_OS_WIN
    QSKIP("Windows file sharing: only on Windows");
#else
    QFETCH(bool, shareDelete);
    QFETCH(bool, whileWriting);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("glyph.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kOld), kOld.size());
    }
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDelete ? FILE_SHARE_DELETE : 0);
    auto openElsewhere = [&] {
        return CreateFileW(native.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE other = whileWriting ? INVALID_HANDLE_VALUE : openElsewhere();
    QVERIFY(whileWriting || other != INVALID_HANDLE_VALUE);

    AtomicFileWriter writer(path);
    const bool opened = writer.Open();
    if (whileWriting) {
        QVERIFY2(opened, qPrintable(writer.errorString()));
        other = openElsewhere();
        QVERIFY(other != INVALID_HANDLE_VALUE);
    }
    bool committed = false;
    if (opened) {
        writer.write("new text\r\n");
        committed = writer.Commit();
    }
    CloseHandle(other);

    QCOMPARE(committed, saved);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), saved ? QByteArray("new text\r\n") : kOld);
    if (!saved)
        QVERIFY2(writer.errorString().contains(QStringLiteral("open in another program")),
                 qPrintable(writer.errorString()));
    // No temporary file is left beside it.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("glyph.txt")});
#endif
}

void TestWindowsFiles::writingIntoADevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NUL") << QStringLiteral("NUL");
    QTest::newRow("nul.txt in a folder") << QStringLiteral("sub/nul.txt");
}

void TestWindowsFiles::writingIntoADevice()
{
#ifndef Q_OS_WIN
    QSKIP("Windows device names: only on Windows");
#else
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    AtomicFileWriter writer(dir.filePath(name));
    QVERIFY2(writer.Open(), qPrintable(writer.errorString()));
    QVERIFY(writer.WritesDirectly());
    writer.write(QByteArray(100000, 'x'));
    QVERIFY2(writer.Commit(), qPrintable(writer.errorString()));
    // The bytes went into the device: no file of that name, no temporary.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("sub")});
    QCOMPARE(Entries(dir.filePath(QStringLiteral("sub"))), QStringList());
#endif
}

void TestWindowsFiles::loadingADevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NUL") << QStringLiteral("NUL");
    QTest::newRow("con.png") << QStringLiteral("con.png");
    QTest::newRow("AUX.bmp in a folder") << QStringLiteral("pictures/AUX.bmp");
}

void TestWindowsFiles::loadingADevice()
{
#ifndef Q_OS_WIN
    QSKIP("Windows device names: only on Windows");
#else
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CImage image;
    QString reason;
    QCOMPARE(image.Load(dir.filePath(name), &reason), E_FAIL);
    QCOMPARE(reason, QStringLiteral("not a regular file"));
    QVERIFY(image.IsNull());
#endif
}

QTEST_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
