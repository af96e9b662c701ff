// The WebP decoder against libwebp's own decode of the whole picture: for a
// table of lossy and lossless files, with and without alpha, of several
// shapes, and for the project's WebP fixtures, the rows handed on in bands
// of every size are the whole decode's, bit for bit; an animation gives
// its first frame at its place on the canvas (a fixture made once with libwebp's mux library, checked against
// hand-worked pixels).

#include "tests/support/HostilePictures.h"
#include "tests/support/PictureBytes.h"

#include "glyph/LoadGlyph.h"
#include "picture/PictureReader.h"
#include "picture/core/ImageSink.h"
#include "picture/core/PictureLimits.h"
#include "picture/webp/WebpDecoder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <webp/decode.h>
#include <webp/encode.h>

#include <cstring>
#include <vector>

namespace {

// Pixels that no encoder can make much of: a hash of the place, with a
// gradient under it so that the chroma varies across rows too.
std::vector<uint8_t> Noise(int w, int h, int bpp)
{
    std::vector<uint8_t> px(std::size_t(w) * h * bpp);
    quint32 state = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (std::size_t(y) * w + x) * bpp;
            for (int c = 0; c < bpp; ++c) {
                state = state * 1103515245u + 12345u;
                p[c] = uint8_t((state >> 24) / 2 + (x * 3 + y * 5 + c * 40) % 128);
            }
        }
    }
    return px;
}

QByteArray Encoded(uint8_t* data, std::size_t size)
{
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    WebPFree(data);
    return out;
}

QByteArray Lossy(int w, int h, bool alpha)
{
    const std::vector<uint8_t> px = Noise(w, h, alpha ? 4 : 3);
    uint8_t* out = nullptr;
    const std::size_t size =
        alpha ? WebPEncodeRGBA(px.data(), w, h, w * 4, 60, &out) : WebPEncodeRGB(px.data(), w, h, w * 3, 60, &out);
    return Encoded(out, size);
}

QByteArray Lossless(int w, int h, bool alpha)
{
    const std::vector<uint8_t> px = Noise(w, h, alpha ? 4 : 3);
    uint8_t* out = nullptr;
    const std::size_t size = alpha ? WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &out)
                                   : WebPEncodeLosslessRGB(px.data(), w, h, w * 3, &out);
    return Encoded(out, size);
}

// libwebp's decode of the whole picture in one buffer, in the layout the
// decoder hands on (Format_RGB888, or Format_ARGB32 with alpha).
QImage WholeDecode(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes, std::size_t(data.size()), &features) != VP8_STATUS_OK)
        return QImage();
    const bool alpha = features.has_alpha;
    QImage image(features.width, features.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int stride = int(image.bytesPerLine());
    uint8_t* const to = image.bits();
    const std::size_t room = std::size_t(image.sizeInBytes());
    const uint8_t* got = nullptr;
    if (!alpha)
        got = WebPDecodeRGBInto(bytes, std::size_t(data.size()), to, room, stride);
    else if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        got = WebPDecodeBGRAInto(bytes, std::size_t(data.size()), to, room, stride);
    else
        got = WebPDecodeARGBInto(bytes, std::size_t(data.size()), to, room, stride);
    return got ? image : QImage();
}

QImage BandedDecode(const QByteArray& data, qint64 bandBytes, QString* why = nullptr)
{
    ImageSink sink;
    QString reason;
    if (!WebpDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeBytes, &reason,
                             bandBytes)) {
        if (why)
            *why = reason;
        return QImage();
    }
    return sink.TakeImage();
}

