// The window's load resamples the picture as it is decoded, as veltrin-data
// does, and holds no picture: for pictures of every type at several sizes,
// the glyph the main window's Load Left Image and Load Right Image give is
// the hand-worked one (pictures of colour blocks, each glyph pixel's
// footprint one colour) and the one veltrin-data gives for the same files;
// the image reports the picture's own size, so "Image resized to 16x32
// pixels" shows exactly when the picture is not 16 x 32; and a picture at
// the pixel limit loads with the memory of its rows, not of the picture.

#include "app/CVeltrinDlg.h"
#include "ui/CStatic.h"
#include "glyph/CopyImage.h"
#include "glyph/LoadGlyph.h"
#include "tests/cli/DataProcess.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace picturebytes;

namespace {

const QString kResized = QStringLiteral("Image resized to 16x32 pixels");

// The scripted seam, noting the size each side's image reports when a
// message shows.
class SizeWatchingAsk : public ScriptedAskUser {
public:
    explicit SizeWatchingAsk(CVeltrinDlg& dlg) : m_dlg(dlg) {}

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override
    {
        QList<QSize> sizes;
        for (Side side : {Side::Left, Side::Right}) {
            const CImage& image = m_dlg.ImageOf(side);
            sizes << (image.IsNull() ? QSize() : QSize(image.GetWidth(), image.GetHeight()));
        }
        seen.append(sizes);
        ScriptedAskUser::MessageBox(owner, text, caption, icon, informative);
    }

    QList<QList<QSize>> seen;  // left, right

private:
    CVeltrinDlg& m_dlg;
};

QImage Grey(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

QImage Indexed(const QImage& picture, const QList<QRgb>& palette)
{
    return picture.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

QImage Mono(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// A picture of a type at a size: its bytes and the picture they hold.
struct Typed {
    QByteArray bytes;
    QImage picture;
};

// The picture of colour blocks of w x h in the type's own layout.
Typed Make(const QString& type, int w, int h)
{
    const QImage eight = BlockPicture(w, h, Colours(8));
    const QImage four = BlockPicture(w, h, Colours(4));
    const QImage two = BlockPicture(w, h, Colours(2));
    const QImage grey =
        Grey(BlockPicture(w, h, {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(192, 192, 192), qRgb(254, 254, 254)}));
    if (type == "png rgb")
        return {Encode(eight.convertToFormat(QImage::Format_RGB888), "png"), eight};
    if (type == "png grey")
        return {Encode(grey, "png"), grey};
    if (type == "png palette")
        return {Encode(Indexed(eight, Colours(8)), "png"), eight};
    if (type == "png 1-bit")
        return {Encode(Mono(two), "png"), two};
    if (type == "bmp 1-bit")
        return {Bmp(two, 1), two};
    if (type == "bmp 4-bit")
        return {Bmp(eight, 4), eight};
    if (type == "bmp 8-bit")
        return {Bmp(eight, 8), eight};
    if (type == "bmp 24-bit")
        return {Bmp(eight, 24), eight};
    if (type == "gif")
        return {Gif(four, Colours(4)), four};
    if (type == "tiff")
        return {Encode(eight, "tiff"), eight};
    if (type == "pbm")
        return {Encode(Mono(two), "pbm"), two};
    if (type == "pgm")
        return {Encode(grey, "pgm"), grey};
    if (type == "ppm")
        return {Encode(eight, "ppm"), eight};
    if (type == "jpeg")
        return {Encode(eight, "jpeg", 90), QImage()};
    if (type == "jpeg progressive")
        return {ProgressiveJpeg(eight), QImage()};
    if (type == "webp")
        return {Encode(eight, "webp", 80), QImage()};
    return {};
}

}  // namespace

class TestWindowLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // First, while the process's peak is still that of its start.
    void pictureAtThePixelLimitHoldsNoPicture();
    void glyphIsVeltrinDatas_data();
    void glyphIsVeltrinDatas();

private:
    QTemporaryDir m_dir;
};

void TestWindowLoad::pictureAtThePixelLimitHoldsNoPicture()
{
#ifdef _WIN32
    QSKIP("the peak resident size (getrusage) is POSIX");
#else
    // 16,000 x 16,000 white pixels, the limit, in a grey JPEG: the whole
    // picture is 256 MB in a byte a pixel, the rows veltrin-data's load
    // takes a few MB.
    // It is made by a process of its own, so that making it does not count
    // in this one's peak.
    const QString path = m_dir.filePath(QStringLiteral("limit.jpg"));
    QProcess make;
    make.start(QStringLiteral(VELTRIN_MAKE_BIG_PICTURE),
               {QStringLiteral("jpeg"), QStringLiteral("16000"), QStringLiteral("16000"), path});
    QVERIFY(make.waitForFinished(120000));
    QCOMPARE(make.exitCode(), 0);
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    CImage image;
    QCOMPARE(image.Load(path), S_OK);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 64 * 1024,
             qPrintable(QStringLiteral("%1 kB more").arg(after.ru_maxrss - before.ru_maxrss)));
    QCOMPARE(image.GetWidth(), 16000);
    QCOMPARE(image.GetHeight(), 16000);
    const QImage& held = image;
    QCOMPARE(held.size(), QSize(16, 32));
    QCOMPARE(held.format(), QImage::Format_RGB32);
    QCOMPARE(fixtures::RowsOf(held), fixtures::RowsOf(fixtures::Solid(RGB(255, 255, 255))));
    // Attaching a bitmap, or emptying the image, ends the picture's size.
    image.Attach(fixtures::Solid(RGB(0, 0, 0)));
    QCOMPARE(image.GetWidth(), 16);
    QCOMPARE(image.GetHeight(), 32);
    QVERIFY(image.Load(path) == S_OK && image.GetWidth() == 16000);
    image.Destroy();
    QCOMPARE(image.GetWidth(), 0);
    QCOMPARE(image.GetHeight(), 0);
#endif
}

void TestWindowLoad::glyphIsVeltrinDatas_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("size");
    const QStringList types = {"png rgb",   "png grey",  "png palette", "png 1-bit", "bmp 1-bit",
                               "bmp 4-bit", "bmp 8-bit", "bmp 24-bit",  "gif",       "tiff",
                               "pbm",       "pgm",       "ppm",         "jpeg",      "jpeg progressive",
                               "webp"};
    // The glyph's size, smaller, three times larger, and an odd size whose
    // footprints cover parts of pixels.
    for (const QString& type : types)
        for (const QSize size : {QSize(16, 32), QSize(8, 16), QSize(48, 96), QSize(17, 33)})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(type).arg(size.width()).arg(size.height())))
                << type << size;
    // Large, tall, wide, and a single pixel.
    for (const QString& type : {QStringLiteral("png rgb"), QStringLiteral("png palette"), QStringLiteral("bmp 8-bit")})
        for (const QSize size : {QSize(320, 640), QSize(16, 3200), QSize(1600, 32), QSize(1, 1)})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(type).arg(size.width()).arg(size.height())))
                << type << size;
}

