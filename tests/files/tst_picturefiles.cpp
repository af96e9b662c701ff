// Picture files at the glyph image: which files CImage::Load decodes and
// which it refuses (damaged, hostile, special files), and what CImage::Save
// writes for each extension, including failed writes.

#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "glyph/CopyImage.h"
#include "tests/support/PictureBytes.h"
#include "picture/jpeg/JpegStructure.h"
#include "picture/PictureReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace picturebytes;

namespace {

// The colour CImage reports, as a QRgb, for comparing with a picture.
QRgb At(const CImage& image, int x, int y)
{
    const COLORREF c = image.GetPixel(x, y);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// True when the image shows the picture's colours exactly.
bool SameAs(const CImage& image, const QImage& picture)
{
    if (image.GetWidth() != picture.width() || image.GetHeight() != picture.height())
        return false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (At(image, x, y) != (picture.pixel(x, y) | 0xFF000000u))
                return false;
    return true;
}

// A progressive JPEG of the colour blocks whose first scan (the DC
// coefficients) is repeated right after itself until the file has `scans`
// scans: each copy sets the same coefficients again, so the picture stays
// the same, and the later scans refine them as before.
QByteArray JpegWithScans(int scans)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(BlockPicture(16, 32, Colours(8)));
    const QByteArray sos("\xFF\xDA", 2);
    const qsizetype first = jpeg.indexOf(sos);
    // The scan's data runs to the first marker that is no stuffed FF 00
    // and no restart marker.
    qsizetype end = first + 2 + (uchar(jpeg[first + 2]) << 8 | uchar(jpeg[first + 3]));
    while (end + 1 < jpeg.size()) {
        const uchar next = uchar(jpeg[end + 1]);
        if (uchar(jpeg[end]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7))
            break;
        ++end;
    }
    const int have = int(jpeg.count(sos));
    QByteArray out = jpeg.left(end);
    for (int i = have; i < scans; ++i)
        out += jpeg.mid(first, end - first);
    return out + jpeg.mid(end);
}

// The scans the marker structure holds, and whether it is whole.
JpegStructure::Walk WalkJpeg(const QByteArray& jpeg)
{
    return JpegStructure::Read(jpeg, {INT_MAX, INT_MAX, LLONG_MAX, INT_MAX});
}

}  // namespace

class TestPictureFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every accepted type loads by content, under any name, at its own size.
    void decodesAcceptedTypes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("exact");
        for (const AcceptedPicture& p : AcceptedPictures())
            QTest::newRow(p.name.constData()) << p.bytes << p.picture << p.exact;
    }

    void decodesAcceptedTypes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, picture);
        QFETCH(bool, exact);
        QVERIFY(!bytes.isEmpty());
        // A name that says nothing about the type.
        const QString path = m_dir.filePath(QStringLiteral("picture.dat"));
        QVERIFY(WriteFile(path, bytes));

        // Decoded whole, at its own size; the window's load (resampled as
        // it is decoded) gives the picture's size and its copy to 16 x 32.
        CImage image;
        QCOMPARE(image.LoadWhole(path), S_OK);
        QCOMPARE(image.GetWidth(), picture.width());
        QCOMPARE(image.GetHeight(), picture.height());
        CImage loaded;
        QCOMPARE(loaded.Load(path), S_OK);
        QCOMPARE(loaded.GetWidth(), picture.width());
        QCOMPARE(loaded.GetHeight(), picture.height());
        QCOMPARE(CopyImage(loaded, 16, 32), CopyImage(image, 16, 32));
        if (exact) {
            QVERIFY(SameAs(image, picture));
        } else {
            // Lossy types give what Qt's own decoder gives.
            const QImage reference = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
            QVERIFY(SameAs(image, reference));
        }
    }

    // Damaged, hostile and special files fail cleanly and leave the image
    // empty, also when it held a glyph before.
    void refusesBadFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");

        const QImage pic = BlockPicture(64, 64, Colours(8));
        const QByteArray png = Encode(pic, "png");
        const QByteArray jpeg = Encode(BlockPicture(128, 128, Colours(8)), "jpeg", 90);
        const QByteArray bmp = Bmp(pic, 24);
        QTest::newRow("text file") << "notes.png" << QByteArray("These are not the pixels you are looking for.\n");
        QTest::newRow("zero bytes") << "empty.bmp" << QByteArray();
        QTest::newRow("png cut off") << "cut.png" << png.left(png.size() / 2);
        QTest::newRow("png without its end") << "cut2.png" << png.left(png.size() - 12);
        QTest::newRow("jpeg cut off in its scan") << "cut.jpg" << jpeg.left(jpeg.size() * 2 / 3);
        QTest::newRow("jpeg without end marker") << "cut2.jpg" << jpeg.left(jpeg.size() - 2);
        QTest::newRow("jpeg header only") << "head.jpg" << jpeg.left(100);
        QTest::newRow("bmp cut off") << "cut.bmp" << bmp.left(bmp.size() / 2);
        const QByteArray gif = Gif(BlockPicture(16, 32, Colours(4)), Colours(4));
        QTest::newRow("gif cut off") << "cut.gif" << gif.left(gif.size() / 2);
        QTest::newRow("bmp claims 60000 x 60000") << "huge.bmp" << BmpClaimingSize(60000, 60000);
        QTest::newRow("bmp claims 2000 x 2000") << "big.bmp" << BmpClaimingSize(2000, 2000);
        // Complete header, refused by the reader's allocation limit.
        QTest::newRow("png claims 60000 x 60000") << "huge.png" << PngClaimingSize(60000, 60000);
        QTest::newRow("jpeg with 1001 scans") << "scans.jpg" << JpegWithScans(PictureReader::kMaxJpegScans + 1);
        // Types Qt reads but the program refuses, whatever the name says.
        QTest::newRow("icns named png") << "icon.png" << Encode(BlockPicture(16, 16, Colours(8)), "icns");
        QTest::newRow("ico named bmp") << "icon.bmp" << Encode(BlockPicture(16, 16, Colours(8)), "ico");
        QTest::newRow("xpm") << "pic.xpm" << Encode(BlockPicture(16, 32, Colours(2)), "xpm");
        QTest::newRow("xbm") << "pic.xbm" << Encode(BlockPicture(16, 32, Colours(2)), "xbm");
    }

    void refusesBadFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(name);
        QVERIFY(WriteFile(path, bytes));
        CImage image;
        image.Attach(ColourGlyph());
        QCOMPARE(image.Load(path), E_FAIL);
        QVERIFY(image.IsNull());
        QCOMPARE(image.LoadFromData(bytes), E_FAIL);
        QVERIFY(image.IsNull());
    }

    // Paths that are no readable regular file fail without blocking.
    void refusesSpecialPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.png"));
        QTest::newRow("empty path") << QString();
        QTest::newRow("directory") << m_dir.path();
#ifdef _WIN32
        // Windows' devices are names in every folder.
        QTest::newRow("NUL") << m_dir.filePath(QStringLiteral("NUL"));
        QTest::newRow("console") << m_dir.filePath(QStringLiteral("con.png"));
#else
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
        if (!QFile::exists(fifo))
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QTest::newRow("fifo without writer") << fifo;
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
#endif
        // Sparse: takes no room, but its size is past the reader's limit.
        const QString big = m_dir.filePath(QStringLiteral("big.bmp"));
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Bmp(ColourGlyph(), 24));
            QVERIFY(f.resize(PictureReader::kMaxFileBytes + 1));
        }
        QTest::newRow("file past the size limit") << big;
    }

    void refusesSpecialPaths()
    {
        QFETCH(QString, path);
        CImage image;
        image.Attach(ColourGlyph());
        QCOMPARE(image.Load(path), E_FAIL);
        QVERIFY(image.IsNull());
    }

    // A file of exactly the size limit is still read; a symbolic link to a
    // picture is followed.
    void readsUpToTheLimitAndThroughLinks()
    {
        const QString big = m_dir.filePath(QStringLiteral("limit.bmp"));
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Bmp(ColourGlyph(), 24));
            QVERIFY(f.resize(PictureReader::kMaxFileBytes));
        }
        CImage image;
        QCOMPARE(image.Load(big), S_OK);
        QVERIFY(SameAs(image, ColourGlyph()));
        QFile::remove(big);

        const QString target = m_dir.filePath(QStringLiteral("target.png"));
        const QString link = m_dir.filePath(QStringLiteral("link.png"));
        QVERIFY(WriteFile(target, Encode(ColourGlyph(), "png")));
#ifdef _WIN32
        QSKIP("Qt makes a shortcut (.lnk) of a link on Windows, which no program follows as a file");
