// The one reader of files the programs read: a regular file up to a byte
// limit, and nothing else. Special files are refused at once (a FIFO
// without a writer, or with one that never writes, would block a plain
// open or read forever; a device would read without end), each with its
// short reason in the wording of what the file should hold.

#include "files/BoundedFileReader.h"
#include "picture/PictureReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Refusal = BoundedFileReader::Refusal;

// The Refusal column travels through the test table as a QVariant, so the type has to be known to
// Qt's meta-type system before addColumn<Refusal> and QFETCH use it. The macro specialises a
// template of Qt's and so must stay outside any namespace.
Q_DECLARE_METATYPE(BoundedFileReader::Refusal)

namespace {

// 1048576 bytes. The expected reasons spell this limit out as "1 MB", so a change here must be
// made in those strings too.
constexpr qint64 kLimit = 1024 * 1024;

// True only if the file opened and took every byte. The file is closed on return, so its content
// is on disk for the reader that opens it next.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// Two table-driven tests share one reader class: refusedAndRead builds a file system object for
// each row and reads it by path, while streams feeds a QBuffer to the overload for devices. Both
// check the returned bool, the reason and the bytes handed back together, because a refusal must
// leave no partial data behind.
class TestBoundedFileReader : public QObject {
    Q_OBJECT
private slots:
    // A failure here stops the whole run, so no later test builds paths from a folder that was
    // never created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What is read, and what is refused with which reason; the reasons in
    // the pictures' wording, and the data text's where it differs.
    void refusedAndRead_data()
    {
        // Selects the set-up in refusedAndRead. A kind with no branch there is used as the path
        // itself, which is how the device names and the empty name work.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("pictureReason");
        QTest::addColumn<QString>("textReason");
        QTest::newRow("regular file") << "file" << Refusal::None << ""
                                      << "";
        QTest::newRow("empty file") << "empty" << Refusal::None << ""
                                    << "";
        // The limit is inclusive: 1048576 bytes are read, and the 1048577 of the next row are
        // refused.
        QTest::newRow("exactly the limit") << "at limit" << Refusal::None << ""
                                           << "";
        QTest::newRow("one byte too many") << "over limit" << Refusal::TooLarge << "more than 1 MB"
                                           << "more than 1 MB of text";
        QTest::newRow("missing") << "missing" << Refusal::Missing << "no such file"
                                 << "no such file";
        QTest::newRow("in a missing folder") << "missing folder" << Refusal::Missing << "no such file"
                                             << "no such file";
        // Here a regular file stands where a folder should be. The system reports that differently
        // from a missing name, yet it has to count as Missing as well.
        QTest::newRow("below a file") << "below a file" << Refusal::Missing << "no such file"
                                      << "no such file";
        QTest::newRow("empty name") << "" << Refusal::Missing << "no such file"
                                    << "no such file";
        // The link itself exists; what counts is that its target does not.
        QTest::newRow("dangling link") << "dangling link" << Refusal::Missing << "no such file"
                                       << "no such file";
        QTest::newRow("folder") << "folder" << Refusal::Folder << "is a directory, not a picture"
                                << "is a directory";
        QTest::newRow("FIFO") << "fifo" << Refusal::NotRegular << "not a regular file"
                              << "not a regular file";
        QTest::newRow("FIFO with a silent writer")
            << "fifo with a writer" << Refusal::NotRegular << "not a regular file"
            << "not a regular file";
        QTest::newRow("link to a FIFO") << "link to fifo" << Refusal::NotRegular << "not a regular file"
                                        << "not a regular file";
        QTest::newRow("/dev/zero") << "/dev/zero" << Refusal::NotRegular << "not a regular file"
                                   << "not a regular file";
        QTest::newRow("/dev/null") << "/dev/null" << Refusal::NotRegular << "not a regular file"
                                   << "not a regular file";
        // Only the data text's wording carries the system's own error text.
        QTest::newRow("unreadable") << "unreadable" << Refusal::Unreadable << "cannot be read"
                                    << "cannot be read: Permission denied";
#ifdef _WIN32
        // Windows' device names, in any folder and with any extension.
        QTest::newRow("NUL") << "NUL" << Refusal::NotRegular << "not a regular file"
                             << "not a regular file";
        QTest::newRow("con.txt in a folder") << "sub/con.txt" << Refusal::NotRegular << "not a regular file"
                                             << "not a regular file";
        QTest::newRow("COM1.bmp") << "COM1.bmp" << Refusal::NotRegular << "not a regular file"
                                  << "not a regular file";
#endif
    }
    void refusedAndRead()
    {
        QFETCH(QString, kind);
        QFETCH(Refusal, refusal);
        QFETCH(QString, pictureReason);
        QFETCH(QString, textReason);
#ifdef _WIN32
        if (kind.startsWith(QLatin1String("fifo")) || kind.contains(QLatin1String("link"))
            || kind.startsWith(QLatin1String("/dev/")) || kind == QLatin1String("unreadable"))
            QSKIP("FIFOs, /dev, symbolic links and file modes are POSIX (device names: the NUL rows)");
#endif
        QByteArray content;
        QString path;
#ifndef _WIN32
        int writer = -1;
        // Runs on every way out, including the early return of a failed check, so the writing end
        // never leaks into later rows. A writer of -1 means that none was opened.
        const auto closeWriter = qScopeGuard([&] {
            if (writer >= 0)
                ::close(writer);
        });
#endif
        // Hashing turns kinds such as "/dev/zero" into plain file names and gives the rows
        // separate names in the shared folder.
        const QString base = m_dir.filePath(QString::number(qHash(kind)));
        if (kind == QLatin1String("file") || kind == QLatin1String("at limit") || kind == QLatin1String("over limit")
            || kind == QLatin1String("empty") || kind == QLatin1String("unreadable")) {
            const qint64 size = kind == QLatin1String("at limit")     ? kLimit
                                : kind == QLatin1String("over limit") ? kLimit + 1
                                : kind == QLatin1String("empty")      ? 0
                                                                      : 3000;
            // The pattern repeats every 23 bytes, which does not divide the usual power-of-two
            // block sizes, so a lost or repeated block shows in the comparison. Byte 4096, for
            // example, is 'c' (4096 % 23 = 2), not the 'a' of byte 0.
            for (qint64 i = 0; i < size; ++i)
                content.append(char('a' + i % 23));
            path = base;
            QVERIFY(Write(path, content));
            if (kind == QLatin1String("unreadable")) {
                QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
#ifndef _WIN32
                // Root can read the file whatever its mode, so the refusal this row expects could
                // not occur.
                if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
                    QSKIP("unreadable files are readable here: the tests run as root (or with CAP_DAC_OVERRIDE)");
#endif
            }
        } else if (kind == QLatin1String("missing")) {
            path = base;
        } else if (kind == QLatin1String("missing folder")) {
            path = base + QStringLiteral("/nowhere/file");
        } else if (kind == QLatin1String("below a file")) {
            QVERIFY(Write(base, "x"));
            path = base + QStringLiteral("/file");
        } else if (kind == QLatin1String("dangling link")) {
            path = base;
            // The first argument is the target, the second the link to create; nothing ever
            // creates the ".gone" target.
            QVERIFY(QFile::link(base + QStringLiteral(".gone"), path));
        } else if (kind == QLatin1String("folder")) {
            path = base;
            QVERIFY(QDir().mkpath(path));
#ifndef _WIN32
        } else if (kind.startsWith(QLatin1String("fifo")) || kind == QLatin1String("link to fifo")) {
            const QString fifo = base + QStringLiteral(".fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            path = fifo;
            if (kind == QLatin1String("fifo with a writer")) {
                // A writer that never writes: a blocking read would wait forever.
                const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
                // A non-blocking open for writing fails while nobody has the FIFO open for
                // reading, hence the short-lived reader opened first. It can be closed once the
                // writer exists.
                writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                ::close(reader);
                // Checked only after the reader is closed, so that a failure does not leak its
                // descriptor.
                QVERIFY(writer >= 0);
            }
            if (kind == QLatin1String("link to fifo")) {
                path = base;
                QVERIFY(QFile::link(fifo, path));
            }
#endif
        } else {
            path = kind;
        }

        // The wording's three parts are what follows "is a directory", what follows "more than 1
        // MB", and whether the system's error is added to "cannot be read".
        BoundedFileReader picture(kLimit, {QStringLiteral(", not a picture"), QString(), false});
        BoundedFileReader text(kLimit, {QString(), QStringLiteral(" of text"), true});
        for (BoundedFileReader* reader : {&picture, &text}) {
            // Starts out filled, to show that a refusal empties the buffer and that a successful
            // read replaces its content instead of appending to it.
            QByteArray data("left over");
            const bool read = reader->Read(path, data);
            QCOMPARE(read, refusal == Refusal::None);
            QCOMPARE(reader->Refused(), refusal);
            QCOMPARE(reader->Reason(), reader == &picture ? pictureReason : textReason);
            QCOMPARE(data, read ? content : QByteArray());
        }
    }

    // A picture larger than the pictures' limit is refused from its size,
    // before anything is read (the file here is sparse: 300 MB of nothing).
    void pictureLimitFromTheSize()
    {
        const QString path = m_dir.filePath(QStringLiteral("huge.bmp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Growing the file by resize sets its size without writing 300 MB of data.
        QVERIFY(f.resize(300LL * 1024 * 1024));
        f.close();
        QByteArray data;
        QString reason;
        // No limit is passed in: the 256 MB in the reason is PictureReader's own, unrelated to
        // kLimit.
        QVERIFY(!PictureReader::ReadFile(path, data, reason));
        QCOMPARE(reason, QStringLiteral("more than 256 MB"));
        QVERIFY(data.isEmpty());
    }

    // A stream is read to its end, and refused one byte past the limit
    // without reading on.
    void streams_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << qint64(0) << true;
        QTest::newRow("some") << qint64(70'000) << true;
        QTest::newRow("exactly the limit") << kLimit << true;
        QTest::newRow("one byte too many") << kLimit + 1 << false;
        QTest::newRow("far too many") << 3 * kLimit << false;
    }
    void streams()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        // The QBuffer works on this array without copying it, so the array is declared first and
        // outlives the stream.
        QByteArray bytes(size, 'z');
        QBuffer stream(&bytes);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        BoundedFileReader reader(kLimit, {QString(), QStringLiteral(" of text"), true});
        QByteArray data;
        QCOMPARE(reader.Read(&stream, data), read);
        QCOMPARE(data, read ? bytes : QByteArray());
        QCOMPARE(reader.Reason(), read ? QString() : QStringLiteral("more than 1 MB of text"));
        // A stream that ends exactly at the limit can be told from a longer one only by asking for
        // one byte more. For 3 * kLimit the position must therefore be 1048577, not 3145728.
        if (!read)
            QCOMPARE(stream.pos(), kLimit + 1);
        // The cast picks the overload for devices. The same reader is used again, so after a
        // successful read its refusal must change from None to Unreadable.
        QVERIFY(!reader.Read(static_cast<QIODevice*>(nullptr), data));
        QCOMPARE(reader.Refused(), Refusal::Unreadable);
    }

private:
    // Deletes the folder and all the rows' files when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestBoundedFileReader)
#include "tst_boundedfilereader.moc"
