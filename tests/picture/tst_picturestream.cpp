// Pictures read as they are decoded: a load from a regular file or from a
// stream (standard input, a pipe: a device that cannot seek and hands its
// bytes over a few at a time) gives the very pixels and the very reasons a
// load of the whole file's bytes gives, for every fixture there is; the
// bitmaps and raw portable maps are decoded before their files are read
// whole; a file cut off is refused as damaged also when rows reached the
// sink; a stream past the file-size limit is refused without being held;
// and large files load with far less memory than their size.

#include "glyph/GlyphLoad.h"
#include "glyph/LoadGlyph.h"
#include "picture/core/ImageSink.h"
#include "picture/PictureReader.h"
#include "picture/PictureStreamLoad.h"
#include "tests/support/AddressSpaceCap.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/VerdictPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

const QString kDamaged = QStringLiteral("damaged or cut off");
const QString kUnreadable = QStringLiteral("cannot be read");

// A stream as a pipe gives it: it cannot seek and hands over at most piece
// bytes a read. After bytes come tailBytes bytes of tailFill, made as they
// are read, so that a stream of any length takes no memory.
class PipeDevice : public QIODevice {
public:
    explicit PipeDevice(QByteArray bytes, qint64 piece = 7, qint64 tailBytes = 0, char tailFill = 0)
        : m_bytes(std::move(bytes)), m_piece(piece), m_tailBytes(tailBytes), m_tailFill(tailFill)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // The bytes handed over so far.
    qint64 Served() const { return m_at; }

protected:
    qint64 readData(char* into, qint64 n) override
    {
        const qint64 total = m_bytes.size() + m_tailBytes;
        n = std::min({n, m_piece, total - m_at});
        const qint64 fromBytes = std::clamp<qint64>(m_bytes.size() - m_at, 0, n);
        std::memcpy(into, m_bytes.constData() + m_at, std::size_t(fromBytes));
        std::memset(into + fromBytes, m_tailFill, std::size_t(n - fromBytes));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_tailBytes;
    char m_tailFill;
    qint64 m_at = 0;
};

// Keeps the picture as ImageSink does and notes how many bytes of a pipe
// had been handed over when the decoder started the picture.
class StartWatch : public ImageSink {
public:
    explicit StartWatch(const PipeDevice* pipe = nullptr) : m_pipe(pipe) {}
    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override
    {
        m_started = true;
        m_servedAtStart = m_pipe ? m_pipe->Served() : -1;
        return ImageSink::Start(width, height, format, colours);
    }
    bool Started() const { return m_started; }
    qint64 ServedAtStart() const { return m_servedAtStart; }

private:
    const PipeDevice* m_pipe;
    bool m_started = false;
    qint64 m_servedAtStart = -1;
};

QByteArray EncodeBmp(const QImage& picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    return writer.write(picture) ? buffer.data() : QByteArray();
}

quint32 Le32At(const QByteArray& b, int at)
{
    quint32 v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return qFromLittleEndian(v);
}

// The same uncompressed bitmap with its rows stored top-down (a negative
// height).
QByteArray TopDown(const QByteArray& bmp)
{
    const quint32 offBits = Le32At(bmp, 10);
    const qint32 width = qint32(Le32At(bmp, 18));
    const qint32 height = qint32(Le32At(bmp, 22));
    const int bpp = quint8(bmp[28]) | quint8(bmp[29]) << 8;
    const int stride = (width * bpp + 31) / 32 * 4;
    QByteArray out = bmp.left(int(offBits));
    const qint32 flipped = qToLittleEndian(-height);
    std::memcpy(out.data() + 22, &flipped, 4);
    for (int r = height - 1; r >= 0; --r)
        out += bmp.mid(int(offBits) + r * stride, stride);
    return out;
}

// A 13 x 9 picture of many colours: its rows need padding at every depth.
QImage Pattern()
{
    QImage picture(13, 9, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y * 29) & 0xFF, (200 - x * 13) & 0xFF));
    return picture;
}

