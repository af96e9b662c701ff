// A GIF's first frame as it is shown: the images drawn before the first
// pause composed on the screen, transparency kept, the uncovered screen
// transparent; files whose data ends oddly after the frame's last pixel,
// and files with no colour table, read; an interlaced frame gives the same
// glyph as the same picture not interlaced. Every file here is built byte
// by byte and every expected pixel worked out by hand.

#include "glyph/CopyImage.h"
#include "glyph/LoadGlyph.h"
#include "picture/PictureReader.h"
#include "tests/support/PictureBytes.h"

#include <QSet>
#include <QtTest>

#include <cstring>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kClear = qRgba(0, 0, 0, 0);
// Black, white, red, green, blue, cyan, magenta, yellow.
const QList<QRgb> kEight = {kBlack,           kWhite, kRed, kGreen, kBlue, qRgb(0, 255, 255), qRgb(255, 0, 255),
                            qRgb(255, 255, 0)};
enum { Black, White, Red, Green, Blue };

QByteArray Le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

// The size field of a colour table of `entries` (a power of two, 2 to 256).
int SizeBits(qsizetype entries)
{
    int bits = 0;
    while ((2 << bits) < entries)
        ++bits;
    return bits;
}

QByteArray Table(const QList<QRgb>& colours)
{
    QByteArray b;
    for (QRgb c : colours)
        b += QByteArray(1, char(qRed(c))) + char(qGreen(c)) + char(qBlue(c));
    return b;
}

// Signature and logical screen, with a global table unless colours is
// empty.
QByteArray Screen(int w, int h, const QList<QRgb>& colours)
{
    QByteArray b = "GIF89a" + Le16(w) + Le16(h);
    b += char(colours.isEmpty() ? 0 : 0x80 | SizeBits(colours.size()));
    b += QByteArray(2, '\0');
    return b + Table(colours);
}

// A graphic control block: delay in hundredths, transparent index (-1 for
// none), the flag that asks to wait for the user, and the disposal.
QByteArray Control(int delay, int transparent = -1, bool waitForUser = false, int disposal = 0)
{
    const char flags = char((transparent >= 0 ? 1 : 0) | (waitForUser ? 2 : 0) | disposal << 2);
    return QByteArray("\x21\xF9\x04", 3) + flags + Le16(delay) + char(transparent < 0 ? 0 : transparent) + '\0';
}

// LZW codes of width minCodeSize + 1, a clear code before each pixel so
// that the table never grows: clear, pixel, clear, pixel, ..., end.
QByteArray Lzw(const QByteArray& pixels, int minCodeSize)
{
    const int width = minCodeSize + 1;
    const int clear = 1 << minCodeSize;
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (char p : pixels) {
        put(clear);
        put(uchar(p));
    }
    put(clear + 1);
    if (bits > 0)
        out += char(acc & 0xFF);
    return out;
}

struct ImageSpec {
    int left, top, w, h;
    QByteArray pixels;  // indices, rows top to bottom
    QList<QRgb> local = {};
    bool interlaced = false;
    int minCodeSize = 3;
};

// The image's rows in the order the file holds them: interlaced, the
// four passes (every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1).
QByteArray RowsInFileOrder(const ImageSpec& s)
{
    if (!s.interlaced)
        return s.pixels;
    QByteArray out;
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < s.h; y += step[pass])
            out += s.pixels.mid(qsizetype(y) * s.w, s.w);
    return out;
}

// Descriptor, local table, code size, data blocks and their terminator.
QByteArray Image(const ImageSpec& s)
{
    QByteArray b = "," + Le16(s.left) + Le16(s.top) + Le16(s.w) + Le16(s.h);
    char flags = s.interlaced ? 0x40 : 0;
    if (!s.local.isEmpty())
        flags = char(flags | 0x80 | SizeBits(s.local.size()));
    b += flags;
    b += Table(s.local);
    b += char(s.minCodeSize);
    return b + picturebytes::GifSubBlocks(Lzw(RowsInFileOrder(s), s.minCodeSize));
}

QImage Decoded(const QByteArray& gif, QString* reason = nullptr)
{
    QString why;
    const QImage image = PictureReader::Decode(gif, &why);
    if (reason)
        *reason = why;
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The picture's pixels, row by row.
QList<QRgb> Pixels(const QImage& image)
{
    QList<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out << image.pixel(x, y);
    return out;
}

// An indexed picture of w x h with the given rows of indices.
QImage Indexed(int w, int h, const QByteArray& pixels, const QList<QRgb>& colours)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * w, std::size_t(w));
    return image;
}

}  // namespace

