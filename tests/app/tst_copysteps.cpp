// The preview picture and the two copy steps between it and a glyph image.

#include "glyph/CImage.h"
#include "ui/CStatic.h"
#include "tests/support/GlyphFixtures.h"
#include "app/GlyphSteps.h"

#include <QtTest>

// Drives a CStatic preview and the two copy functions between it and a CImage, comparing whole
// pictures at each end. Glyphs mostly start as rows of text, become a QImage, pass through the
// preview or the image, and are read back as rows or pixels. CopyPreviewToImage fills the image
// from the preview and CopyImageToPreview goes the other way, with 16 x 32 as the glyph size
// throughout. Every test builds its own preview and image, so none depends on another having run
// first.
class TestCopySteps : public QObject {
    Q_OBJECT
private slots:
    void setBitmapHandsBackThePreviousOne();
    void previewShowsItsBitmapAtActualSize();
    void previewPixelsAreWholeDevicePixels_data();
    void previewPixelsAreWholeDevicePixels();
    void rebuildFillsAnEmptyImage();
    void rebuildDiscardsChanges();
    void updateThenRebuildKeepsEveryColour();
    void updateResamplesALoadedPicture();
    void imageAndPreviewNeverShareABitmap();
    void updateFromAnEmptyImageChangesNothing();
};

void TestCopySteps::setBitmapHandsBackThePreviousOne()
{
    CStatic preview;
    const QImage a = fixtures::ImageFromRows(fixtures::kFramedL);
    const QImage b = fixtures::ImageFromRows(fixtures::kFramedR);
    // A new preview holds no bitmap, so the first call hands back a null image; the second hands
    // back a, the one it replaces.
    QVERIFY(preview.SetBitmap(a).isNull());
    QCOMPARE(preview.SetBitmap(b), a);
    QCOMPARE(preview.GetBitmap(), b);
    // The border is added on both sides: 16 and 32 each grow by twice kBorder.
    QCOMPARE(preview.sizeHint(), QSize(16, 32) + QSize(2 * CStatic::kBorder, 2 * CStatic::kBorder));
}

void TestCopySteps::previewShowsItsBitmapAtActualSize()
{
    CStatic preview;
    QImage bitmap = fixtures::ImageFromRows(fixtures::kFramedR);
    // One blue pixel makes the comparison cover colour as well as shape; a preview painted in
    // black and white only would fail.
    bitmap.setPixel(3, 3, qRgb(0, 0, 255));
    preview.SetBitmap(bitmap);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // QImage equality also compares the pixel format, so the grab is converted before it is held
    // against the bitmap.
    const QImage shot = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), preview.size());
    QCOMPARE(shot.copy(CStatic::kBorder, CStatic::kBorder, 16, 32), bitmap);
}

// The scale is the whole part of the ratio: 1.75 still gives 1 and 2.5 gives 2. Rounding to the
// nearest instead would make 1.75 give 2, and a glyph 32 device pixels wide does not fit a place
// of 28.
void TestCopySteps::previewPixelsAreWholeDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("scale");  // device pixels per glyph pixel, by hand
    QTest::newRow("1x") << qreal(1) << 1;
    QTest::newRow("1.25x") << qreal(1.25) << 1;
    QTest::newRow("1.5x") << qreal(1.5) << 1;
    QTest::newRow("1.75x") << qreal(1.75) << 1;
    QTest::newRow("2x") << qreal(2) << 2;
    QTest::newRow("2.5x") << qreal(2.5) << 2;
    QTest::newRow("3x") << qreal(3) << 3;
}

void TestCopySteps::previewPixelsAreWholeDevicePixels()
{
    // The preview painted onto a device of that ratio, as a scaled screen
    // shows it: every glyph pixel a square of scale x scale device pixels,
    // the glyph centred in the place of the picture inside the border.
    QFETCH(qreal, ratio);
    QFETCH(int, scale);
    QStringList rows;
    // In a checkerboard neighbouring pixels differ, so smoothing or uneven scaling shows up at
    // once. Column 15 is black in every row: row 0 ends in ## and row 1 in .#.
    for (int r = 0; r < 32; ++r) {
        QString row;
        for (int c = 0; c < 16; ++c)
            row += ((c + r) % 2 == 0 || c == 15) ? u'#' : u'.';
        rows << row;
    }
    const QImage glyph = fixtures::ImageFromRows(rows);
    CStatic preview;
    preview.SetBitmap(glyph);
    const QSize logical = preview.size();
    // The image is sized in device pixels, and its ratio is set before rendering so that the
    // painter works in the widget's logical units.
    QImage shot(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)), QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    // Red is neither black nor white, so a spot the preview leaves unpainted can't be counted as
    // part of the glyph.
    shot.fill(Qt::red);
    preview.render(&shot);
    // The glyph's device pixels, inside the border: black or exact white
    // (the background around the glyph is neither).
    const QRectF place(CStatic::kBorder * ratio, CStatic::kBorder * ratio, 16 * ratio, 32 * ratio);
    // Grows to the bounding box of the black and white pixels. At 1.25x the place is 20 x 40
    // device pixels while the glyph covers only 16 x 32 of them.
    QRect found;
    for (int y = int(std::ceil(place.top())); y < int(std::floor(place.bottom())); ++y)
        for (int x = int(std::ceil(place.left())); x < int(std::floor(place.right())); ++x) {
            const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
            if (p == 0 || p == 0xFFFFFF)
                found |= QRect(x, y, 1, 1);
        }
    // This check has to come before the loop: it returns on a mismatch, which keeps y / scale
    // below 32 and x / scale below 16 when rows is indexed.
    QCOMPARE(found.size(), QSize(16 * scale, 32 * scale));
    for (int y = 0; y < found.height(); ++y)
        for (int x = 0; x < found.width(); ++x) {
            // Integer division maps a device pixel back to its glyph pixel: at scale 2, device
            // rows 6 and 7 both belong to glyph row 3.
            const bool black = (shot.pixel(found.x() + x, found.y() + y) & 0xFFFFFF) == 0;
            if (black != (rows[y / scale][x / scale] == u'#'))
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 of the glyph").arg(x).arg(y)));
        }
    // Centred in the place of the picture, to a device pixel.
    QVERIFY2(std::abs(QRectF(found).center().x() - place.center().x()) <= 1.0
                 && std::abs(QRectF(found).center().y() - place.center().y()) <= 1.0,
             qPrintable(QStringLiteral("glyph at %1,%2, place centre %3,%4")
                            .arg(found.x())
                            .arg(found.y())
                            .arg(place.center().x())
                            .arg(place.center().y())));
}

