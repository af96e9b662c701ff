// The one table of picture types, against independent facts: the picture
// files of every accepted type (tests/support/PictureBytes), hand-made
// magic numbers, the MIME types the shared MIME database gives each file's
// content, and the encoder table as the design fixes it.

#include "glyph/CImage.h"
#include "glyph/PictureReader.h"
#include "glyph/PictureTypes.h"
#include "tests/support/PictureBytes.h"

#include <QMimeDatabase>
#include <QtTest>

namespace {

const PictureType* TypeOfFormat(const QByteArray& format)
{
    for (const PictureType& type : PictureTypes::All()) {
        if (format == type.format)
            return &type;
    }
    return nullptr;
}

QStringList Listed(const char* list)
{
    return QString::fromLatin1(list).split(u';', Qt::SkipEmptyParts);
}

}  // namespace

class TestPictureTypes : public QObject {
    Q_OBJECT
private slots:
    // Every accepted file is recognised as a type whose dialog extensions
    // hold the file's usual suffix, and whose MIME types hold the one the
    // shared MIME database finds in its content.
    void acceptedFilesMatchTheirType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("suffix");
        for (const picturebytes::AcceptedPicture& p : picturebytes::AcceptedPictures())
            QTest::newRow(p.name.constData()) << p.bytes << p.suffix;
    }
    void acceptedFilesMatchTheirType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, suffix);
        const PictureType* type = PictureTypes::Sniff(bytes);
        QVERIFY(type);
        QVERIFY(type->readable);
        QVERIFY2(Listed(type->extensions).contains(suffix), type->extensions);
        QVERIFY(PictureTypes::ReadPatterns().split(u';').contains(QStringLiteral("*.") + suffix));
        const QMimeType mime = QMimeDatabase().mimeTypeForData(bytes);
        QVERIFY2(mime.isValid() && mime.name() != QLatin1String("application/octet-stream"), qPrintable(mime.name()));
        const QStringList names = QStringList{mime.name()} + mime.aliases();
        const QStringList listed = Listed(type->mimeTypes);
        QVERIFY2(std::any_of(names.begin(), names.end(), [&](const QString& n) { return listed.contains(n); }),
                 qPrintable(mime.name() + QStringLiteral(" not in ") + QString::fromLatin1(type->mimeTypes)));
    }

    // Each readable type has at least one accepted file in the fixtures,
    // so a type added to the table without one fails here.
    void everyReadableTypeHasAFixture()
    {
        QSet<QByteArray> seen;
        for (const picturebytes::AcceptedPicture& p : picturebytes::AcceptedPictures())
            seen.insert(PictureReader::SniffFormat(p.bytes));
        for (const PictureType& type : PictureTypes::All()) {
            if (type.readable)
                QVERIFY2(seen.contains(type.format), type.format);
        }
    }

    // Magic numbers by hand, and the near misses that are no picture.
    void sniffing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("BM") << QByteArray("BM\0\0", 4) << QByteArray("bmp");
        QTest::newRow("JPEG SOI") << QByteArray("\xFF\xD8\xFF\xE0", 4) << QByteArray("jpeg");
        QTest::newRow("JPEG SOI without a marker") << QByteArray("\xFF\xD8\x00", 3) << QByteArray();
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n", 8) << QByteArray("png");
        QTest::newRow("PNG cut in its signature") << QByteArray("\x89PNG\r\n", 6) << QByteArray();
        QTest::newRow("GIF87a") << QByteArray("GIF87a") << QByteArray("gif");
        QTest::newRow("GIF89a") << QByteArray("GIF89a") << QByteArray("gif");
        QTest::newRow("GIF88a") << QByteArray("GIF88a") << QByteArray();
        QTest::newRow("TIFF little") << QByteArray("II*\0", 4) << QByteArray("tiff");
        QTest::newRow("TIFF big") << QByteArray("MM\0*", 4) << QByteArray("tiff");
        QTest::newRow("BigTIFF little") << QByteArray("II+\0", 4) << QByteArray("tiff");
        QTest::newRow("BigTIFF big") << QByteArray("MM\0+", 4) << QByteArray("tiff");
        QTest::newRow("WebP") << QByteArray("RIFF\0\0\0\0WEBP", 12) << QByteArray("webp");
        QTest::newRow("RIFF of another kind") << QByteArray("RIFF\0\0\0\0WAVE", 12) << QByteArray();
        QTest::newRow("P1") << QByteArray("P1\n") << QByteArray("pbm");
        QTest::newRow("P4 with a comment") << QByteArray("P4#") << QByteArray("pbm");
        QTest::newRow("P2") << QByteArray("P2 ") << QByteArray("pgm");
        QTest::newRow("P5") << QByteArray("P5\t") << QByteArray("pgm");
        QTest::newRow("P3") << QByteArray("P3\r") << QByteArray("ppm");
        QTest::newRow("P6") << QByteArray("P6\n") << QByteArray("ppm");
        QTest::newRow("P7, an arbitrary map") << QByteArray("P7\n") << QByteArray();
        QTest::newRow("P6 run into its width") << QByteArray("P616") << QByteArray();
        QTest::newRow("icon") << QByteArray("\0\0\1\0", 4) << QByteArray();
        QTest::newRow("text") << QByteArray("hello") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void sniffing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QCOMPARE(PictureReader::SniffFormat(bytes), format);
        const PictureType* type = PictureTypes::Sniff(bytes);
        QCOMPARE(type ? QByteArray(type->format) : QByteArray(), format);
    }

    // The encoder table: BMP, JPEG, TIFF and PNG in this order, with these
    // patterns; no other type is written.
    void writableTypesInTheEncodersOrder()
    {
        QStringList table;
        for (const PictureType* type : PictureTypes::Writable())
            table << QString::fromLatin1(type->name) + u' ' + PictureTypes::EncoderPatterns(*type);
        QCOMPARE(table,
                 (QStringList{QStringLiteral("BMP *.BMP;*.DIB;*.RLE"), QStringLiteral("JPEG *.JPG;*.JPEG;*.JPE;*.JFIF"),
                              QStringLiteral("TIFF *.TIF;*.TIFF"), QStringLiteral("PNG *.PNG")}));
        QVERIFY(!TypeOfFormat("gif")->encoderRank);
        QVERIFY(!TypeOfFormat("webp")->encoderRank);
    }

    // The extensions named in messages are those of the installed encoders.
    void knownSaveExtensions()
    {
        const CImage keep;
        const QString known = PictureTypes::KnownSaveExtensions();
        QVERIFY2(known.startsWith(QStringLiteral("*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;")), qPrintable(known));
        QVERIFY2(known.endsWith(QStringLiteral(";*.png")), qPrintable(known));
        QVERIFY(!known.contains(QStringLiteral("gif")));
        QCOMPARE(PictureTypes::SavedExtensions().first(), QStringLiteral(".bmp"));
        QCOMPARE(PictureTypes::SavedExtensions().size(), known.count(u';') + 1);
        CImage::ReleaseGDIPlus();
    }
};

QTEST_GUILESS_MAIN(TestPictureTypes)
#include "tst_picturetypes.moc"
