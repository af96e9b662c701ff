// A load of a picture at the pixel limit, 256 megapixels (85 for a raw PPM,
// whose 3 bytes a pixel meet the 256 MB file limit first), of every type and
// in three shapes (square, 1 x N, N x 1, or the narrowest the type's header
// holds) takes bounded memory: it succeeds with the process's address space
// capped at what it has plus a fixed allowance.

#include "glyph/AreaResampler.h"
#include "glyph/LoadGlyph.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "picture/PictureReader.h"
#include "tests/support/AddressSpaceCap.h"
#include "tests/robustness/BigPictures.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

constexpr qint64 kPixels = PictureReader::kMaxPixels;
constexpr unsigned long long kMB = 1024ULL * 1024;

}  // namespace

class TestBigPictures : public QObject {
    Q_OBJECT
private slots:
    void loadsInBoundedMemory_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("roomMb");
        QTest::addColumn<QString>("reason");
        // Every registered codec's kinds; a codec without any gets a row of
        // its own format, which fails until BigPictures can make its files.
        QStringList types;
        for (const PictureCodec* codec : PictureCodecs::All()) {
            const QStringList kinds = bigpictures::KindsOf(codec->Format());
            types << (kinds.isEmpty() ? QStringList{QString::fromLatin1(codec->Format())} : kinds);
        }
        for (const QString& type : types) {
            // The pixel limit, or what the file limit leaves (a raw PPM).
            const qint64 pixels = std::min(kPixels, bigpictures::MaxPixels(type));
            const int side = int(std::sqrt(double(pixels)));
            const int longest = bigpictures::MaxSide(type) ? bigpictures::MaxSide(type) : int(pixels);
            const int shortest = int(pixels / longest);
            // Every type is decoded a row, a strip or a band of rows (WebP,
            // at most 64 MiB) at a time. (libwebp keeps 4 bytes a pixel of
            // its own for a lossless picture of many colours; these white
            // ones take a palette of one.)
            const int room = 200;
            // An N x 1 row is held whole by the decoder (up to 256 MB for a
            // byte a pixel, 255 MB for the raw PPM's 85 million colour
            // pixels); the resampler reads it a glyph column at a time.
            const int wideRoom = longest > 100'000 ? 400 : 200;
            QTest::addRow("%s square", qPrintable(type)) << type << side << side << room << QString();
            if (type == QLatin1String("webp"))
                continue;  // its longest side makes the shapes near square
            QTest::addRow("%s tall", qPrintable(type)) << type << shortest << longest << room << QString();
            // A fax-coded TIFF row of 256 million pixels too: libtiff's fax
            // decoder would keep 16 bytes a pixel of it for its runs (4 GB),
            // so the TIFF decoder reads such rows itself, two rows of bits
            // at a time.
            QTest::addRow("%s wide", qPrintable(type)) << type << longest << shortest << wideRoom << QString();
        }
    }
    void loadsInBoundedMemory()
    {
        QFETCH(QString, type);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, roomMb);
        QFETCH(QString, reason);
#ifdef _WIN32
        Q_UNUSED(type);
        Q_UNUSED(width);
        Q_UNUSED(height);
        Q_UNUSED(roomMb);
        Q_UNUSED(reason);
        QSKIP("the bound is checked under an address-space cap (RLIMIT_AS), which is POSIX");
#else
        if (AddressSpaceCap::Sanitized())
            QSKIP("the address sanitizer's shadow memory does not fit under an address-space cap");
        const QByteArray bytes = bigpictures::Make(type, width, height);
        QVERIFY(!bytes.isEmpty());
        GlyphLoad load;
        {
            const AddressSpaceCap::Room room(static_cast<unsigned long long>(roomMb) * kMB);
            QVERIFY(room.ok());
            load = DecodeGlyphData(bytes);
        }
        QCOMPARE(load.reason, reason);
        if (!reason.isEmpty())
            return;
        QCOMPARE(load.pictureSize, QSize(width, height));
        // All white: every glyph pixel is white.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(load.glyph.pixel(x, y), qRgb(255, 255, 255));
#endif
    }

    void rowWithoutRoomIsRefusedNotThrown()
    {
        // A wide row whose working memory cannot be had: the resampler
        // reports it and gives no glyph instead of letting the allocation
        // failure escape into the decoder that feeds it.
#ifdef _WIN32
        QSKIP("the bound is checked under an address-space cap (RLIMIT_AS), which is POSIX");
#else
        if (AddressSpaceCap::Sanitized())
            QSKIP("the address sanitizer's shadow memory does not fit under an address-space cap");
        // A glyph column of this row is 16 million pixels, 48 MB when read
        // as colour bytes: more than the C library ever serves from memory
        // it already holds (its threshold for fresh mappings stops at 32
        // MB), so the cap stops it whatever ran before.
        const int width = int(kPixels);
        QImage row(width, 1, QImage::Format_Mono);
        QVERIFY(!row.isNull());
        row.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        row.fill(1);
        {
            AreaResampler starved(width, 1, 16, 32);
            QVERIFY(starved.IsValid());
            {
                const AddressSpaceCap::Room room(4 * kMB);
                QVERIFY(room.ok());
                starved.AddRow(row, 0);
            }
            QVERIFY(starved.OutOfMemory());
            QVERIFY(!starved.IsValid());
            QVERIFY(starved.Result().isNull());
        }
        AreaResampler fed(width, 1, 16, 32);
        fed.AddRow(row, 0);
        QVERIFY(!fed.OutOfMemory());
        const QImage glyph = fed.Result();
        QCOMPARE(glyph.size(), QSize(16, 32));
        QCOMPARE(glyph.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(glyph.pixel(15, 31), qRgb(255, 255, 255));
#endif
    }
};

QTEST_GUILESS_MAIN(TestBigPictures)
#include "tst_bigpictures.moc"