// Uncompressed bitmaps of every depth Qt writes, stored bottom-up and
// top-down, with room in their rows.
QList<hostile::NamedBytes> BitmapKinds()
{
    const QImage pattern = Pattern();
    const QList<std::pair<const char*, QImage>> depths = {
        {"1-bit", pattern.convertToFormat(QImage::Format_Mono)},
        {"8-bit", pattern.convertToFormat(QImage::Format_Indexed8)},
        {"24-bit", pattern},
        {"32-bit-alpha", pattern.convertToFormat(QImage::Format_ARGB32)},
        {"8-bit-ink", verdicts::Ink().convertToFormat(QImage::Format_Indexed8)},
    };
    QList<hostile::NamedBytes> out;
    for (const auto& [name, picture] : depths) {
        const QByteArray bmp = EncodeBmp(picture);
        out.append({QStringLiteral("%1-bottom-up.bmp").arg(QLatin1String(name)), bmp});
        out.append({QStringLiteral("%1-top-down.bmp").arg(QLatin1String(name)), TopDown(bmp)});
    }
    return out;
}

// Every valid fixture there is.
QList<hostile::NamedBytes> ValidFixtures()
{
    return BitmapKinds() + verdicts::ValidInk() + hostile::ValidPictures() + hostile::QuirkyValidPictures();
}

// Every fixture that is refused for a reason of its own, damaged or
// hostile.
QList<hostile::NamedBytes> RefusedFixtures()
{
    QList<hostile::NamedBytes> all;
    for (const verdicts::Refusal& f : verdicts::Refused())
        all.append({f.name, f.bytes});
    return all + hostile::DamagedPictures() + hostile::HostileHeaders();
}

// Whether a fixture is of a kind decoded from a stream: an uncompressed
// bitmap (stored top-down, for a stream that cannot seek) or a raw map.
bool Streamed(const QByteArray& bytes, bool canSeek)
{
    if (bytes.startsWith("BM") && bytes.size() >= 34) {
        const quint32 compression = Le32At(bytes, 30);
        const bool topDown = qint32(Le32At(bytes, 22)) < 0;
        return (compression == 0 || compression == 3) && (canSeek || topDown);
    }
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '4' && bytes[1] <= '6';
}

// A head that holds a fixture's header (and a bitmap's colour table), so
// that a kind decoded from a stream is.
qint64 StreamHead(const QByteArray& bytes)
{
    return bytes.startsWith("BM") && bytes.size() >= 14 ? std::max<qint64>(64, Le32At(bytes, 10) + 1) : 64;
}

// The whole file's load, as the bytes of a picture already read give it.
QString LoadWhole(const QByteArray& bytes, QImage& picture)
{
    QString reason;
    picture = PictureReader::Decode(bytes, &reason);
    return reason;
}

