// A load takes memory in proportion to the file, not to the largest file it
// would accept: small pictures load with little address space to spare.

#include "tests/support/AddressSpaceCap.h"
#include "glyph/CImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

class TestLoadMemory : public QObject {
    Q_OBJECT
private slots:
    void smallPicturesLoadWithLittleRoom_data();
    void smallPicturesLoadWithLittleRoom();
};

void TestLoadMemory::smallPicturesLoadWithLittleRoom_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("png");
    QTest::newRow("bmp") << QByteArray("bmp");
    QTest::newRow("jpeg") << QByteArray("jpeg");
}

void TestLoadMemory::smallPicturesLoadWithLittleRoom()
{
#ifdef _WIN32
    QSKIP("the address-space cap (RLIMIT_AS) and /proc are POSIX");
#else
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("small.") + QString::fromLatin1(format));
    QImage picture(64, 128, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(10, 10, qRgb(0, 0, 0));
    QVERIFY(QImageWriter(path, format).write(picture));

    // Warm up the reader first, so that loading its plugin and libraries
    // does not count against the room left below.
    {
        CImage warm;
        QCOMPARE(warm.Load(path), S_OK);
    }
    if (AddressSpaceCap::VirtualSize() == 0)
        QSKIP("the process's virtual size cannot be read here");
    if (AddressSpaceCap::Sanitized())
        QSKIP("the address sanitizer's shadow memory does not fit under an address-space cap");
    // 64 MB to spare: far more than a 64 x 128 picture needs, far less than
    // the largest file a load accepts. The cap is lifted again afterwards.
    AddressSpaceCap::Room room(64ULL * 1024 * 1024);
    QVERIFY(room.ok());
    CImage image;
    const HRESULT loaded = image.Load(path);
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    image.Destroy();
    QVERIFY(room.Lift());
    QCOMPARE(loaded, S_OK);
    QCOMPARE(width, 64);
    QCOMPARE(height, 128);
#endif
}

QTEST_GUILESS_MAIN(TestLoadMemory)
#include "tst_loadmemory.moc"
