// The one registry of picture codecs, against independent facts: the
// picture files of every accepted type (tests/support/PictureBytes),
// hand-made magic numbers, the MIME types the shared MIME database gives
// each file's content, what the encoder table's order does (the encoder a
// save path gets, the type of the file it writes, the extensions a message
// names) and the Load dialog's entries.

#include "glyph/CImage.h"
#include "glyph/PictureSave.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "picture/PictureEncoders.h"
#include "picture/PictureReader.h"
#include "tests/support/PictureBytes.h"

#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureCodecs : public QObject {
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
        const PictureCodec* codec = PictureCodecs::Sniff(bytes);
        QVERIFY(codec);
        QVERIFY2(codec->Extensions().contains(suffix), qPrintable(codec->Extensions().join(u';')));
        QVERIFY(PictureCodecs::ReadPatterns().split(u';').contains(QStringLiteral("*.") + suffix));
        const QMimeType mime = QMimeDatabase().mimeTypeForData(bytes);
        QVERIFY2(mime.isValid() && mime.name() != QLatin1String("application/octet-stream"), qPrintable(mime.name()));
        const QStringList names = QStringList{mime.name()} + mime.aliases();
        const QStringList listed = codec->MimeTypes();
        QVERIFY2(std::any_of(names.begin(), names.end(), [&](const QString& n) { return listed.contains(n); }),
                 qPrintable(mime.name() + QStringLiteral(" not in ") + listed.join(u';')));
    }

    // Each registered codec has at least one accepted file in the
    // fixtures, so a codec added to the registry without one fails here.
    void everyCodecHasAFixture()
    {
        QSet<QByteArray> seen;
        for (const picturebytes::AcceptedPicture& p : picturebytes::AcceptedPictures())
            seen.insert(PictureReader::SniffFormat(p.bytes));
        for (const PictureCodec* codec : PictureCodecs::All())
            QVERIFY2(seen.contains(codec->Format()), codec->Format().constData());
    }

    // Names, formats, extensions and MIME types each belong to one codec
    // only, so that a file, a path or a file manager's type leads to one.
    void everyNameBelongsToOneCodec()
    {
        QSet<QString> names, extensions, mimeTypes;
        QSet<QByteArray> formats;
        for (const PictureCodec* codec : PictureCodecs::All()) {
            QVERIFY2(!names.contains(codec->Name()), qPrintable(codec->Name()));
            names.insert(codec->Name());
            QVERIFY2(!formats.contains(codec->Format()), codec->Format().constData());
            formats.insert(codec->Format());
            QVERIFY(!codec->Extensions().isEmpty());
            QVERIFY(!codec->MimeTypes().isEmpty());
            for (const QString& ext : codec->SaveExtensions()) {
                QVERIFY2(!extensions.contains(ext), qPrintable(ext));
                extensions.insert(ext);
            }
            for (const QString& type : codec->MimeTypes()) {
                QVERIFY2(!mimeTypes.contains(type), qPrintable(type));
                mimeTypes.insert(type);
            }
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
        const PictureCodec* codec = PictureCodecs::Sniff(bytes);
        QCOMPARE(codec ? codec->Format() : QByteArray(), format);
    }

    // What the encoder table gives a save path: the encoder (by name), and
    // the type of the file a save to that path writes, as Qt's readers
    // judge its content. GIF, WebP and the portable maps are never written.
    void encoderChosenForAPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow(".bmp") << "a.bmp"
                              << "BMP" << QByteArray("bmp");
        QTest::newRow(".DIB") << "a.DIB"
                              << "BMP" << QByteArray("bmp");
        QTest::newRow(".rle") << "a.rle"
                              << "BMP" << QByteArray("bmp");
        QTest::newRow(".jpg") << "a.jpg"
                              << "JPEG" << QByteArray("jpeg");
        QTest::newRow(".jpeg") << "a.jpeg"
                               << "JPEG" << QByteArray("jpeg");
        QTest::newRow(".jpe") << "a.jpe"
                              << "JPEG" << QByteArray("jpeg");
        QTest::newRow(".jfif") << "a.jfif"
                               << "JPEG" << QByteArray("jpeg");
        QTest::newRow(".tif") << "a.tif"
                              << "TIFF" << QByteArray("tiff");
        QTest::newRow(".tiff") << "a.tiff"
                               << "TIFF" << QByteArray("tiff");
        QTest::newRow(".png") << "a.png"
                              << "PNG" << QByteArray("png");
        QTest::newRow(".gif") << "a.gif"
                              << "" << QByteArray();
        QTest::newRow(".webp") << "a.webp"
                               << "" << QByteArray();
        QTest::newRow(".pbm") << "a.pbm"
                              << "" << QByteArray();
        QTest::newRow(".ppm") << "a.ppm"
                              << "" << QByteArray();
    }
    void encoderChosenForAPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoder);
        QFETCH(QByteArray, written);
        const CImage keep;
        const EncoderInfo* found = PictureSave::EncoderFor(name);
        if (encoder == QLatin1String("TIFF") && !found)
            QSKIP("no TIFF writer installed");
        QCOMPARE(found ? found->description : QString(), encoder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QImage picture(16, 32, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QString reason;
        QCOMPARE(PictureSave::Save(picture, path, reason), !written.isEmpty());
        QCOMPARE(picturebytes::FormatOfFile(path), written);
        if (written.isEmpty())
            QVERIFY2(reason.startsWith(QStringLiteral("no picture type is saved with the extension")),
                     qPrintable(reason));
        CImage::ReleaseGDIPlus();
    }

    // The Load dialog's entries, in their order: the three types the
    // window was made for, every registered type, every file.
    void loadDialogEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("patterns");
        QTest::newRow("Pictures") << 0 << "Pictures (*.bmp;*.jpg;*.png)"
                                  << "*.bmp;*.jpg;*.png";
        QTest::newRow("All Pictures")
            << 1 << "All Pictures (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.webp;*.pbm;*.pgm;*.ppm)"
            << "*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.webp;*.pbm;*.pgm;*.ppm";
        QTest::newRow("All Files") << 2 << "All Files (*.*)"
                                   << "*.*";
    }
    void loadDialogEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, label);
        QFETCH(QString, patterns);
        const QString filter = PictureCodecs::LoadDialogFilter();
        QVERIFY2(filter.endsWith(QStringLiteral("||")), qPrintable(filter));
        const QStringList parts = filter.chopped(2).split(u'|');
        QCOMPARE(parts.size(), 6);
        QCOMPARE(parts[2 * entry], label);
        QCOMPARE(parts[2 * entry + 1], patterns);
    }

    // A path that no encoder takes is refused with the extensions that
    // save, in the encoder table's order: BMP's, JPEG's, TIFF's, PNG's.
    void refusedPathNamesTheSavedExtensions()
    {
        const CImage keep;
        QString reason;
        QVERIFY(!PictureSave::Save(QImage(16, 32, QImage::Format_RGB32), QStringLiteral("/nowhere/a.gif"), reason));
        const bool tiff = PictureSave::EncoderFor(QStringLiteral("a.tif")) != nullptr;
        QCOMPARE(reason, QStringLiteral("no picture type is saved with the extension \".gif\"; pictures are saved with "
                                        ".bmp, .dib, .rle, .jpg, .jpeg, .jpe, .jfif, %1.png")
                             .arg(tiff ? QStringLiteral(".tif, .tiff, ") : QString()));
        CImage::ReleaseGDIPlus();
    }

    // The extensions named in messages are those of the installed encoders.
    void knownSaveExtensions()
    {
        const CImage keep;
        const QString known = PictureSave::KnownSaveExtensions();
        QVERIFY2(known.startsWith(QStringLiteral("*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;")), qPrintable(known));
        QVERIFY2(known.endsWith(QStringLiteral(";*.png")), qPrintable(known));
        QVERIFY(!known.contains(QStringLiteral("gif")));
        QCOMPARE(PictureSave::SavedExtensions().first(), QStringLiteral(".bmp"));
        QCOMPARE(PictureSave::SavedExtensions().size(), known.count(u';') + 1);
        CImage::ReleaseGDIPlus();
    }
};

QTEST_GUILESS_MAIN(TestPictureCodecs)
#include "tst_picturecodecs.moc"