#endif
        QVERIFY(QFile::link(target, link));
        CImage linked;
        QCOMPARE(linked.Load(link), S_OK);
        QVERIFY(SameAs(linked, ColourGlyph()));
    }

    // The scan limit counts the scans of the marker structure: 1000 still
    // load, 1001 do not. Start-of-scan byte pairs inside a segment are no
    // scans, nor are those after the end of the image.
    void jpegScanLimit()
    {
        const QByteArray jpeg = Encode(BlockPicture(16, 32, Colours(8)), "jpeg", 90);
        QCOMPARE(WalkJpeg(jpeg).scans, 1);
        QVERIFY(WalkJpeg(jpeg).whole);
        CImage image;
        const QByteArray atLimit = JpegWithScans(PictureReader::kMaxJpegScans);
        QCOMPARE(WalkJpeg(atLimit).scans, PictureReader::kMaxJpegScans);
        QCOMPARE(image.LoadFromData(atLimit), S_OK);
        QCOMPARE(image.GetWidth(), 16);
        QCOMPARE(image.LoadFromData(JpegWithScans(PictureReader::kMaxJpegScans + 1)), E_FAIL);
        QVERIFY(image.IsNull());

        const QByteArray inComment = JpegWithExtraScanMarkers(jpeg, PictureReader::kMaxJpegScans);
        QCOMPARE(int(inComment.count(QByteArray("\xFF\xDA", 2))), PictureReader::kMaxJpegScans + 1);
        QCOMPARE(WalkJpeg(inComment).scans, 1);
        QCOMPARE(image.LoadFromData(inComment), S_OK);
        const QByteArray trailing = jpeg + JpegWithScans(PictureReader::kMaxJpegScans);
        QCOMPARE(WalkJpeg(trailing).scans, 1);
        QCOMPARE(image.LoadFromData(trailing), S_OK);
        QVERIFY(SameAs(image, QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32)));
    }

    // The scan cost, from the marker walk alone: up to 16 scans at any
    // frame size; beyond that, scans times pixels up to 800 million (23
    // scans of 5,792 x 5,792, not 24).
    void jpegScanCost_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("scans");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("16 scans of 20000 x 20000") << 20000 << 16 << true;
        QTest::newRow("17 scans of 20000 x 20000") << 20000 << 17 << false;
        QTest::newRow("23 scans of 5792 x 5792") << 5792 << 23 << true;
        QTest::newRow("24 scans of 5792 x 5792") << 5792 << 24 << false;
        QTest::newRow("990 scans of 5792 x 5792") << 5792 << 990 << false;
        QTest::newRow("800 scans of 1000 x 1000") << 1000 << 800 << true;
        QTest::newRow("801 scans of 1000 x 1000") << 1000 << 801 << false;
    }
    void jpegScanCost()
    {
        QFETCH(int, side);
        QFETCH(int, scans);
        QFETCH(bool, accepted);
        // The scans of a small picture under a frame header claiming more.
        QByteArray jpeg = JpegWithScans(scans);
        const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
        QVERIFY(sof > 0);
        const char size[4] = {char(side >> 8), char(side & 0xFF), char(side >> 8), char(side & 0xFF)};
        jpeg.replace(sof + 5, 4, QByteArray(size, 4));
        const JpegStructure::Walk walk =
            JpegStructure::Read(jpeg, {PictureReader::kMaxJpegScans, PictureReader::kJpegScansAnySize,
                                       PictureReader::kMaxJpegScanPixels, PictureReader::kMaxJpegMetadataSegments});
        QCOMPARE(walk.width, side);
        QCOMPARE(walk.height, side);
        QCOMPARE(walk.whole, accepted);
        QCOMPARE(walk.overLimit, !accepted);
        QCOMPARE(PictureReader::StructureFault(jpeg).isEmpty(), accepted);
    }

    // The JPEG metadata limit: 1000 APPn and comment segments load, 1001
    // are refused before the reader sees them.
    void jpegMetadataLimit()
    {
        const QByteArray jpeg = Encode(BlockPicture(16, 32, Colours(8)), "jpeg", 90);
        const auto withComments = [&](int count) {
            QByteArray segment("\xFF\xFE\x00\x06note", 8);
            return jpeg.left(2) + segment.repeated(count) + jpeg.mid(2);
        };
        const int limit = PictureReader::kMaxJpegMetadataSegments;
        CImage image;
        QCOMPARE(image.LoadFromData(withComments(limit - 1)), S_OK);
        QCOMPARE(image.LoadFromData(withComments(limit + 1)), E_FAIL);
        QVERIFY(image.IsNull());
    }

    // The extension picks the encoder, ignoring case; the glyph is written
    // 16 x 32 in its own colours.
    void savesByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");  // empty: nothing written
        QTest::addColumn<bool>("exact");

        QTest::newRow(".bmp") << "g.bmp" << QByteArray("bmp") << true;
        QTest::newRow(".BMP") << "G.BMP" << QByteArray("bmp") << true;
        QTest::newRow(".dib") << "g.dib" << QByteArray("bmp") << true;
        QTest::newRow(".Rle") << "g.Rle" << QByteArray("bmp") << true;
        QTest::newRow(".jpg") << "g.jpg" << QByteArray("jpeg") << false;
        QTest::newRow(".JPEG") << "g.JPEG" << QByteArray("jpeg") << false;
        QTest::newRow(".jpe") << "g.jpe" << QByteArray("jpeg") << false;
        QTest::newRow(".jfif") << "g.jfif" << QByteArray("jpeg") << false;
        QTest::newRow(".tif") << "g.tif" << QByteArray("tiff") << true;
        QTest::newRow(".TIFF") << "g.TIFF" << QByteArray("tiff") << true;
        QTest::newRow(".png") << "g.png" << QByteArray("png") << true;
        QTest::newRow(".Png") << "g2.Png" << QByteArray("png") << true;
        QTest::newRow(".gif") << "g.gif" << QByteArray() << false;
        QTest::newRow(".webp") << "g.webp" << QByteArray() << false;
        QTest::newRow(".txt") << "g.txt" << QByteArray() << false;
        QTest::newRow("no extension") << "glyph" << QByteArray() << false;
        QTest::newRow("dot only in the folder") << "d.png/glyph" << QByteArray() << false;
        QTest::newRow("trailing dot") << "glyph." << QByteArray() << false;
    }

    void savesByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, exact);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("d.png")));
        const QString path = dir.filePath(name);
        CImage image;
        image.Attach(ColourGlyph());
        const HRESULT hr = image.Save(path);
        // Writing leaves the glyph as it was.
        QVERIFY(SameAs(image, ColourGlyph()));
        if (format.isEmpty()) {
            QCOMPARE(hr, E_FAIL);
            QVERIFY(!QFile::exists(path));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
            return;
        }
        QCOMPARE(hr, S_OK);
        QCOMPARE(FormatOfFile(path), format);
        const QImage back = QImage::fromData(ReadAll(path)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back.size(), QSize(16, 32));
        if (exact) {
            QVERIFY(back == ColourGlyph());
            return;
        }
        // JPEG: near the glyph's colours on average, and in colour: the red
        // and blue blocks are still red and blue.
        qint64 error = 0;
        const QImage glyph = ColourGlyph();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb a = glyph.pixel(x, y);
                const QRgb b = back.pixel(x, y);
                error += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        QVERIFY2(error / (16 * 32 * 3) < 24, qPrintable(QString::number(error / (16 * 32 * 3))));
        const KeptColours kept = CountKeptColours(glyph, back);
        QVERIFY(kept.red > 20);
        QVERIFY(kept.blue > 20);
    }

    // A save that cannot write fails, writes nothing and leaves an
    // existing file whole.
    void failedWrites()
    {
        CImage image;
        image.Attach(ColourGlyph());
        // Folders that cannot take the file, for every user.
        const QString plainFile = m_dir.filePath(QStringLiteral("plain.txt"));
        QVERIFY(WriteFile(plainFile, "x"));
        QStringList unwritable = {m_dir.filePath(QStringLiteral("no/such/folder/g.bmp")), plainFile + "/g.bmp"};
#ifndef _WIN32
        unwritable << QStringLiteral("/proc/veltrin-glyph.bmp");
#endif
        for (const QString& path : unwritable) {
            QCOMPARE(image.Save(path), E_FAIL);
            QVERIFY(!QFile::exists(path));
        }
        QCOMPARE(ReadAll(plainFile), QByteArray("x"));

        // An existing file, and a write that fails part way: the process may
        // write no more than 100 bytes to any file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.bmp"));
        const QByteArray old = Bmp(BlockPicture(16, 32, Colours(2)), 1);
        QVERIFY(WriteFile(path, old));
#ifndef _WIN32
        // (The file-size limit, RLIMIT_FSIZE, is POSIX.)
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const HRESULT hr = image.Save(path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(hr, E_FAIL);
        QCOMPARE(ReadAll(path), old);
        // No half-written file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bmp")});
#endif

        // The same save with room to write replaces the file.
        QCOMPARE(image.Save(path), S_OK);
        QVERIFY(QImage(path).convertToFormat(QImage::Format_RGB32) == ColourGlyph());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestPictureFiles)
#include "tst_picturefiles.moc"