void TestCopySteps::rebuildFillsAnEmptyImage()
{
    CStatic preview;
    preview.SetBitmap(fixtures::ImageFromRows(fixtures::kFramedL));
    CImage image;
    QVERIFY(CopyPreviewToImage(image, preview));
    QCOMPARE(image.GetWidth(), 16);
    QCOMPARE(image.GetHeight(), 32);
    QCOMPARE(fixtures::RowsOf(image), fixtures::kFramedL);
    // The copy leaves the preview's own bitmap as it was.
    QCOMPARE(fixtures::RowsOf(preview.GetBitmap()), fixtures::kFramedL);
}

void TestCopySteps::rebuildDiscardsChanges()
{
    CStatic preview;
    preview.SetBitmap(fixtures::ImageFromRows(fixtures::kFramedL));
    CImage image;
    CopyPreviewToImage(image, preview);
    for (int x = 0; x < 16; ++x)
        image.SetPixelRGB(x, 10, 0, 0, 0);
    // Makes sure that blackening row 10 really changed the picture; otherwise the comparison after
    // the second copy would pass without proving anything.
    QVERIFY(fixtures::RowsOf(image) != fixtures::kFramedL);
    CopyPreviewToImage(image, preview);
    QCOMPARE(fixtures::RowsOf(image), fixtures::kFramedL);
}

void TestCopySteps::updateThenRebuildKeepsEveryColour()
{
    CImage image;
    QImage colours(16, 32, QImage::Format_RGB32);
    // The fixed seed gives the same colours on every run, so a failure can be repeated. Alpha is
    // set to FF and the random part covers the 24 colour bits.
    QRandomGenerator rng(1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            colours.setPixel(x, y, 0xFF000000u | rng.bounded(0x1000000u));
    image.Attach(colours);
    CStatic preview;
    QVERIFY(CopyImageToPreview(image, preview));
    QVERIFY(CopyPreviewToImage(image, preview));
    // The cast gives QCOMPARE two operands of the same type, so the pictures are compared as
    // QImages.
    QCOMPARE(static_cast<const QImage&>(image), colours);
    QCOMPARE(preview.GetBitmap(), colours);
}

void TestCopySteps::updateResamplesALoadedPicture()
{
    // A decoded picture of another size, as a load holds it for a moment.
    QImage picture(32, 16, QImage::Format_Indexed8);
    // In an indexed image setPixel and fill take table indexes: 0 is white and 1 is black here.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    for (int x = 0; x < 32; ++x)
        picture.setPixel(x, 8, 1);
    CImage image;
    image.Attach(picture);
    CStatic preview;
    QVERIFY(CopyImageToPreview(image, preview));
    QCOMPARE(image.GetWidth(), 32);  // the image is left as it was
    QCOMPARE(preview.GetBitmap().size(), QSize(16, 32));
    QCOMPARE(preview.GetBitmap().format(), QImage::Format_RGB32);
    QVERIFY(CopyPreviewToImage(image, preview));
    // Going from 32 x 16 to 16 x 32 doubles each row and halves the columns, so the black line at
    // row 8 lands on rows 16 and 17.
    QStringList expected(32, QString(16, u'.'));
    expected[16] = expected[17] = QString(16, u'#');
    QCOMPARE(fixtures::RowsOf(image), expected);
}

// QImage shares its data until one side writes, so each copy is followed by a write to the image
// and a look at the preview. Pixel 8,8 is written before the copy back and must arrive; 9,9 is
// written after it and must not.
void TestCopySteps::imageAndPreviewNeverShareABitmap()
{
    CStatic preview;
    preview.SetBitmap(fixtures::ImageFromRows(fixtures::kFramedL));
    CImage image;
    CopyPreviewToImage(image, preview);
    image.SetPixelRGB(8, 8, 0, 0, 0);
    QCOMPARE(fixtures::RowsOf(preview.GetBitmap()), fixtures::kFramedL);
    CopyImageToPreview(image, preview);
    image.SetPixelRGB(9, 9, 0, 0, 0);
    QCOMPARE(preview.GetBitmap().pixel(9, 9) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(preview.GetBitmap().pixel(8, 8) & 0xFFFFFF, 0u);
}

// The copy reports false for an image with no picture, and the preview keeps the bitmap it had
// rather than being cleared.
void TestCopySteps::updateFromAnEmptyImageChangesNothing()
{
    CStatic preview;
    const QImage l = fixtures::ImageFromRows(fixtures::kFramedL);
    preview.SetBitmap(l);
    CImage empty;
    QVERIFY(!CopyImageToPreview(empty, preview));
    QCOMPARE(preview.GetBitmap(), l);
}

QTEST_MAIN(TestCopySteps)
#include "tst_copysteps.moc"
