// What a decode holds at its peak, measured as the growth of the peak
// resident size (Linux's VmHWM, reset through /proc/self/clear_refs) while
// a picture is decoded into a sink that keeps nothing: a progressive JPEG
// no more than the coefficients libjpeg must keep for it (2 bytes a
// sample) and a tenth; a lossy WebP its bands, not the whole picture; a
// lossless WebP no more than libwebp's own 4 bytes a pixel and a tenth.

#include "tests/picture/EncodedPictures.h"
#include "tests/support/AddressSpaceCap.h"

#include "picture/PictureReader.h"
#include "picture/core/PictureLimits.h"
#include "picture/core/PictureSink.h"
#include "picture/webp/WebpDecoder.h"

#include <QFile>
#include <QtTest>

#include <webp/encode.h>

#include <functional>
#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The peak resident size (VmHWM) in bytes; 0 where /proc does not tell it.
qint64 PeakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Sets the peak resident size back to what is resident now (Linux).
bool ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

// A sink that keeps one row and a sum over the rows, so that a decoder
// that skipped rows or wrote nothing shows.
class RowSink : public PictureSink {
public:
    bool Start(int width, int, QImage::Format, const QList<QRgb>&) override
    {
        m_row.resize(std::size_t(width) * 4);
        return true;
    }
    uchar* Row(int) override { return m_row.data(); }
    void RowDone(int) override
    {
        ++rows;
        for (uchar b : m_row)
            sum += b;
    }
    bool KeepsAllRows() const override { return false; }
    int rows = 0;
    qint64 sum = 0;

private:
    std::vector<uchar> m_row;
};

// How much the peak resident size grew while decode ran; -1 where it
// cannot be measured here.
qint64 PeakGrowth(const std::function<void()>& decode)
{
#ifdef __GLIBC__
    // The C library keeps memory given back to it (the encoder's) resident
    // for the next allocations, which would then not show in the peak.
    malloc_trim(0);
#endif
    if (!ResetPeakResident() || PeakResident() == 0)
        return -1;
    const qint64 before = PeakResident();
    decode();
    const qint64 grew = PeakResident() - before;
    qInfo("the peak resident size grew by %lld bytes", grew);
    return grew;
}

QByteArray Encoded(uint8_t* data, std::size_t size)
{
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    WebPFree(data);
    return out;
}

}  // namespace

class TestDecodeMemory : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
#ifdef _WIN32
        QSKIP("the peak resident size is read from Linux's /proc");
#endif
        if (AddressSpaceCap::Sanitized())
            QSKIP("the address sanitizer's own memory is counted in the peak");
        if (!ResetPeakResident() || PeakResident() == 0)
            QSKIP("the peak resident size cannot be reset here (Linux's /proc/self/clear_refs)");
    }

    void progressiveJpegHoldsItsCoefficients()
    {
        // 2,048 x 2,048 colour pixels, 4:4:4, progressive: libjpeg keeps
        // every coefficient of the frame until the last scan, 2 bytes a
        // sample, 25.2 MB; nothing else of the size of the picture is held.
        const int side = 2048;
        const QByteArray data = encoded::Jpeg(side, side, {encoded::JpegColours::Rgb, true, 1, 1}, 7);
        QVERIFY(!data.isEmpty());
        RowSink sink;
        bool ok = false;
        const qint64 grew = PeakGrowth([&] { ok = PictureReader::Decode(data, sink); });
        QVERIFY(ok);
        QCOMPARE(sink.rows, side);
        QVERIFY(sink.sum > 0);
        const qint64 coefficients = qint64(side) * side * 3 * 2;
        QVERIFY2(grew <= coefficients * 11 / 10,
                 qPrintable(QStringLiteral("%1 bytes for %2 of coefficients").arg(grew).arg(coefficients)));
        // It does hold them: the bound is not met by holding nothing.
        QVERIFY2(grew >= coefficients * 9 / 10, qPrintable(QStringLiteral("%1 bytes").arg(grew)));
    }

    void lossyWebpHoldsABand()
    {
        // 4,096 x 4,096 lossy pixels, 48 MB in 3 bytes a pixel, decoded in
        // bands of 1 MiB: the peak grows by far less than the whole picture.
        std::vector<uint8_t> grey(std::size_t(4096) * 4096 * 3);
        for (std::size_t i = 0; i < grey.size(); ++i)
            grey[i] = uint8_t(i / 3 % 4096 / 16);
        uint8_t* out = nullptr;
        const QByteArray data = Encoded(out, WebPEncodeRGB(grey.data(), 4096, 4096, 4096 * 3, 75, &out));
        std::vector<uint8_t>().swap(grey);
        QVERIFY(!data.isEmpty());
        RowSink sink;
        bool ok = false;
        QString why;
        const qint64 grew = PeakGrowth([&] {
            ok = WebpDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeBytes, &why, kMiB);
        });
        QVERIFY2(ok, qPrintable(why));
        QCOMPARE(sink.rows, 4096);
        QVERIFY(sink.sum > 0);
        QVERIFY2(grew < 16 * kMiB, qPrintable(QStringLiteral("%1 bytes").arg(grew)));
    }

    void losslessWebpHoldsLibwebpsOwnNeed()
    {
        // 2,048 x 2,048 lossless pixels of more colours than a palette
        // holds: libwebp keeps 4 bytes a pixel of its own, 16.8 MB; the
        // pixels handed on, 12.6 MB in 3 bytes a pixel, are held a band at
        // a time, so the peak grows by at most a tenth more.
        const int side = 2048;
        WebPConfig config;
        QVERIFY(WebPConfigInit(&config));
        config.lossless = 1;
        config.method = 0;
        config.quality = 0;
        WebPPicture picture;
        QVERIFY(WebPPictureInit(&picture));
        picture.use_argb = 1;
        picture.width = side;
        picture.height = side;
        QVERIFY(WebPPictureAlloc(&picture));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.argb[std::size_t(y) * picture.argb_stride + x] =
                    0xFF000000u | quint32(x & 255) << 16 | quint32(y & 255) << 8 | quint32((x >> 8) * 5 + (y >> 8) * 3);
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        const bool encoded = WebPEncode(&config, &picture);
        WebPPictureFree(&picture);
        const QByteArray data = Encoded(writer.mem, writer.size);
        QVERIFY(encoded && !data.isEmpty());
        RowSink sink;
        bool ok = false;
        QString why;
        const qint64 grew = PeakGrowth([&] {
            ok = WebpDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeBytes, &why, kMiB);
        });
        QVERIFY2(ok, qPrintable(why));
        QCOMPARE(sink.rows, side);
        QVERIFY(sink.sum > 0);
        const qint64 own = qint64(side) * side * 4;
        QVERIFY2(grew <= own * 11 / 10, qPrintable(QStringLiteral("%1 bytes for libwebp's %2").arg(grew).arg(own)));
    }
};

QTEST_GUILESS_MAIN(TestDecodeMemory)
#include "tst_decodememory.moc"