// A white bitmap of width x height 8-bit pixels (a grey table), its rows
// stored top-down or bottom-up: the header and table, then the rows, which
// are all 0xFF.
QByteArray BigBmpHead(int width, int height, bool topDown)
{
    QByteArray head = "BM";
    auto le32 = [&head](quint32 v) {
        for (int i = 0; i < 4; ++i)
            head += char((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&head](quint16 v) {
        head += char(v & 0xFF);
        head += char(v >> 8);
    };
    const quint32 offBits = 14 + 40 + 1024;
    const quint32 stride = (quint32(width) + 3) / 4 * 4;
    le32(offBits + stride * quint32(height));
    le32(0);
    le32(offBits);
    le32(40);
    le32(quint32(width));
    le32(quint32(topDown ? -height : height));
    le16(1);
    le16(8);
    le32(0);
    le32(stride * quint32(height));
    le32(2835);
    le32(2835);
    le32(256);
    le32(0);
    for (int i = 0; i < 256; ++i)
        head += QByteArray(3, char(i)) + '\0';
    return head;
}

#ifndef _WIN32
// Writes head and then bytes of fill to path, a row's worth at a time.
bool WriteBig(const QString& path, const QByteArray& head, qint64 bytes, char fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    const QByteArray chunk(1 << 20, fill);
    for (qint64 left = bytes; left > 0; left -= chunk.size()) {
        const qint64 n = std::min<qint64>(left, chunk.size());
        if (file.write(chunk.constData(), n) != n)
            return false;
    }
    return file.flush();
}
#endif

}  // namespace

class TestPictureStream : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // From a file and from a pipe, the whole file's reason, and on success
    // its pixels in its format: for the kinds decoded from a stream with
    // heads shorter than a header, about a header and longer than most
    // fixtures, for the others (read whole after the head) with one.
    void streamedLoadsAsWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : ValidFixtures())
            QTest::newRow(qPrintable(f.name)) << f.bytes;
    }
    void streamedLoadsAsWhole() { CompareWithWhole(); }
    // The first half, and all but the last byte, of each valid fixture.
    void streamedCutsAsWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : ValidFixtures()) {
            QTest::newRow(qPrintable(f.name + QStringLiteral(" half"))) << f.bytes.left(f.bytes.size() / 2);
            QTest::newRow(qPrintable(f.name + QStringLiteral(" chopped"))) << f.bytes.chopped(1);
        }
    }
    void streamedCutsAsWhole() { CompareWithWhole(); }
    void streamedRefusalsAsWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : RefusedFixtures())
            QTest::newRow(qPrintable(f.name)) << f.bytes;
    }
    void streamedRefusalsAsWhole() { CompareWithWhole(); }

    // A bitmap's or raw map's picture starts when no more than its head
    // (its header and colour table) is read from a pipe, unless its rows are
    // stored bottom-up; other kinds (plain maps, bottom-up bitmaps) are read
    // whole first.
    void decodedBeforeReadWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QList<hostile::NamedBytes> kinds = BitmapKinds() + verdicts::ValidInk() + hostile::ValidPictures();
        for (const hostile::NamedBytes& f : kinds) {
            if (f.bytes.size() > StreamHead(f.bytes) && (f.bytes.startsWith("BM") || f.bytes.startsWith("P")))
                QTest::newRow(qPrintable(f.name)) << f.bytes;
        }
    }
    void decodedBeforeReadWhole()
    {
        QFETCH(QByteArray, bytes);
        const qint64 head = StreamHead(bytes);
        PipeDevice pipe(bytes);
        StartWatch sink(&pipe);
        QCOMPARE(PictureStreamLoad::Load(pipe, -1, sink, kUnreadable, head), QString());
        QVERIFY(sink.Started());
        QCOMPARE(sink.ServedAtStart(), Streamed(bytes, false) ? head : qint64(bytes.size()));
    }

    // Cut off at the end, in the middle of a row or at a row's end: from a
    // pipe the rows before the cut reach the sink, and the load is refused
    // as damaged all the same, the glyph load keeping nothing; from a file,
    // whose size tells the cut first, no row is decoded.
    void cutOffIsRefusedAsDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : BitmapKinds() + verdicts::ValidInk() + hostile::ValidPictures()) {
            for (const int cut : {1, 17, 100}) {
                const QByteArray bytes = f.bytes.chopped(std::min<qsizetype>(cut, f.bytes.size()));
                // Cut past the head, within the rows; the last row's padding
                // may be left off.
                QImage whole;
                if (Streamed(bytes, false) && bytes.size() > StreamHead(bytes) + 1
                    && LoadWhole(bytes, whole) == kDamaged)
                    QTest::addRow("%s less %d", qPrintable(f.name), cut) << bytes;
            }
        }
    }
    void cutOffIsRefusedAsDamaged()
    {
        QFETCH(QByteArray, bytes);
        QImage whole;
        QCOMPARE(LoadWhole(bytes, whole), kDamaged);
        {
            PipeDevice pipe(bytes);
            StartWatch sink(&pipe);
            QCOMPARE(PictureStreamLoad::Load(pipe, -1, sink, kUnreadable, StreamHead(bytes)), kDamaged);
            QVERIFY(sink.Started());
        }
        {
            PipeDevice pipe(bytes);
            const GlyphLoad load = DecodeGlyphStream(pipe, kUnreadable);
            QCOMPARE(load.reason, kDamaged);
            QVERIFY(!load.ok());
            QVERIFY(load.glyph.isNull());
            QCOMPARE(load.pictureSize, QSize());
        }
        const QString path = m_dir.filePath(QStringLiteral("cut"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
        out.close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        StartWatch sink;
        QCOMPARE(PictureStreamLoad::Load(file, file.size(), sink, kUnreadable, StreamHead(bytes)), kDamaged);
        QVERIFY(!sink.Started());
    }

    // A picture followed by more bytes than the file-size limit allows is
    // refused for its length, as when it is read whole, without holding it;
    // a stream that starts as no accepted type is refused at once.
    void streamPastTheLimit()
    {
        const QByteArray pgm = QByteArray("P5 16 32 255\n") + QByteArray(16 * 32, char(0xFF));
        const qint64 limit = PictureReader::kMaxFileBytes;
        {
            PipeDevice warm(pgm);
            QCOMPARE(DecodeGlyphStream(warm, kUnreadable).reason, QString());
        }
#ifdef Q_OS_UNIX
        const bool capped = AddressSpaceCap::VirtualSize() != 0 && !AddressSpaceCap::Sanitized();
#else
        const bool capped = false;  // the address-space cap (RLIMIT_AS) is POSIX
#endif
        {
            AddressSpaceCap::Room room(64ULL * 1024 * 1024);
            QVERIFY(!capped || room.ok());
            PipeDevice longer(pgm, 1 << 20, limit - pgm.size() + 1);
            const GlyphLoad past = DecodeGlyphStream(longer, kUnreadable);
            PipeDevice atLimit(pgm, 1 << 20, limit - pgm.size());
            const GlyphLoad at = DecodeGlyphStream(atLimit, kUnreadable);
            PipeDevice endless(QByteArray("not a picture"), 1 << 20, 4 * limit);
            const GlyphLoad junk = DecodeGlyphStream(endless, kUnreadable);
            const qint64 junkRead = endless.Served();
            QVERIFY(room.Lift());
            QCOMPARE(past.reason, QStringLiteral("more than 256 MB"));
            QCOMPARE(at.reason, QString());
            QCOMPARE(junk.reason, QStringLiteral("not a picture of a supported type"));
            QVERIFY(junkRead <= PictureStreamLoad::kHeadBytes);
        }
        // A type read whole is refused at the same length.
        QByteArray png;
        for (const hostile::NamedBytes& f : hostile::ValidPictures()) {
            if (f.bytes.startsWith("\x89PNG"))
                png = f.bytes;
        }
        QVERIFY(!png.isEmpty());
        PipeDevice longPng(png, 1 << 20, limit - png.size() + 1);
        QCOMPARE(DecodeGlyphStream(longPng, kUnreadable).reason, QStringLiteral("more than 256 MB"));
    }

    // The raster of a raw map starts after the one white space byte that
    // follows its last number; a comment right after that number runs to
    // the end of its line, and the line end is that byte. Hand-worked grey
    // levels of 3 x 1 graymaps.
    void rasterAfterTheLastNumber_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("grey");
        QTest::newRow("space") << QByteArray("P5 3 1 255 \x00\x80\xFF", 14) << QList<int>{0, 128, 255};
        QTest::newRow("comment, newline") << QByteArray("P5 3 1 255#x\n\x00\x80\xFF", 16) << QList<int>{0, 128, 255};
        QTest::newRow("empty comment") << QByteArray("P5 3 1 255#\n\x01\x02\x03", 15) << QList<int>{1, 2, 3};
        QTest::newRow("comment, carriage return")
            << QByteArray("P5 3 1 255# y\r\x10\x20\x30", 17) << QList<int>{16, 32, 48};
        // The carriage return ends the comment and is the byte; the line
        // feed after it is the first sample.
        QTest::newRow("comment, CR LF") << QByteArray("P5 3 1 255#z\r\n\x40\x50", 16) << QList<int>{10, 64, 80};
        // After the byte, a '#' is a sample like any other.
        QTest::newRow("newline, then #") << QByteArray("P5 3 1 255\n#x\n") << QList<int>{35, 120, 10};
        // A maxval below 255 scales: 0, 3 and 7 of 7.
        QTest::newRow("maxval 7, comment") << QByteArray("P5 3 1 7#c\n\x00\x03\x07", 14) << QList<int>{0, 109, 255};
    }
    void rasterAfterTheLastNumber()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, grey);
        QString reason;
        const QImage picture = PictureReader::Decode(bytes, &reason);
        QCOMPARE(reason, QString());
        QCOMPARE(picture.size(), QSize(3, 1));
        QCOMPARE(picture.format(), QImage::Format_Grayscale8);
        QList<int> got;
        for (int x = 0; x < 3; ++x)
            got << picture.constScanLine(0)[x];
        QCOMPARE(got, grey);
    }

    // A header cut inside the comment after its last number, or with no
    // byte after it, is damaged.
    void commentWithoutItsLineEnd()
    {
        for (const QByteArray& bytes :
             {QByteArray("P5 3 1 255#no end"), QByteArray("P5 3 1 255"), QByteArray("P4 8 1#x")}) {
            QString reason;
            QVERIFY(PictureReader::Decode(bytes, &reason).isNull());
            QCOMPARE(reason, kDamaged);
        }
    }

    // Uncompressed bitmaps and raw maps of about 100 MB load from a file,
    // and from a pipe where their rows allow, with 48 MB of address space to
    // spare: reading the whole file first would need more.
    void largeFilesLoadInLittleMemory_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("rasterBytes");
        QTest::addColumn<char>("fill");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fromPipe");
        constexpr int side = 10'000;
        const qint64 pixels = qint64(side) * side;
        const QByteArray pgm = QByteArray("P5\n10000 10000\n255\n");
        const QByteArray ppm = QByteArray("P6 5800 5800 255\n");
        for (const bool pipe : {false, true}) {
            const char* from = pipe ? "pipe" : "file";
            if (!pipe)
                QTest::addRow("bmp bottom-up, %s", from)
                    << BigBmpHead(side, side, false) << pixels << char(0xFF) << QSize(side, side) << pipe;
            QTest::addRow("bmp top-down, %s", from)
                << BigBmpHead(side, side, true) << pixels << char(0xFF) << QSize(side, side) << pipe;
            QTest::addRow("pgm, %s", from) << pgm << pixels << char(0xFF) << QSize(side, side) << pipe;
            QTest::addRow("ppm, %s", from) << ppm << qint64(5800) * 5800 * 3 << char(0xFF) << QSize(5800, 5800) << pipe;
        }
    }
    void largeFilesLoadInLittleMemory()
    {
#ifdef _WIN32
        QSKIP("the address-space cap (RLIMIT_AS) and /proc are POSIX");
#else
        QFETCH(QByteArray, head);
        QFETCH(qint64, rasterBytes);
        QFETCH(char, fill);
        QFETCH(QSize, size);
        QFETCH(bool, fromPipe);
        const QString path = m_dir.filePath(QStringLiteral("big"));
        if (!fromPipe)
            QVERIFY(WriteBig(path, head, rasterBytes, fill));
        {
            // The libraries and the load path's first allocations come
            // before the cap.
            PipeDevice warm(QByteArray("P5 16 32 255\n") + QByteArray(16 * 32, char(0xFF)));
            QCOMPARE(DecodeGlyphStream(warm, kUnreadable).reason, QString());
        }
        if (AddressSpaceCap::VirtualSize() == 0)
            QSKIP("the process's virtual size cannot be read here");
        if (AddressSpaceCap::Sanitized())
            QSKIP("the address sanitizer's shadow memory does not fit under an address-space cap");
        GlyphLoad load;
        {
            PipeDevice pipe(head, 1 << 16, rasterBytes, fill);
            AddressSpaceCap::Room room(48ULL * 1024 * 1024);
            QVERIFY(room.ok());
            load = fromPipe ? DecodeGlyphStream(pipe, kUnreadable) : DecodeGlyphFile(path);
            QVERIFY(room.Lift());
        }
        if (!fromPipe)
            QFile::remove(path);
        QCOMPARE(load.reason, QString());
        QCOMPARE(load.pictureSize, size);
        // All white: no pixel of the glyph is ink.
        const QImage glyph = load.glyph.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                QCOMPARE(glyph.pixel(x, y), qRgb(255, 255, 255));
#endif
    }

