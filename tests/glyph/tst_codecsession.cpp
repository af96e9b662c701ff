// The process-wide codec session: started by the first load or save, shut
// down once, and by the last image object.

#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "tests/support/GlyphFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Watches the one CodecSession of the process through its counters while CImage objects are made,
// loaded, saved and destroyed. Qt Test runs the slots in the order declared and they all share
// that session, so each test has to leave it stopped and no image alive for the next. Only the
// first test can expect a start count of zero; later ones note a counter and compare the
// difference. The last two tests check how a path's extension is found and which encoder it leads
// to.
class TestCodecSession : public QObject {
    Q_OBJECT
private slots:
    // The first runs in a fresh process, before anything started a session.
    void notRunningAtStart();
    void firstLoadStartsItOnceForTwoLoads();
    void releaseShutsDownOnceAndIsIdempotent();
    void saveStartsIt();
    void lastImageObjectShutsItDown();
    void failureToStartFailsTheLoadOrSave();
    void encoderTableOrderAndLookup_data();
    void encoderTableOrderAndLookup();
    void extensionOfAPath_data();
    void extensionOfAPath();

private:
    // Holds the pictures the tests save and goes with the test object. missing.png and missing.bmp
    // are never written, so loading them fails.
    QTemporaryDir m_dir;
};

void TestCodecSession::notRunningAtStart()
{
    // Asking for the instance does not start the session, as the checks below show.
    CodecSession& s = CodecSession::Instance();
    QVERIFY(!s.IsRunning());
    QCOMPARE(s.StartCount(), 0);
    QVERIFY(s.Encoders().empty());
    // Releasing a session that never started does nothing.
    CImage::ReleaseGDIPlus();
    QCOMPARE(s.ShutdownCount(), 0);
}

void TestCodecSession::firstLoadStartsItOnceForTwoLoads()
{
    CodecSession& s = CodecSession::Instance();
    CImage keep;  // keeps the session from ending with the loads' images
    const int starts = s.StartCount();
    {
        CImage a, b;
        a.Load(m_dir.filePath(QStringLiteral("missing.png")));  // fails, but starts the session
        QVERIFY(s.IsRunning());
        // The session already runs, so this load adds no start.
        b.Load(m_dir.filePath(QStringLiteral("missing.bmp")));
    }
    QCOMPARE(s.StartCount(), starts + 1);
    // With a and b gone, keep is the only image left. Its end, at the close of this test, shuts
    // the session down for the next one.
    QVERIFY(s.IsRunning());
}

void TestCodecSession::releaseShutsDownOnceAndIsIdempotent()
{
    CodecSession& s = CodecSession::Instance();
    CImage keep;
    // No picture is needed: a load of an empty path is enough to start the session.
    keep.Load(QString());
    QVERIFY(s.IsRunning());
    const int downs = s.ShutdownCount();
    CImage::ReleaseGDIPlus();
    QVERIFY(!s.IsRunning());
    // keep is still alive here, so a release does not wait for the last image; the second call
    // finds the session stopped and is not counted.
    CImage::ReleaseGDIPlus();
    QCOMPARE(s.ShutdownCount(), downs + 1);
}

void TestCodecSession::saveStartsIt()
{
    CodecSession& s = CodecSession::Instance();
    CImage image;
    fixtures::FillSolid(image, kBlack);
    // Filling an image needs no codec. This also relies on the test before having left the session
    // stopped.
    QVERIFY(!s.IsRunning());
    QCOMPARE(image.Save(m_dir.filePath(QStringLiteral("a.bmp"))), S_OK);
    QVERIFY(s.IsRunning());
    CImage::ReleaseGDIPlus();
}

void TestCodecSession::lastImageObjectShutsItDown()
{
    CodecSession& s = CodecSession::Instance();
    // Holds only if no earlier test left an image alive; otherwise b would not be the last object
    // below.
    QCOMPARE(s.ImageObjectCount(), 0);
    auto a = std::make_unique<CImage>();
    auto b = std::make_unique<CImage>();
    QCOMPARE(s.ImageObjectCount(), 2);
    a->Load(QString());
    QVERIFY(s.IsRunning());
    const int downs = s.ShutdownCount();
    a.reset();
    QVERIFY(s.IsRunning());  // b still counts
    b.reset();
    QVERIFY(!s.IsRunning());
    QCOMPARE(s.ShutdownCount(), downs + 1);

    // Released first, then the last object goes: no second shutdown.
    auto c = std::make_unique<CImage>();
    c->Load(QString());
    CImage::ReleaseGDIPlus();
    c.reset();
    // c's load started the session anew and the release ended it, the second shutdown since downs
    // was read; c's own end adds none.
    QCOMPARE(s.ShutdownCount(), downs + 2);
}

