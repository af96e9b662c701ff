// Verdicts on pictures that a reader can get wrong either way: valid files
// of the less common kinds load to exactly their ink, damaged ones are
// refused as damaged, and refusals give their own reason; and for every
// registered codec, the verdicts every type must give.

#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "picture/PictureReader.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/VerdictPictures.h"

#include <QtTest>

namespace {

// Which pixels of a picture are white, as the bit rule reads them.
QList<bool> WhitePixels(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QList<bool> white;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            white << (rgb.pixel(x, y) == qRgb(255, 255, 255));
    return white;
}

}  // namespace

class TestPictureVerdicts : public QObject {
    Q_OBJECT
private slots:
    void validFilesLoadTheirInk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : verdicts::ValidInk())
            QTest::newRow(qPrintable(f.name)) << f.bytes;
    }
    void validFilesLoadTheirInk()
    {
        QFETCH(QByteArray, bytes);
        const GlyphLoad load = DecodeGlyphData(bytes);
        QCOMPARE(load.reason, QString());
        QCOMPARE(load.pictureSize, QSize(16, 32));
        QCOMPARE(WhitePixels(load.glyph), WhitePixels(verdicts::Ink()));
        // The window's load keeps the picture at its own size, alike.
        CImage image;
        QCOMPARE(image.LoadFromData(bytes), S_OK);
        QCOMPARE(WhitePixels(static_cast<const QImage&>(image)), WhitePixels(verdicts::Ink()));
        QCOMPARE(PictureReader::HeaderSize(bytes), QSize(16, 32));
    }

    void emptyGifFramesShowTheScreen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : verdicts::EmptyFrameGifs())
            QTest::newRow(qPrintable(f.name)) << f.bytes;
    }
    void emptyGifFramesShowTheScreen()
    {
        QFETCH(QByteArray, bytes);
        const GlyphLoad load = DecodeGlyphData(bytes);
        QCOMPARE(load.reason, QString());
        QCOMPARE(load.pictureSize, QSize(16, 32));
        QCOMPARE(WhitePixels(load.glyph), QList<bool>(16 * 32, true));
    }

    void refusedWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        for (const verdicts::Refusal& f : verdicts::Refused())
            QTest::newRow(qPrintable(f.name)) << f.bytes << f.reason;
    }
    void refusedWithTheirReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const GlyphLoad load = DecodeGlyphData(bytes);
        QVERIFY(!load.ok());
        QCOMPARE(load.reason, reason);
        CImage image;
        QString why;
        QCOMPARE(image.LoadFromData(bytes), E_FAIL);
        QVERIFY(image.IsNull());
    }

    // Every registered codec's valid pictures (hostile::ValidPictures, each
    // of a registered codec): the whole file loads as its 16 x 32 glyph;
    // its first half, and its first 16 bytes (little more than the magic
    // number), are refused as damaged or cut off.
    void everyCodecsVerdicts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const PictureCodec* codec : PictureCodecs::All()) {
            for (const hostile::NamedBytes& f : hostile::ValidPictures()) {
                if (PictureCodecs::Sniff(f.bytes) == codec)
                    QTest::addRow("%s: %s", qPrintable(codec->Name()), qPrintable(f.name)) << f.bytes;
            }
        }
    }
    void everyCodecsVerdicts()
    {
        QFETCH(QByteArray, bytes);
        const GlyphLoad whole = DecodeGlyphData(bytes);
        QCOMPARE(whole.reason, QString());
        QCOMPARE(whole.glyph.size(), QSize(16, 32));
        for (const QByteArray& cut : {bytes.left(bytes.size() / 2), bytes.left(16)}) {
            const GlyphLoad load = DecodeGlyphData(cut);
            QVERIFY2(!load.ok(), qPrintable(QString::number(cut.size())));
            QCOMPARE(load.reason, QStringLiteral("damaged or cut off"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPictureVerdicts)
#include "tst_pictureverdicts.moc"