void TestWindowLoad::glyphIsVeltrinDatas()
{
    QFETCH(QString, type);
    QFETCH(QSize, size);
    const Typed typed = Make(type, size.width(), size.height());
    QVERIFY(!typed.bytes.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("picture"));
    QVERIFY(WriteFile(path, typed.bytes));
    // Blocks that divide evenly into the glyph's pixels give the colours
    // of their blocks, worked out from the picture alone.
    const bool divides =
        (size.width() % 16 == 0 || 16 % size.width() == 0) && (size.height() % 32 == 0 || 32 % size.height() == 0);
    const QImage expected = typed.picture.isNull() || !divides ? QImage() : ExpectedGlyph(typed.picture);

    // The image object alone: the picture's size, its 16 x 32 copy held.
    CImage image;
    QCOMPARE(image.Load(path), S_OK);
    QCOMPARE(image.GetWidth(), size.width());
    QCOMPARE(image.GetHeight(), size.height());
    const QImage& held = image;
    QCOMPARE(held.size(), QSize(16, 32));
    QCOMPARE(held.format(), QImage::Format_RGB32);
    if (!expected.isNull())
        QVERIFY(fixtures::SamePixels(held, expected));
    // The window's first copy step leaves it as it is.
    QCOMPARE(CopyImage(image, 16, 32), held);

    // The window: the picture into both sides, by the two load commands.
    CVeltrinDlg dlg;
    QVERIFY(dlg.Create());
    SizeWatchingAsk ask(dlg);
    ask.QueueFileAnswer(path);
    dlg.OnLoadLeftImage();
    ask.QueueFileAnswer(path);
    dlg.OnLoadRightImage();
    const bool resized = size != QSize(16, 32);
    const QStringList messages = resized ? QStringList{kResized, kResized} : QStringList();
    QCOMPARE(ask.MessageTexts(), messages);
    if (resized) {
        // While the message shows, the side's image reports the picture's
        // size (the other side its glyph's).
        QCOMPARE(ask.seen[0][0], size);
        QCOMPARE(ask.seen[0][1], QSize(16, 32));
        QCOMPARE(ask.seen[1][0], QSize(16, 32));
        QCOMPARE(ask.seen[1][1], size);
    }
    for (Side side : {Side::Left, Side::Right}) {
        const CImage& glyph = dlg.ImageOf(side);
        QCOMPARE(glyph.GetWidth(), 16);
        QCOMPARE(glyph.GetHeight(), 32);
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(glyph), held));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), held));
    }
    dlg.OnGenerateCharacterData();
    const QByteArray text = dlg.DataText().toLatin1();
    if (!expected.isNull())
        QCOMPARE(text, fixtures::DataTextOf(expected, expected).toLatin1());

    // veltrin-data, a process of its own, gives the same text.
    const DataProcess data = DataProcess::Run({path, path});
    QVERIFY(data.finished);
    QCOMPARE(data.status, 0);
    QCOMPARE(data.out, text);
}

QTEST_MAIN(TestWindowLoad)
#include "tst_windowload.moc"