void TestCodecSession::failureToStartFailsTheLoadOrSave()
{
    CodecSession& s = CodecSession::Instance();
    CImage good;
    // The picture is saved while the session can still start, so the failed load further down
    // cannot be blamed on the file.
    fixtures::FillSolid(good, kBlack);
    const QString path = m_dir.filePath(QStringLiteral("good.png"));
    QCOMPARE(good.Save(path), S_OK);
    // A running session would not call its start function again, and the replacement below would
    // never be tried.
    CImage::ReleaseGDIPlus();

    const CodecSession::StartFunction normal = s.ReplaceStart([] { return false; });
    CImage image;
    // Filled first, so that IsNull after the failed load shows the old picture was dropped rather
    // than never there.
    fixtures::FillSolid(image, kWhite);
    QString loadReason, saveReason;
    QCOMPARE(image.Load(path, &loadReason), E_FAIL);
    QVERIFY(image.IsNull());
    QCOMPARE(loadReason, QStringLiteral("the picture codecs could not be started"));
    const QString other = m_dir.filePath(QStringLiteral("other.png"));
    QCOMPARE(good.Save(other, &saveReason), E_FAIL);
    // A save that fails for want of a session must not leave an empty file behind.
    QVERIFY(!QFile::exists(other));
    QCOMPARE(saveReason, QStringLiteral("the picture codecs could not be started"));
    s.ReplaceStart(normal);

    // The same file loads once the normal start is back, and a success clears the reason left from
    // the failure.
    QCOMPARE(image.Load(path, &loadReason), S_OK);
    QCOMPARE(loadReason, QString());
    CImage::ReleaseGDIPlus();
}

void TestCodecSession::encoderTableOrderAndLookup_data()
{
    QTest::addColumn<QString>("path");
    // An empty name means that no encoder is found for the path.
    QTest::addColumn<QString>("encoder");
    QTest::newRow(".bmp") << "/tmp/a.bmp"
                          << "BMP";
    QTest::newRow(".BMP") << "/tmp/A.BMP"
                          << "BMP";
    QTest::newRow(".dib") << "x.dib"
                          << "BMP";
    QTest::newRow(".rle") << "x.Rle"
                          << "BMP";
    QTest::newRow(".jpg") << "x.jpg"
                          << "JPEG";
    QTest::newRow(".jfif") << "x.JFIF"
                           << "JPEG";
    QTest::newRow(".jpe") << "x.jpe"
                          << "JPEG";
    // The folder's own ending must not win: only the part after the last slash is looked at.
    QTest::newRow(".png") << "dir.bmp/x.png"
                          << "PNG";
    QTest::newRow(".tiff") << "x.tiff"
                           << "TIFF";
    QTest::newRow("last dot counts") << "x.png.bmp"
                                     << "BMP";
    QTest::newRow(".gif has no encoder") << "x.gif"
                                         << "";
    QTest::newRow("no extension") << "/tmp/dir.png/name"
                                  << "";
    QTest::newRow("trailing dot") << "x."
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCodecSession::encoderTableOrderAndLookup()
{
    QFETCH(QString, path);
    QFETCH(QString, encoder);
    CodecSession& s = CodecSession::Instance();
    CImage keep;
    // The encoder table is empty until the session runs, and names.first() below needs an entry.
    QVERIFY(s.EnsureStarted());
    QStringList names;
    for (const EncoderInfo& e : s.Encoders())
        names << e.description;
    // TIFF comes from an optional Qt plugin. The skip leaves before the release at the end; keep,
    // as the last image, then ends the session.
    if (encoder == QLatin1String("TIFF") && !names.contains(encoder))
        QSKIP("no TIFF writer installed");
    QCOMPARE(names.first(), QStringLiteral("BMP"));
    QVERIFY(names.indexOf(QStringLiteral("JPEG")) < names.indexOf(QStringLiteral("PNG")));
    const EncoderInfo* found = s.FindEncoderForPath(path);
    // A null result becomes an empty string, to match the rows without an encoder.
    QCOMPARE(found ? found->description : QString(), encoder);
    CImage::ReleaseGDIPlus();
}

void TestCodecSession::extensionOfAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("simple") << "a.bmp"
                            << ".bmp";
    QTest::newRow("full path") << "/home/u/glyphs/a.PNG"
                               << ".PNG";
    QTest::newRow("dot in folder only") << "/home/u.v/a"
                                        << "";
    QTest::newRow("two dots") << "a.tar.gz"
                              << ".gz";
    // A leading dot counts like any other, so the whole name is the extension.
    QTest::newRow("hidden file") << "/x/.profile"
                                 << ".profile";
    // A backslash parts folders as a slash does: the only dot of C:\a.b\c is in a folder, so there
    // is no extension.
    QTest::newRow("backslash") << "C:\\a.b\\c"
                               << "";
    QTest::newRow("pattern") << "*.JPEG"
                             << ".JPEG";
}

void TestCodecSession::extensionOfAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    // The extension comes with its dot and in the case it was written; ignoring case is left to
    // the encoder lookup.
    QCOMPARE(PathFindExtension(path), extension);
}

// Images and codecs need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCodecSession)
#include "tst_codecsession.moc"
