// The text of a two-picture veltrin-data call equals what the main window
// generates after loading the same pictures, and the call without pictures
// equals the text of the built-in pair right after start-up.

#include "app/CVeltrinDlg.h"
#include "tests/cli/DataProcess.h"
#include "tests/support/ScriptedAskUser.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A picture of the given size with random pixels of the given palette,
// white more often than not.
QImage RandomPicture(QRandomGenerator& random, QSize size, const QList<QRgb>& palette, QImage::Format format)
{
    // A QImage built from a size and a format starts with undefined pixels, so the loops below
    // write each one. With the fixed seed used by the caller, the pictures are the same from run
    // to run.
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             random.bounded(2) ? qRgba(255, 255, 255, 255)
                                               : palette[int(random.bounded(palette.size()))]);
    return picture;
}

}  // namespace

class TestVeltrinDataGui : public QObject {
    Q_OBJECT
private slots:
    void builtinPairMatchesStartUp();
    void twoPicturesMatchTheMainWindow_data();
    void twoPicturesMatchTheMainWindow();
};

void TestVeltrinDataGui::builtinPairMatchesStartUp()
{
    // The asker is created before the dialog and so outlives it. Its message list stays readable
    // for the check at the end of the test.
    ScriptedAskUser ask;
    CVeltrinDlg dlg;
    QVERIFY(dlg.Create());
    dlg.OnGenerateCharacterData();
    // Pinning the length first means that two empty texts could not pass as equal in the
    // comparison below.
    QCOMPARE(dlg.DataText().size(), 1632);

    // An empty argument list is the call without pictures.
    const DataProcess run = DataProcess::Run({});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, dlg.DataText().toLatin1());
    QVERIFY(ask.messages.isEmpty());
}

void TestVeltrinDataGui::twoPicturesMatchTheMainWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("extension");
    // The image format travels through the table as an int and is cast back to QImage::Format
    // where the pictures are made.
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<QRgb>>("palette");

    const QList<QRgb> ink = {qRgb(0, 0, 0)};
    // 254 is one step from white, and (255, 255, 254) differs in blue alone. If the two programs
    // drew the line between white and not white differently, these colours would show it.
    const QList<QRgb> nearWhite = {qRgb(254, 254, 254), qRgb(255, 255, 254), qRgb(192, 192, 192)};
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(12, 200, 40), qRgb(250, 250, 250)};
    const QList<QRgb> translucent = {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 40), qRgba(255, 0, 0, 128), qRgba(0, 0, 0, 255)};
    QTest::newRow("16x32 PNG, black and white") << QSize(16, 32) << "png" << int(QImage::Format_RGB32) << ink;
    QTest::newRow("16x32 BMP, near white") << QSize(16, 32) << "bmp" << int(QImage::Format_RGB32) << nearWhite;
    // JPEG is lossy, so the file does not hold exactly the pixels drawn. That does no harm here,
    // because both sides read the same saved file.
    QTest::newRow("40x50 JPEG, colours") << QSize(40, 50) << "jpg" << int(QImage::Format_RGB32) << colours;
    QTest::newRow("8x8 BMP, stretched") << QSize(8, 8) << "bmp" << int(QImage::Format_RGB32) << nearWhite;
    QTest::newRow("33x17 PNG with alpha") << QSize(33, 17) << "png" << int(QImage::Format_ARGB32) << translucent;
    QTest::newRow("1x1 PNG") << QSize(1, 1) << "png" << int(QImage::Format_RGB32) << nearWhite;
    QTest::newRow("160x320 PNG, shrunk") << QSize(160, 320) << "png" << int(QImage::Format_RGB32) << ink;
}

void TestVeltrinDataGui::twoPicturesMatchTheMainWindow()
{
    QFETCH(QSize, size);
    QFETCH(QString, extension);
    QFETCH(int, format);
    QFETCH(QList<QRgb>, palette);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The seed comes from the size, for example 16 * 1000 + 32 = 16032, so a failing row can be
    // repeated. Both pictures draw from this one generator in turn, which gives the right one
    // different pixels from the left.
    QRandomGenerator random(quint32(size.width() * 1000 + size.height()));
    const QString left = dir.filePath(QStringLiteral("left.") + extension);
    const QString right = dir.filePath(QStringLiteral("right.") + extension);
    QVERIFY(RandomPicture(random, size, palette, QImage::Format(format)).save(left));
    QVERIFY(RandomPicture(random, size, palette, QImage::Format(format)).save(right));

    ScriptedAskUser ask;
    CVeltrinDlg dlg;
    QVERIFY(dlg.Create());
    dlg.LoadPictureInto(Side::Left, left);
    dlg.LoadPictureInto(Side::Right, right);
    QVERIFY(!dlg.ImageOf(Side::Left).IsNull());
    QVERIFY(!dlg.ImageOf(Side::Right).IsNull());
    QVERIFY(!ask.MessageTexts().contains(QStringLiteral("File not found or invalid format")));
    dlg.OnGenerateCharacterData();
    // The process output is bytes, so the dialog's text is turned into bytes once and compared
    // with both runs.
    const QByteArray gui = dlg.DataText().toLatin1();
    QCOMPARE(gui.size(), 1632);

    const DataProcess files = DataProcess::Run({left, right});
    QVERIFY(files.finished);
    QCOMPARE(files.status, 0);
    QCOMPARE(files.err, QByteArray());
    QCOMPARE(files.out, gui);

    // The same with the left picture coming through standard input.
    QFile file(left);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The piped bytes come without a file name, so here the left picture has no extension to go
    // by.
    const DataProcess piped = DataProcess::Run({QStringLiteral("-"), right}, QString(), file.readAll());
    QCOMPARE(piped.status, 0);
    QCOMPARE(piped.out, gui);
}

QTEST_MAIN(TestVeltrinDataGui)
#include "tst_veltrindata_gui.moc"