private:
    void CompareWithWhole()
    {
        QFETCH(QByteArray, bytes);
        QImage whole;
        const QString wholeReason = LoadWhole(bytes, whole);
        const QString path = m_dir.filePath(QStringLiteral("picture"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
        out.close();
        const bool ofStreamedKind = bytes.startsWith("BM") || bytes.startsWith("P");
        const QList<qint64> heads =
            ofStreamedKind ? QList<qint64>{20, 64, 300, 1100, StreamHead(bytes), PictureStreamLoad::kHeadBytes}
                           : QList<qint64>{64};
        for (const qint64 head : heads) {
            for (const bool fromFile : {true, false}) {
                ImageSink sink;
                QString reason;
                if (fromFile) {
                    QFile file(path);
                    QVERIFY(file.open(QIODevice::ReadOnly));
                    reason = PictureStreamLoad::Load(file, file.size(), sink, kUnreadable, head);
                } else {
                    PipeDevice pipe(bytes);
                    reason = PictureStreamLoad::Load(pipe, -1, sink, kUnreadable, head);
                }
                const QByteArray where =
                    QStringLiteral("%1, head %2").arg(fromFile ? "file" : "pipe").arg(head).toUtf8();
                QVERIFY2(reason == wholeReason, where + ": " + reason.toUtf8() + " for " + wholeReason.toUtf8());
                if (wholeReason.isEmpty()) {
                    QVERIFY2(sink.Image() == whole, where.constData());
                    QCOMPARE(sink.Image().format(), whole.format());
                }
            }
        }
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestPictureStream)
#include "tst_picturestream.moc"