QByteArray FirstFrameFixture()
{
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/first_frame.webp"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestWebpDecoder : public QObject {
    Q_OBJECT

private slots:
    void bandsGiveTheWholeDecode_data()
    {
        QTest::addColumn<QByteArray>("data");
        for (const QSize size : {QSize(45, 83), QSize(64, 64), QSize(300, 7), QSize(1, 17), QSize(17, 1)}) {
            const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::addRow("lossy %s", name.constData()) << Lossy(size.width(), size.height(), false);
            QTest::addRow("lossy with alpha %s", name.constData()) << Lossy(size.width(), size.height(), true);
            QTest::addRow("lossless %s", name.constData()) << Lossless(size.width(), size.height(), false);
            QTest::addRow("lossless with alpha %s", name.constData()) << Lossless(size.width(), size.height(), true);
        }
        // The project's WebP fixtures: Qt's writer's, lossy and lossless.
        const QImage eight = picturebytes::BlockPicture(45, 83, {qRgb(0, 0, 0), qRgb(250, 30, 20), qRgb(20, 240, 40)});
        QTest::newRow("Qt's lossy") << picturebytes::Encode(eight, "webp", 80);
        QTest::newRow("Qt's lossless") << picturebytes::Encode(eight, "webp", 100);
        for (const hostile::NamedBytes& v : hostile::ValidPictures())
            if (v.name.endsWith(QLatin1String(".webp")))
                QTest::newRow(qPrintable(v.name)) << v.bytes;
        const QDir corpus(QStringLiteral(VELTRIN_SOURCE_DIR "/fuzz/corpus/picture_load"));
        for (const QFileInfo& f : corpus.entryInfoList({QStringLiteral("*.webp")}, QDir::Files)) {
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(QStringLiteral("corpus ") + f.fileName())) << file.readAll();
        }
    }

    void bandsGiveTheWholeDecode()
    {
        QFETCH(QByteArray, data);
        const QImage whole = WholeDecode(data);
        QVERIFY(!whole.isNull());
        // Bands of 2, 4, 6, 10 and 16 rows (a band of 3 rows is 2; a
        // lossless picture's bands are half as many rows, and at least 2),
        // and the usual band, which holds each of these pictures whole.
        const qint64 row = qint64(whole.width()) * (whole.hasAlphaChannel() ? 4 : 3);
        for (const qint64 rows : {2, 3, 4, 6, 10, 16}) {
            const QImage banded = BandedDecode(data, rows * row);
            QVERIFY2(banded == whole, qPrintable(QStringLiteral("bands of %1 rows").arg(rows)));
            QCOMPARE(banded.format(), whole.format());
        }
        QCOMPARE(BandedDecode(data, WebpDecoder::kBandBytes), whole);
        // What the reader gives is the same picture.
        QCOMPARE(PictureReader::Decode(data), whole);
    }

    void animationGivesItsFirstFrame_data()
    {
        QTest::addColumn<qint64>("bandBytes");
        QTest::newRow("whole") << WebpDecoder::kBandBytes;
        QTest::newRow("bands of 2 rows") << qint64(2 * 6 * 4);
    }

    void animationGivesItsFirstFrame()
    {
        // A 16 x 32 canvas with an opaque black background colour; its first
        // frame is 6 x 4 at (2, 4), the left half opaque black, the right
        // half transparent; its second frame is the whole canvas, black.
        QFETCH(qint64, bandBytes);
        const QByteArray data = FirstFrameFixture();
        QVERIFY(!data.isEmpty());
        QString why;
        const QImage picture = BandedDecode(data, bandBytes, &why);
        QVERIFY2(!picture.isNull(), qPrintable(why));
        QCOMPARE(picture.size(), QSize(16, 32));
        QCOMPARE(picture.format(), QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool ink = x >= 2 && x < 5 && y >= 4 && y < 8;
                QVERIFY2(picture.pixel(x, y) == (ink ? 0xFF000000u : 0x00000000u),
                         qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(picture.pixel(x, y), 8, 16)));
            }
        }
    }

    void animationLoadsAsAGlyph()
    {
        // Transparent is white in the glyph: ink in columns 2 to 4 of rows
        // 4 to 7 only.
        const GlyphLoad load = DecodeGlyphData(FirstFrameFixture());
        QVERIFY2(load.ok(), qPrintable(load.reason));
        QCOMPARE(load.pictureSize, QSize(16, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(load.glyph.pixel(x, y) == qRgb(0, 0, 0), x >= 2 && x < 5 && y >= 4 && y < 8);
    }

    void cutOffAnimationIsDamaged_data()
    {
        QTest::addColumn<int>("keep");
        const int size = int(FirstFrameFixture().size());
        // In the first frame, in the second, and its last byte gone.
        QTest::newRow("in the first frame") << 80;
        QTest::newRow("in the second frame") << 120;
        QTest::newRow("last byte") << size - 1;
    }

    void cutOffAnimationIsDamaged()
    {
        QFETCH(int, keep);
        QString why;
        QVERIFY(BandedDecode(FirstFrameFixture().left(keep), WebpDecoder::kBandBytes, &why).isNull());
        QCOMPARE(why, QStringLiteral("damaged or cut off"));
    }
};

QTEST_GUILESS_MAIN(TestWebpDecoder)
#include "tst_webpdecoder.moc"