class TestGifFrames : public QObject {
    Q_OBJECT
private slots:
    // Images that follow one another without a pause are one frame, each
    // drawn over the ones before at its place.
    void imagesWithoutAPauseMakeOneFrame_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRgb>>("pixels");
        const QByteArray head = Screen(2, 2, kEight);
        const auto dot = [](int x, int y, int index) { return Image({x, y, 1, 1, QByteArray(1, char(index))}); };
        const QByteArray four = dot(0, 0, Red) + dot(1, 0, Green) + dot(0, 1, Blue) + dot(1, 1, White);
        QTest::newRow("four dots, no control blocks")
            << head + four + ';' << QSize(2, 2) << QList<QRgb>{kRed, kGreen, kBlue, kWhite};
        QTest::newRow("four dots, delays of 0")
            << head + Control(0) + dot(0, 0, Red) + Control(0) + dot(1, 0, Green) + Control(0) + dot(0, 1, Blue)
                   + Control(0) + dot(1, 1, White) + ';'
            << QSize(2, 2) << QList<QRgb>{kRed, kGreen, kBlue, kWhite};
        // A delay shows the image it belongs to first: it ends the frame.
        QTest::newRow("the second has a delay")
            << head + dot(0, 0, Red) + Control(10) + dot(1, 0, Green) + dot(0, 1, Blue) + ';' << QSize(2, 2)
            << QList<QRgb>{kRed, kGreen, kClear, kClear};
        QTest::newRow("the first has a delay") << head + Control(1) + dot(0, 0, Red) + dot(1, 0, Green) + ';'
                                               << QSize(2, 2) << QList<QRgb>{kRed, kClear, kClear, kClear};
        QTest::newRow("the first waits for the user")
            << head + Control(0, -1, true) + dot(0, 0, Red) + dot(1, 0, Green) + ';' << QSize(2, 2)
            << QList<QRgb>{kRed, kClear, kClear, kClear};
        // A plain-text block with a delay ends it too; one without does not.
        const QByteArray text = QByteArray("\x21\x01\x0C", 3) + QByteArray(12, '\0') + "\x02hi" + '\0';
        QTest::newRow("plain text with a delay between")
            << head + dot(0, 0, Red) + Control(5) + text + dot(1, 0, Green) + ';' << QSize(2, 2)
            << QList<QRgb>{kRed, kClear, kClear, kClear};
        QTest::newRow("plain text without one between") << head + dot(0, 0, Red) + text + dot(1, 0, Green) + ';'
                                                        << QSize(2, 2) << QList<QRgb>{kRed, kGreen, kClear, kClear};
        // A later image covers what is below; its transparent pixels
        // (index 1 here) leave it.
        QTest::newRow("overlap with transparency")
            << Screen(3, 1, kEight) + Image({0, 0, 3, 1, QByteArray("\x02\x03\x04", 3)}) + Control(0, White)
                   + Image({0, 0, 3, 1, QByteArray("\x01\x00\x01", 3)}) + ';'
            << QSize(3, 1) << QList<QRgb>{kRed, kBlack, kBlue};
        // Transparency belongs to one image: the first image's
        // transparent white does not hide the second's white.
        QTest::newRow("transparency of one image only")
            << Screen(2, 1, kEight) + Control(0, White) + Image({0, 0, 2, 1, QByteArray("\x01\x02", 2)})
                   + Image({0, 0, 1, 1, QByteArray("\x01", 1)}) + ';'
            << QSize(2, 1) << QList<QRgb>{kWhite, kRed};
        // An image reaching past the screen is clipped; the later one draws
        // over the earlier one's overlap.
        QTest::newRow("clipped and overlapping")
            << Screen(3, 2, kEight) + Image({1, 0, 3, 2, QByteArray("\x02\x02\x02\x02\x02\x02", 6)})
                   + Image({0, 1, 2, 1, QByteArray("\x03\x03", 2)}) + ';'
            << QSize(3, 2) << QList<QRgb>{kClear, kRed, kRed, kGreen, kGreen, kRed};
        // Interlaced images compose like the others.
        QByteArray rows;
        for (int y = 0; y < 9; ++y)
            rows += char(y % 3 == 0 ? Red : y % 3 == 1 ? Green : Blue);
        QList<QRgb> column;
        for (int y = 0; y < 9; ++y)
            column << (y % 3 == 0 ? kRed : y % 3 == 1 ? kGreen : kBlue) << kBlack;
        QTest::newRow("interlaced images") << Screen(2, 9, kEight) + Image({0, 0, 1, 9, rows, {}, true})
                                                  + Image({1, 0, 1, 9, QByteArray(9, char(Black)), {}, true}) + ';'
                                           << QSize(2, 9) << column;
        // An image is disposed of before the next is drawn: its area
        // cleared (2) or the screen put back (3); the last one's disposal
        // comes after the pause, it shows.
        const QByteArray redSquare = Image({0, 0, 2, 2, QByteArray(4, char(Red))});
        QTest::newRow("first cleared before the second")
            << head + Control(0, -1, false, 2) + redSquare + dot(1, 0, Green) + ';' << QSize(2, 2)
            << QList<QRgb>{kClear, kGreen, kClear, kClear};
        QTest::newRow("second put back before the third")
            << head + dot(0, 0, Blue) + Control(0, -1, false, 3) + redSquare + dot(1, 1, White) + ';' << QSize(2, 2)
            << QList<QRgb>{kBlue, kClear, kClear, kWhite};
        QTest::newRow("the last one's disposal after the pause")
            << head + dot(0, 0, Red) + Control(5, -1, false, 2) + redSquare + dot(1, 1, Blue) + ';' << QSize(2, 2)
            << QList<QRgb>{kRed, kRed, kRed, kRed};
        QTest::newRow("disposal 1 keeps it") << head + Control(0, -1, false, 1) + redSquare + dot(1, 0, Green) + ';'
                                             << QSize(2, 2) << QList<QRgb>{kRed, kGreen, kRed, kRed};
        // Images after the first that are cut off end the frame before
        // them; so do images with more pixels than allowed.
        const QByteArray cut = head + dot(0, 0, Red) + Image({1, 0, 1, 1, QByteArray(1, char(Green))}).left(12);
        QTest::newRow("second cut off") << cut << QSize(2, 2) << QList<QRgb>{kRed, kClear, kClear, kClear};
        QTest::newRow("second huge") << head + dot(0, 0, Red) + "," + Le16(0) + Le16(0) + Le16(65535) + Le16(65535)
                                            + QByteArray("\x00\x03\x01\x00\x00;", 6)
                                     << QSize(2, 2) << QList<QRgb>{kRed, kClear, kClear, kClear};
        // Trailing bytes that are no block end it too.
        QTest::newRow("junk after the second") << head + dot(0, 0, Red) + dot(1, 1, White) + "junk" << QSize(2, 2)
                                               << QList<QRgb>{kRed, kClear, kClear, kWhite};
    }
    void imagesWithoutAPauseMakeOneFrame()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QSize, size);
        QFETCH(QList<QRgb>, pixels);
        QString why;
        const QImage image = Decoded(gif, &why);
        QCOMPARE(why, QString());
        QCOMPARE(image.size(), size);
        // Fully transparent pixels compare as transparent, whatever their
        // colour.
        QList<QRgb> got = Pixels(image);
        for (QRgb& p : got)
            if (qAlpha(p) == 0)
                p = kClear;
        QCOMPARE(got, pixels);
        // The glyph is the copy of that picture.
        const GlyphLoad load = DecodeGlyphData(gif);
        QCOMPARE(load.reason, QString());
        QCOMPARE(load.glyph, CopyImage(image, 16, 32));
    }

    // Images with tables of their own make a frame of more than 256
    // colours: it goes out as RGB, every colour exact.
    void framesOfManyTablesKeepEveryColour()
    {
        QList<QRgb> first, second;
        QByteArray indices;
        for (int i = 0; i < 256; ++i) {
            first << qRgb(i, 0, 255 - i);
            second << qRgb(0, i, 128);
            indices += char(i);
        }
        const QByteArray gif = Screen(32, 16, {}) + Image({0, 0, 16, 16, indices, first, false, 8})
                               + Image({16, 0, 16, 16, indices, second, false, 8}) + ';';
        QString why;
        const QImage image = Decoded(gif, &why);
        QCOMPARE(why, QString());
        QCOMPARE(image.size(), QSize(32, 16));
        QSet<QRgb> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                QCOMPARE(image.pixel(x, y), first[y * 16 + x]);
                QCOMPARE(image.pixel(16 + x, y), second[y * 16 + x]);
                colours << image.pixel(x, y) << image.pixel(16 + x, y);
            }
        QCOMPARE(colours.size(), 512);
        // Their transparent pixels and the uncovered screen flatten to
        // white: a red dot left of a transparent one, on a 3 x 1 screen.
        const QByteArray holes = Screen(3, 1, {}) + Image({0, 0, 1, 1, QByteArray(1, '\0'), {kRed, kBlue}})
                                 + Control(0, 0) + Image({1, 0, 1, 1, QByteArray(1, '\0'), {kGreen, kBlue}}) + ';';
        QCOMPARE(Pixels(Decoded(holes)), (QList<QRgb>{kRed, kWhite, kWhite}));
    }

    // What a frame of several images may cost: held as RGB (different
    // tables), at most 128 megapixels; at most 65,536 images.
    void framesThatCostTooMuchAreRefused()
    {
        const QByteArray dot = Image({0, 0, 1, 1, QByteArray(1, '\0'), {kRed, kBlue}});
        const QByteArray other = Image({1, 0, 1, 1, QByteArray(1, '\0'), {kGreen, kBlue}});
        QString why;
        QVERIFY(Decoded(Screen(12000, 12000, {}) + dot + other + ';', &why).isNull());
        QCOMPARE(why, QStringLiteral("too large: 12000 x 12000 pixels, the limit is 128 megapixels"));
        // The same screen with one table is held a byte a pixel (its glyph
        // is made without the picture held again).
        const QByteArray same = Image({1, 0, 1, 1, QByteArray(1, '\0'), {kRed, kBlue}});
        const GlyphLoad held = DecodeGlyphData(Screen(12000, 12000, {}) + dot + same + ';');
        QCOMPARE(held.reason, QString());
        QCOMPARE(held.pictureSize, QSize(12000, 12000));
        const QByteArray many = Screen(2, 2, kEight) + Image({0, 0, 1, 1, QByteArray(1, char(Red))}).repeated(65537);
        QVERIFY(Decoded(many + ';', &why).isNull());
        QCOMPARE(why, QStringLiteral("too large: more than 65536 images in its first frame"));
        QCOMPARE(Pixels(Decoded(Screen(2, 2, kEight) + Image({0, 0, 1, 1, QByteArray(1, char(Red))}).repeated(65536)
                                + ';')),
                 (QList<QRgb>{kRed, kClear, kClear, kClear}));
    }

    // A later image's pixel past its table is damage, as the first's is.
    void laterImagePastItsTableIsDamage()
    {
        const QByteArray gif = Screen(2, 1, kEight) + Image({0, 0, 1, 1, QByteArray(1, char(Red))})
                               + Image({1, 0, 1, 1, QByteArray(1, char(2)), {kBlack, kWhite}}) + ';';
        QString why;
        QVERIFY(Decoded(gif, &why).isNull());
        QCOMPARE(why, QStringLiteral("damaged or cut off"));
    }

    // With no colour table anywhere, index 0 is black and 1 white (as the
    // format recommends), and every other index the grey of its number.
    void noColourTableReadsBlackWhiteAndGreys()
    {
        const QByteArray gif =
            Screen(4, 1, {}) + Image({0, 0, 4, 1, QByteArray("\x00\x01\x02\xC8", 4), {}, false, 8}) + ';';
        QString why;
        const QImage image = Decoded(gif, &why);
        QCOMPARE(why, QString());
        QCOMPARE(Pixels(image), (QList<QRgb>{kBlack, kWhite, qRgb(2, 2, 2), qRgb(200, 200, 200)}));
    }

    // After the frame's last pixel the data may end anyhow: no block
    // terminator, a sub-block cut short, junk instead of the trailer, more
    // blocks after the end code. Short of the last pixel it is refused.
    void dataEndingAfterTheLastPixel_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<bool>("read");
        QByteArray pixels;
        for (int i = 0; i < 24; ++i)
            pixels += char(i % 3 == 0 ? Black : White);
        const QByteArray head = Screen(6, 4, kEight) + ",";
        const QByteArray desc = head + Le16(0) + Le16(0) + Le16(6) + Le16(4) + '\0' + char(3);
        const QByteArray lzw = Lzw(pixels, 3);  // 24 clears, 24 pixels, end: 49 codes of 4 bits
        QCOMPARE(lzw.size(), 25);
        const QByteArray noEnd = Lzw(pixels, 3).left(24);  // the 48 codes up to the last pixel
        QTest::newRow("whole") << desc + picturebytes::GifSubBlocks(lzw) + ';' << true;
        QTest::newRow("no terminator, no trailer") << desc + char(25) + lzw << true;
        QTest::newRow("no end code, no terminator") << desc + char(24) + noEnd << true;
        QTest::newRow("sub-block cut after the last pixel") << desc + char(100) + lzw << true;
        QTest::newRow("junk for a trailer") << desc + picturebytes::GifSubBlocks(lzw) + "\xFFjunk\x01" << true;
        QTest::newRow("blocks after the end code")
            << desc + picturebytes::GifSubBlocks(lzw + "hidden messages") + ';' << true;
        QTest::newRow("cut before the last pixel") << desc + char(23) + noEnd.left(23) << false;
        QTest::newRow("sub-block cut before the last pixel") << desc + char(100) + noEnd.left(23) << false;
    }
    void dataEndingAfterTheLastPixel()
    {
        QFETCH(QByteArray, gif);
        QFETCH(bool, read);
        QString why;
        const QImage image = Decoded(gif, &why);
        QCOMPARE(image.isNull(), !read);
        if (!read) {
            QCOMPARE(why, QStringLiteral("damaged or cut off"));
            return;
        }
        QCOMPARE(why, QString());
        QList<QRgb> expected;
        for (int i = 0; i < 24; ++i)
            expected << (i % 3 == 0 ? kBlack : kWhite);
        QCOMPARE(Pixels(image), expected);
    }

    // An interlaced frame gives the glyph the same picture gives not
    // interlaced: rows of every height against the glyph's 32 (a source
    // row straddling two glyph rows where the height is not a multiple of
    // 32), a grey table (read as grey levels), a colour one, a full one
    // (rows in RGB around a frame smaller than the screen), and a frame
    // lying inside the screen.
    void interlacedGivesTheSameGlyph_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("inset");
        for (int h : {1, 7, 13, 32, 45, 64, 100, 333})
            QTest::addRow("%d rows, 4 colours", h) << 19 << h << 4 << false;
        QTest::newRow("45 rows, grey") << 21 << 45 << 2 << false;
        QTest::newRow("77 rows, 256 colours, inset") << 40 << 77 << 256 << true;
        QTest::newRow("50 rows, 8 colours, inset") << 9 << 50 << 8 << true;
    }
    void interlacedGivesTheSameGlyph()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, colours);
        QFETCH(bool, inset);
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table << (colours == 2 ? (i ? kWhite : kBlack) : qRgb(i * 67 % 256, i * 29 % 256, 255 - i));
        QByteArray pixels;
        quint32 x = 7;
        for (int i = 0; i < w * h; ++i) {
            x = x * 1103515245u + 12345u;
            pixels += char((x >> 16) % quint32(colours));
        }
        const int minCodeSize = std::max(2, SizeBits(table.size()) + 1);
        const int sw = inset ? w + 5 : w, sh = inset ? h + 3 : h;
        const int left = inset ? 2 : 0, top = inset ? 1 : 0;
        const QByteArray plain = Screen(sw, sh, table) + Image({left, top, w, h, pixels, {}, false, minCodeSize}) + ';';
        const QByteArray interlaced =
            Screen(sw, sh, table) + Image({left, top, w, h, pixels, {}, true, minCodeSize}) + ';';
        const GlyphLoad a = DecodeGlyphData(plain);
        const GlyphLoad b = DecodeGlyphData(interlaced);
        QCOMPARE(a.reason, QString());
        QCOMPARE(b.reason, QString());
        QCOMPARE(b.glyph, a.glyph);
        // Both are the copy of the picture itself.
        QImage picture(sw, sh, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        const QImage frame = Indexed(w, h, pixels, table).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w; ++i)
                picture.setPixel(left + i, top + y, frame.pixel(i, y));
        QCOMPARE(a.glyph, CopyImage(picture, 16, 32));
    }
};

QTEST_GUILESS_MAIN(TestGifFrames)
#include "tst_gifframes.moc"
