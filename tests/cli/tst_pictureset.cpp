// The data text of a fixed set of pictures, byte for byte: pairs and sheets
// in every picture layout the decoders hand the resampler (colour, grey,
// palette, 1-bit, 16-bit, transparency, JPEG, BMP), at sizes that take every
// path through it (same size as the glyph, smaller, larger, very tall and
// very narrow, wide and short). The pictures are drawn here from a seeded
// generator; tests/data/picture_set.txt holds the text the program gave for
// them when it was written, so any change to the resampler's or the
// decoders' results shows as a difference here.
//
// VELTRIN_WRITE_PICTURE_SET=FILE writes the text to FILE instead (to remake
// the golden file after a deliberate change).

#include "tests/cli/DataProcess.h"

#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// White paper with ink: a few filled rectangles and scattered specks, in
// black, a colour, and near-white (one step off white, which still counts
// as ink).
QImage Drawing(QRandomGenerator& random, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    const QRgb inks[] = {qRgb(0, 0, 0), qRgb(40, 90, 200), qRgb(255, 254, 255), qRgb(128, 128, 128)};
    for (int r = 0; r < 6; ++r) {
        const int x0 = int(random.bounded(w)), y0 = int(random.bounded(h));
        const int rw = 1 + int(random.bounded(std::max(1, w / 5))), rh = 1 + int(random.bounded(std::max(1, h / 7)));
        const QRgb ink = inks[random.bounded(4)];
        for (int y = y0; y < std::min(h, y0 + rh); ++y)
            for (int x = x0; x < std::min(w, x0 + rw); ++x)
                image.setPixel(x, y, ink);
    }
    for (int s = 0; s < 12; ++s) {
        // One draw after the other, in this order, whatever the compiler's
        // order of arguments: the golden text depends on it.
        const QRgb ink = inks[random.bounded(4)];
        const int y = int(random.bounded(h));
        const int x = int(random.bounded(w));
        image.setPixel(x, y, ink);
    }
    return image;
}

// The drawing with inks a palette of four colours and a grey picture hold.
QImage Greyed(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage Palette(const QImage& image)
{
    const QList<QRgb> table = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(40, 90, 200), qRgb(255, 254, 255),
                               qRgb(128, 128, 128)};
    return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

QImage Mono(const QImage& image)
{
    // Only exact white stays white.
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mono.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 0 : 1);
    return mono;
}

QImage WithAlpha(QRandomGenerator& random, const QImage& image)
{
    // Transparent paper, ink of every opacity: transparency reads as white.
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool paper = (p & 0xFFFFFF) == 0xFFFFFF;
            out.setPixel(x, y,
                         paper ? qRgba(0, 0, 0, 0) : qRgba(qRed(p), qGreen(p), qBlue(p), int(random.bounded(256))));
        }
    return out;
}

struct Picture {
    QString name;
    QImage image;
    const char* format;
};

}  // namespace

class TestPictureSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pairsAndSheets();

private:
    QTemporaryDir m_dir;
    QList<Picture> m_pictures;
    QList<QStringList> m_runs;
};

void TestPictureSet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QRandomGenerator random(2323);
    const QSize sizes[] = {{16, 32}, {32, 64}, {17, 33}, {7, 3}, {301, 603}, {1000, 37}, {5, 400}, {3, 9000}, {48, 40}};
    int n = 0;
    for (const QSize size : sizes) {
        const QImage drawing = Drawing(random, size.width(), size.height());
        const QString stem = QStringLiteral("p%1-%2x%3").arg(n++).arg(size.width()).arg(size.height());
        m_pictures.append({stem + "-rgb.png", drawing.convertToFormat(QImage::Format_RGB888), "png"});
        m_pictures.append({stem + "-grey.png", Greyed(drawing), "png"});
        m_pictures.append({stem + "-palette.png", Palette(drawing), "png"});
        m_pictures.append({stem + "-mono.png", Mono(drawing), "png"});
        m_pictures.append({stem + "-grey16.png", Greyed(drawing).convertToFormat(QImage::Format_Grayscale16), "png"});
        m_pictures.append({stem + "-rgba64.png", drawing.convertToFormat(QImage::Format_RGBA64), "png"});
        m_pictures.append({stem + "-alpha.png", WithAlpha(random, drawing), "png"});
        m_pictures.append({stem + ".bmp", drawing.convertToFormat(QImage::Format_RGB888), "bmp"});
        m_pictures.append({stem + ".jpg", drawing.convertToFormat(QImage::Format_RGB888), "jpg"});
    }
    // Sheets: 16 x 32 cells (each cell an identity copy), and cells that
    // are resampled both ways.
    const struct {
        int columns, rows;
        QSize cell;
    } sheets[] = {{8, 4, {16, 32}}, {5, 3, {8, 16}}, {4, 3, {24, 40}}, {64, 2, {16, 32}}};
    for (const auto& s : sheets) {
        const QImage drawing = Drawing(random, s.columns * s.cell.width(), s.rows * s.cell.height());
        const QString stem = QStringLiteral("sheet%1-%2x%3").arg(n++).arg(s.cell.width()).arg(s.cell.height());
        const QString cell = QStringLiteral("%1x%2").arg(s.cell.width()).arg(s.cell.height());
        for (const auto& [suffix, image] :
             {std::pair{QStringLiteral("-rgb.png"), drawing.convertToFormat(QImage::Format_RGB888)},
              std::pair{QStringLiteral("-palette.png"), Palette(drawing)},
              std::pair{QStringLiteral("-mono.png"), Mono(drawing)}}) {
            m_pictures.append({stem + suffix, image, "png"});
            m_runs.append({"sheet", stem + suffix, "--cell", cell});
        }
    }
    for (const Picture& p : m_pictures) {
        QImageWriter writer(m_dir.filePath(p.name), p.format);
        if (QByteArray(p.format) == "jpg")
            writer.setQuality(90);
        QVERIFY2(writer.write(p.image), qPrintable(p.name + ": " + writer.errorString()));
    }
    // Every picture as a left glyph beside the next one.
    QList<QStringList> pairs;
    QStringList singles;
    for (const Picture& p : m_pictures)
        if (!p.name.startsWith("sheet"))
            singles.append(p.name);
    for (qsizetype i = 0; i < singles.size(); ++i)
        pairs.append({singles[i], singles[(i + 1) % singles.size()]});
    m_runs = pairs + m_runs;
}

void TestPictureSet::pairsAndSheets()
{
    QByteArray text;
    for (const QStringList& args : m_runs) {
        const DataProcess data = DataProcess::Run(args, m_dir.path());
        QVERIFY2(data.finished && data.status == 0, qPrintable(args.join(' ') + ": " + data.err));
        text += "' " + args.join(' ').toLatin1() + "\r\n" + data.out;
    }
    const QByteArray target = qgetenv("VELTRIN_WRITE_PICTURE_SET");
    if (!target.isEmpty()) {
        QFile out(QString::fromLocal8Bit(target));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
        QSKIP("wrote the picture set's text");
    }
    const QByteArray golden = ReadAll(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/picture_set.txt"));
    QVERIFY(!golden.isEmpty());
    // Compared block by block, so that a difference names its run.
    const QList<QByteArray> got = text.split('\'');
    const QList<QByteArray> want = golden.split('\'');
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
}

QTEST_GUILESS_MAIN(TestPictureSet)
#include "tst_pictureset.moc"
