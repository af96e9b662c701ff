// Pictures decoded on a thread of their own and taken into glyph images
// later: what each image holds, its size and the reason are those its own
// Load gives, in whatever order the pictures are taken.

#include "glyph/BackgroundLoads.h"
#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/PictureBytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace picturebytes;

namespace {

// What a load left in an image, to compare two loads by.
struct Loaded {
    HRESULT result = E_FAIL;
    QString reason;
    QSize size;
    QImage bitmap;
};

Loaded ByLoad(const QString& path)
{
    CImage image;
    Loaded l;
    l.result = image.Load(path, &l.reason);
    l.size = QSize(image.GetWidth(), image.GetHeight());
    l.bitmap = static_cast<const QImage&>(image);
    return l;
}

Loaded Taken(BackgroundLoads& loads, const QString& path)
{
    CImage image;
    fixtures::FillSolid(image, 0);  // an image that held something before
    Loaded l;
    l.result = loads.TakeInto(path, image, &l.reason);
    l.size = QSize(image.GetWidth(), image.GetHeight());
    l.bitmap = static_cast<const QImage&>(image);
    return l;
}

void CompareLoads(const Loaded& taken, const Loaded& load)
{
    QCOMPARE(taken.result, load.result);
    QCOMPARE(taken.reason, load.reason);
    QCOMPARE(taken.size, load.size);
    QCOMPARE(taken.bitmap.isNull(), load.bitmap.isNull());
    if (!load.bitmap.isNull())
        QVERIFY(fixtures::SamePixels(taken.bitmap, load.bitmap));
}

}  // namespace

class TestBackgroundLoads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void takenAsLoadGivesIt_data();
    void takenAsLoadGivesIt();
    void anyOrderTwiceAndOthers();
    void leftUntaken();
    void sessionThatCannotStart();

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QImage m_big, m_exact;
};

void TestBackgroundLoads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_big = BlockPicture(640, 1280, Colours(8));
    m_exact = BlockPicture(16, 32, Colours(2));
    QVERIFY(WriteFile(Path("big.png"), Encode(m_big, "png")));
    QVERIFY(WriteFile(Path("exact.bmp"), Bmp(m_exact, 1)));
    QVERIFY(WriteFile(Path("colour.jpg"), Encode(ColourGlyph(), "jpeg", 100)));
    QVERIFY(WriteFile(Path("cut.png"), Encode(m_big, "png").left(200)));
    QVERIFY(WriteFile(Path("words.txt"), "not a picture\n"));
}

void TestBackgroundLoads::takenAsLoadGivesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QSize>("size");

    QTest::newRow("a large PNG, resized") << "big.png" << true << QSize(640, 1280);
    QTest::newRow("a glyph-sized bitmap") << "exact.bmp" << true << QSize(16, 32);
    QTest::newRow("a JPEG") << "colour.jpg" << true << QSize(16, 32);
    QTest::newRow("a PNG cut off") << "cut.png" << false << QSize(0, 0);
    QTest::newRow("not a picture") << "words.txt" << false << QSize(0, 0);
    QTest::newRow("no such file") << "missing.png" << false << QSize(0, 0);
    QTest::newRow("a folder") << "." << false << QSize(0, 0);
}

void TestBackgroundLoads::takenAsLoadGivesIt()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QSize, size);
    const QString path = Path(name);
    Loaded taken;
    {
        BackgroundLoads loads({path});
        QCOMPARE(loads.Count(), 1);
        taken = Taken(loads, path);
    }
    const Loaded load = ByLoad(path);
    CompareLoads(taken, load);
    QCOMPARE(taken.result == S_OK, ok);
    QCOMPARE(taken.reason.isEmpty(), ok);
    if (!ok)
        return;
    QCOMPARE(taken.size, size);
    // And what they hold is what the file holds.
    if (name == QStringLiteral("big.png"))
        QVERIFY(fixtures::SamePixels(taken.bitmap, ExpectedGlyph(m_big)));
    if (name == QStringLiteral("exact.bmp"))
        QVERIFY(fixtures::SamePixels(taken.bitmap, ExpectedGlyph(m_exact)));
}

// Taken last first, one of them twice (the second time by Load), and a
// path that was never given (by Load): each as its own Load gives it.
void TestBackgroundLoads::anyOrderTwiceAndOthers()
{
    const QStringList paths{Path("big.png"), Path("missing.png"), Path("exact.bmp")};
    BackgroundLoads loads(paths);
    // A path not given, or given and all decoded, is taken without a wait.
    QVERIFY(loads.IsDecoded(Path("colour.jpg")));
    QTRY_VERIFY(loads.IsDecoded(paths[2]));
    QVERIFY(loads.IsDecoded(paths[0]));
    CompareLoads(Taken(loads, paths[2]), ByLoad(paths[2]));
    CompareLoads(Taken(loads, paths[0]), ByLoad(paths[0]));
    CompareLoads(Taken(loads, paths[1]), ByLoad(paths[1]));
    CompareLoads(Taken(loads, paths[0]), ByLoad(paths[0]));
    CompareLoads(Taken(loads, Path("colour.jpg")), ByLoad(Path("colour.jpg")));
    QVERIFY(fixtures::SamePixels(Taken(loads, paths[2]).bitmap, ExpectedGlyph(m_exact)));
}

// Ended with nothing taken, or with one picture taken of several: it
// waits for the picture being decoded and ends.
void TestBackgroundLoads::leftUntaken()
{
    const QString large = Path("large.png");
    QVERIFY(WriteFile(large, Encode(BlockPicture(3000, 3000, Colours(4)), "png")));
    {
        BackgroundLoads loads({large, large, large});
    }
    {
        BackgroundLoads loads({Path("exact.bmp"), large, large});
        QCOMPARE(Taken(loads, Path("exact.bmp")).result, S_OK);
    }
    // The session still runs for the loads after them.
    QCOMPARE(ByLoad(Path("exact.bmp")).result, S_OK);
}

// A session that cannot start: nothing is decoded ahead, and each picture
// fails as Load fails it.
void TestBackgroundLoads::sessionThatCannotStart()
{
    CodecSession& session = CodecSession::Instance();
    CImage::ReleaseGDIPlus();
    const CodecSession::StartFunction normal = session.ReplaceStart([] { return false; });
    Loaded taken;
    {
        BackgroundLoads loads({Path("exact.bmp")});
        taken = Taken(loads, Path("exact.bmp"));
    }
    const Loaded load = ByLoad(Path("exact.bmp"));
    session.ReplaceStart(normal);
    CompareLoads(taken, load);
    QCOMPARE(taken.result, E_FAIL);
    QCOMPARE(taken.reason, QStringLiteral("the picture codecs could not be started"));
    QCOMPARE(ByLoad(Path("exact.bmp")).result, S_OK);
}

QTEST_MAIN(TestBackgroundLoads)
#include "tst_backgroundloads.moc"
